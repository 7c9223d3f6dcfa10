/*
 * Windows tests that start this test program itself as a child. A static initializer runs before
 * any test and, given one of two options, either prints its arguments and exits or sleeps forever.
 * The tests check that arguments reach a child whole, that RunChildProcess returns output, errors,
 * exit code and a time-out, that the process list names this process, and that KillProcess ends a
 * process with its current exit code.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "devedu/types.h"
#include "framework/base/last_error.h"
#include "framework/base/shell_path.h"
#include "framework/process/child_process.h"
#include "framework/process/module_path.h"
#include "framework/process/process_list.h"

namespace devedu::framework {
namespace {

constexpr char kPrintArguments[] = "--print-arguments";
constexpr char kWaitForever[] = "--wait-forever";

// Started as its own child with one of the options above, this program
// prints the arguments its run-time split from its command line, or waits
// to be ended, before any test runs.
const bool kChildRole = [] {
  // __argc and __argv are the Microsoft run-time's split of the command line, filled before main,
  // so a static initializer can choose the child role.
  if (__argc < 2) return false;
  if (std::string(__argv[1]) == kPrintArguments) {
    for (int i = 2; i < __argc; ++i) std::printf("[%s]", __argv[i]);
    // std::exit ends the child before the test framework starts, so the bracketed words are all it
    // prints.
    std::exit(0);
  }
  if (std::string(__argv[1]) == kWaitForever) {
    ::Sleep(INFINITE);
  }
  // A normal run, or an unknown first option, falls through to the tests.
  return false;
}();

TEST(ProcessWin32Test, ArgumentsReachAProgramWholeThroughItsRunTime) {
  // Each word covers one rule: an empty argument, blanks, embedded quotes, backslashes before a
  // quote or at the end, and shell characters that must stay literal.
  const std::vector<std::string> words = {
      "plain",           "",         "two words",  "say \"hi\"",
      "C:\\my folder\\", "a\\\\\"b", "trailing\\", "%PATH% ^&|<>"};
  std::vector<std::string> arguments = {ExecutablePath(), kPrintArguments};
  arguments.insert(arguments.end(), words.begin(), words.end());
  std::optional<ChildOutcome> outcome = RunChildProcess(ExecutablePath(), arguments);
  ASSERT_TRUE(outcome.has_value()) << GetLastError();
  std::string expected;
  // Brackets make an empty argument visible: "" prints as [].
  for (const std::string& word : words) expected += "[" + word + "]";
  EXPECT_EQ(outcome->output, expected);
  EXPECT_EQ(outcome->exit_code, 0);
}

TEST(ProcessWin32Test, ChildOutputsExitCodeAndTimeLimit) {
  ChildOptions options;
  options.environment = {"DEVEDU_PROBE=value one"};
  // cmd expands %DEVEDU_PROBE%, so the output shows the environment reached the child; "1>&2"
  // sends the second echo to the error stream, and "exit 3" sets the exit code.
  std::optional<ChildOutcome> outcome =
      RunChildProcess("C:\\windows\\system32\\cmd.exe",
                      {"cmd", "/c", "echo %DEVEDU_PROBE%& echo err 1>&2& exit 3"}, options);
  ASSERT_TRUE(outcome.has_value()) << GetLastError();
  EXPECT_EQ(outcome->exit_code, 3);
  // echo ends its line with CR LF.
  EXPECT_EQ(outcome->output, "value one\r\n");
  EXPECT_EQ(outcome->errors.substr(0, 3), "err");

  options.time_limit = std::chrono::milliseconds(300);
  // The child sleeps forever, so only the 300 ms limit ends it, and it is not counted as having
  // exited.
  outcome = RunChildProcess(ExecutablePath(), {"self", kWaitForever}, options);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_TRUE(outcome->timed_out);
  EXPECT_FALSE(outcome->exited());

  // A missing program gives no outcome and the system's path-not-found code.
  EXPECT_FALSE(RunChildProcess("C:\\no\\such\\program.exe", {}).has_value());
  EXPECT_EQ(GetLastError(), kErrorPathNotFound);
}

TEST(ProcessWin32Test, ListsThisProcessByItsExecutableName) {
  ProcessList list = ListProcesses();
  ASSERT_EQ(list.status, ProcessListStatus::kListed);
  EXPECT_EQ(GetLastError(), 0);
  const unsigned self = static_cast<unsigned>(::GetCurrentProcessId());
  auto entry = std::find_if(list.processes.begin(), list.processes.end(),
                            [&](const ProcessEntry& p) { return p.id == self; });
  ASSERT_NE(entry, list.processes.end());
  EXPECT_EQ(entry->executable_name, std::filesystem::path(ExecutablePath()).filename().string());
  // Rebuilding the full path from the folder and the listed name checks that the listed name is
  // the complete file name.
  EXPECT_EQ(PathRemoveFileSpec(ExecutablePath()) + "\\" + entry->executable_name, ExecutablePath());
}

TEST(ProcessWin32Test, KillEndsAProcessWithTheExitCodeItHasNow) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // Widens the option text; sizeof minus one leaves out the terminating null, so all 14 characters
  // of "--wait-forever" are copied.
  std::wstring line = L"self " + std::wstring(kWaitForever, kWaitForever + sizeof kWaitForever - 1);
  wchar_t path[MAX_PATH];
  ASSERT_GT(::GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
  // CreateProcessW is called directly so that the test keeps the process handle to wait on and to
  // read the exit code from.
  ASSERT_TRUE(::CreateProcessW(path, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &started));
  ::CloseHandle(started.hThread);
  EXPECT_TRUE(KillProcess(started.dwProcessId));
  // TerminateProcess returns before the process has fully ended, so the test waits up to 10
  // seconds before reading the code.
  EXPECT_EQ(::WaitForSingleObject(started.hProcess, 10000), WAIT_OBJECT_0);
  DWORD exit_code = 0;
  EXPECT_TRUE(::GetExitCodeProcess(started.hProcess, &exit_code));
  // The code read just before termination was STILL_ACTIVE (259), so the ended process keeps that
  // value.
  EXPECT_EQ(exit_code, static_cast<DWORD>(STILL_ACTIVE));
  ::CloseHandle(started.hProcess);
  // An id of 0 is refused before any system call.
  EXPECT_FALSE(KillProcess(0));
  EXPECT_EQ(GetLastError(), kErrorInvalidParameter);
}

}  // namespace
}  // namespace devedu::framework
