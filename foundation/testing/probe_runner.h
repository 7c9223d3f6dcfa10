// Runs the log-level probe as a host would: a copy of the executable in a
// folder of the test's choosing, beside whatever "_system.dat" it holds.
#ifndef DEVEDU_FOUNDATION_TESTING_PROBE_RUNNER_H_
#define DEVEDU_FOUNDATION_TESTING_PROBE_RUNNER_H_

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "framework/process/child_process.h"

namespace devedu::testing {

// Copies the probe into `host_folder` and runs it with `log_folder`; returns
// its exit code (-1 when it did not start, did not exit normally, or was
// killed at `time_limit` because loading or logging hung).
inline int RunLogLevelProbe(const std::string& host_folder, const std::string& log_folder,
                            std::chrono::milliseconds time_limit = std::chrono::seconds(30)) {
  const std::filesystem::path probe = DEVEDU_LOG_LEVEL_PROBE;
#if defined(_WIN32)
  // The system loads a program's libraries from the program's own folder.
  const std::filesystem::path copy = std::filesystem::path(host_folder) / "probe.exe";
  std::filesystem::copy_file(probe.parent_path() / "devedu.dll",
                             std::filesystem::path(host_folder) / "devedu.dll",
                             std::filesystem::copy_options::overwrite_existing);
#else
  const std::filesystem::path copy = std::filesystem::path(host_folder) / "probe";
#endif
  std::filesystem::copy_file(probe, copy, std::filesystem::copy_options::overwrite_existing);
  framework::ChildOptions options;
  options.time_limit = time_limit;
  std::optional<framework::ChildOutcome> outcome =
      framework::RunChildProcess(copy.string(), {copy.string(), log_folder}, options);
  return outcome && outcome->exited() ? outcome->exit_code : -1;
}

}  // namespace devedu::testing

#endif  // DEVEDU_FOUNDATION_TESTING_PROBE_RUNNER_H_
