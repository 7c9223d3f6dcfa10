// Running a program as a child process and waiting for it: its standard
// output and error collected, its end (exit code or signal) reported, a
// time limit after which it is killed. No shell is involved; the program is
// a path and its arguments are passed as they are.
#ifndef DEVEDU_FRAMEWORK_PROCESS_CHILD_PROCESS_H_
#define DEVEDU_FRAMEWORK_PROCESS_CHILD_PROCESS_H_

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace devedu::framework {

struct ChildOptions {
  std::string working_folder;            // empty: this process's
  std::vector<std::string> environment;  // "NAME=value" added to (or replacing in) ours
  std::string input;                     // written to the child's standard input
  std::chrono::milliseconds time_limit{30000};
};

struct ChildOutcome {
  int exit_code = -1;      // the code passed to exit, when it exited
  int signal = 0;          // the signal that ended it, or 0
  bool timed_out = false;  // killed at the time limit
  std::string output;      // everything it wrote to standard output
  std::string errors;      // everything it wrote to standard error

  bool exited() const { return signal == 0 && !timed_out; }
};

// Runs `program` with `arguments` (the first is the name the program sees
// as its own; empty: `program`) and waits until it ends or the time limit
// passes. Nothing, with the last error set, when it cannot be started.
// Thread-safe; the child inherits no descriptor but its three standard ones.
std::optional<ChildOutcome> RunChildProcess(const std::string& program,
                                            const std::vector<std::string>& arguments,
                                            const ChildOptions& options = {});

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_PROCESS_CHILD_PROCESS_H_
