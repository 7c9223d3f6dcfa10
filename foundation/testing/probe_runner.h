// Runs the log-level probe as a host would: a copy of the executable in a
// folder of the test's choosing, beside whatever "_system.dat" it holds.
#ifndef DEVEDU_FOUNDATION_TESTING_PROBE_RUNNER_H_
#define DEVEDU_FOUNDATION_TESTING_PROBE_RUNNER_H_

#include <cstdlib>
#include <filesystem>
#include <string>

namespace devedu::testing {

// Copies the probe into `host_folder` and runs it with `log_folder`; returns
// the exit status.
inline int RunLogLevelProbe(const std::string& host_folder, const std::string& log_folder) {
  std::filesystem::path copy = std::filesystem::path(host_folder) / "probe";
  std::filesystem::copy_file(DEVEDU_LOG_LEVEL_PROBE, copy,
                             std::filesystem::copy_options::overwrite_existing);
  std::string command = "'" + copy.string() + "' '" + log_folder + "'";
  return std::system(command.c_str());
}

}  // namespace devedu::testing

#endif  // DEVEDU_FOUNDATION_TESTING_PROBE_RUNNER_H_
