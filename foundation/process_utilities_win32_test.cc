// Finding a process by its executable's file name among the system's
// processes, and ending one.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "devedu/tq_ut.h"
#include "framework/testing/test_support.h"

namespace {

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The file name of the program process `id` runs, empty when unknown.
std::string ProgramFileOf(DWORD id) {
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
  if (!process) return {};
  wchar_t path[MAX_PATH];
  DWORD length = MAX_PATH;
  const bool read = QueryFullProcessImageNameW(process, 0, path, &length);
  CloseHandle(process);
  return read ? std::filesystem::path(path).filename().string() : std::string();
}

TEST(FindProcessWin32Test, FindsAProcessOfThisProgramByItsWholeFileNameIgnoringCase) {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  ASSERT_GT(length, 0u);
  ASSERT_LT(length, static_cast<DWORD>(MAX_PATH));
  const std::filesystem::path own = std::filesystem::path(path).filename();
  const DWORD id = TQ_UT_FindProcess(Upper(own.string()).c_str());
  ASSERT_NE(id, 0u);
  // This process, or another copy of this program running beside it.
  EXPECT_EQ(Upper(ProgramFileOf(id)), Upper(own.string()));
  EXPECT_EQ(TQ_UT_FindProcess(own.stem().string().c_str()), 0u);
  EXPECT_EQ(TQ_UT_FindProcess(("x" + own.string()).c_str()), 0u);
  EXPECT_EQ(TQ_UT_FindProcess(nullptr), 0u);
}

// Set in the environment of the copies below: the test they run only
// sleeps until it is ended.
constexpr char kSleeper[] = "DEVEDU_SLEEPER";

std::filesystem::path OwnProgram() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::filesystem::path(path) : std::filesystem::path();
}

// Copies of this program under names no other process has, each running
// only the calling test in the role of a sleeper; whatever is left of them
// is ended at the end.
class Sleepers {
 public:
  ~Sleepers() {
    for (const PROCESS_INFORMATION& started : started_) {
      TerminateProcess(started.hProcess, 1);
      WaitForSingleObject(started.hProcess, 5000);
      CloseHandle(started.hProcess);
      CloseHandle(started.hThread);
    }
  }

  // Starts `program` and returns its id, 0 when it did not start.
  DWORD Start(const std::filesystem::path& program) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter =
        std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    std::wstring command =
        L"\"" + program.wstring() + L"\" " + std::filesystem::path(filter).wstring();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    SetEnvironmentVariableA(kSleeper, "1");
    const bool ok = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE,
                                   CREATE_NO_WINDOW, nullptr, nullptr, &startup, &started);
    SetEnvironmentVariableA(kSleeper, nullptr);
    if (!ok) return 0;
    started_.push_back(started);
    return started.dwProcessId;
  }

  // True once process `id` has ended (waiting up to 5 seconds for it).
  bool Ended(DWORD id) const {
    for (const PROCESS_INFORMATION& started : started_) {
      if (started.dwProcessId == id) return WaitForSingleObject(started.hProcess, 5000) == 0;
    }
    return false;
  }
  // True while process `id` still runs.
  bool Running(DWORD id) const {
    for (const PROCESS_INFORMATION& started : started_) {
      if (started.dwProcessId == id)
        return WaitForSingleObject(started.hProcess, 0) == WAIT_TIMEOUT;
    }
    return false;
  }

 private:
  std::vector<PROCESS_INFORMATION> started_;
};

TEST(ExitProcessWin32Test, EndsOnlyTheProcessItNames) {
  if (std::getenv(kSleeper)) {
    Sleep(60000);
    return;
  }
  devedu::testing::ScratchFolder folder;
  const std::string suffix = std::to_string(GetCurrentProcessId()) + ".exe";
  const std::string name = "devedu-sleeper-" + suffix;
  const std::filesystem::path program = std::filesystem::path(folder / name);
  const std::filesystem::path other_program =
      std::filesystem::path(folder / ("devedu-other-" + suffix));
  std::filesystem::copy_file(OwnProgram(), program);
  std::filesystem::copy_file(OwnProgram(), other_program);
  Sleepers sleepers;
  const DWORD first = sleepers.Start(program);
  const DWORD second = sleepers.Start(program);
  const DWORD other = sleepers.Start(other_program);
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  ASSERT_NE(other, 0u);
  std::vector<DWORD> named = devedu::FindProcesses(name.c_str());
  ASSERT_EQ(named.size(), 2u);
  EXPECT_TRUE(std::is_sorted(named.begin(), named.end()));

  TQ_UT_ExitProcess(nullptr, 0);
  TQ_UT_ExitProcess(name.c_str(), other);  // the id counts
  EXPECT_TRUE(sleepers.Ended(other));
  EXPECT_TRUE(sleepers.Running(named[0]));
  TQ_UT_ExitProcess(Upper(name).c_str(), 0);  // the first of the two
  EXPECT_TRUE(sleepers.Ended(named[0]));
  EXPECT_TRUE(sleepers.Running(named[1]));
}

}  // namespace
