// For the Windows file tests: a second process that holds a file or a
// mapping while the test looks at it from this one. The second process is
// this test program run again for Win32ChildProcess.Act, told what to do
// through its environment; it signals once it holds what it was asked to
// and lets go when this side says so.
#ifndef DEVEDU_FRAMEWORK_FILES_WIN32_CHILD_TEST_SUPPORT_H_
#define DEVEDU_FRAMEWORK_FILES_WIN32_CHILD_TEST_SUPPORT_H_

#include <windows.h>

#include <string>

namespace devedu::testing {

// What the second process does (DEVEDU_CHILD_ACTION): opens `path` with
// SharedFile::OpenExisting(`access`, `share`) and holds it, or does that
// and first checks that the file starts with `text`, or creates the shared
// memory `path` and writes `text` at its start.
struct ChildAction {
  std::string verb;  // "hold-file", "expect-file" or "write-mapping"
  std::string path;
  unsigned long access = 0;
  unsigned long share = 0;
  std::string text;
};

class ChildProcess {
 public:
  // Starts the second process and waits until it holds what it was asked
  // to; ready() is false when it failed or ended first.
  explicit ChildProcess(const ChildAction& action);
  // Lets the second process go and waits for it to end.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool ready() const { return ready_; }
  // Lets go, waits, and returns the second process's exit code.
  unsigned long Finish();

 private:
  HANDLE ready_event_ = nullptr;
  HANDLE release_event_ = nullptr;
  PROCESS_INFORMATION process_{};
  bool ready_ = false;
  bool finished_ = false;
  unsigned long exit_code_ = 1;
};

}  // namespace devedu::testing

#endif  // DEVEDU_FRAMEWORK_FILES_WIN32_CHILD_TEST_SUPPORT_H_
