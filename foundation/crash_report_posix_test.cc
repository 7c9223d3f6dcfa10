// The crash reports of faults outside any guard, of dying processes in a
// hostile state and of planted report files, each in a forked child ended
// by its signal; and the names and lines of a report as the POSIX symbols
// give them.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "devedu/diagnostics.h"
#include "devedu/host.h"
#include "devedu/tq_ut.h"
#include "foundation/testing/crash_report_text.h"
#include "framework/debug/exception_code.h"
#include "framework/debug/test_faults.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::testing::AccessViolationReportLines;
using devedu::testing::FatalFault;
using devedu::testing::kBoxText;
using devedu::testing::KeepMessage;
using devedu::testing::kept_message;
using devedu::testing::kSeparator;
using devedu::testing::LinesOf;
using devedu::testing::ReadBytes;
using devedu::testing::ScratchFolder;

// clang-format off
constexpr int kFaultCallLine = __LINE__ + 2;
[[gnu::noinline]] void CallTheFaultingHelper() {
  devedu::testing::WriteThroughNull();
}
// clang-format on

TEST(CrashReportTest, ReportNamesTheFaultingFunctionsWithTheirFilesAndLines) {
  ASSERT_FALSE(devedu::RunGuarded(CallTheFaultingHelper, KeepMessage));
  const std::vector<std::string> report = AccessViolationReportLines(kept_message);
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report[2], "Function : devedu::testing::WriteThroughNull()");
  EXPECT_TRUE(std::regex_match(
      report[3], std::regex(R"(    \[Source File : /.*framework/debug/test_faults\.h\])")))
      << report[3];
  EXPECT_EQ(report[4],
            "    [Source Line : " + std::to_string(devedu::testing::kNullWriteLine) + "]");
  EXPECT_EQ(report[5], "Function : (anonymous namespace)::CallTheFaultingHelper()");
  EXPECT_TRUE(std::regex_match(
      report[6], std::regex(R"(    \[Source File : /.*foundation/crash_report_posix_test\.cc\])")))
      << report[6];
  EXPECT_EQ(report[7], "    [Source Line : " + std::to_string(kFaultCallLine) + "]");
}

// Every fatal signal outside any guard: the process-wide filter writes the
// report and shows the box, then the process ends by the signal. The child
// writes the box it showed to "box.txt".
class UnhandledCrashTest : public ::testing::TestWithParam<FatalFault> {
 protected:
  ScratchFolder folder_;
};

[[noreturn]] void CrashInFolder(const std::string& folder, void (*fault)()) {
  std::filesystem::current_path(folder);
  devedu::SetTitledMessageBoxHandler([](std::string_view title, std::string_view text) {
    devedu::testing::WriteBytes("box.txt", std::string(title) + "|" + std::string(text));
    return devedu::IDOK;
  });
  devedu::SetUnhandledExceptionFilter(TQ_UT_ShowExceptionMessageFromUnhandledException);
  fault();
  std::exit(0);
}

TEST_P(UnhandledCrashTest, WritesTheCrashLogInTextModeAndShowsTheBox) {
  const FatalFault& fault = GetParam();
  EXPECT_EXIT(CrashInFolder(folder_.path(), fault.fault),
              ::testing::KilledBySignal(fault.signal_number), "");
  EXPECT_EQ(ReadBytes(folder_ / "box.txt"), std::string("ZUZez|") + kBoxText);

  std::string log = ReadBytes(folder_ / "crash_log.txt");
  ASSERT_TRUE(log.ends_with("\r\r\n\r\n")) << log;
  std::vector<std::string> report = LinesOf(log.substr(0, log.size() - 2), "\r\r\n");
  ASSERT_GE(report.size(), 3u);
  EXPECT_EQ(report[0], fault.header);
  EXPECT_EQ(report[1], kSeparator);

  size_t frame_lines = 0;
  while (2 + frame_lines < report.size() &&
         !report[2 + frame_lines].starts_with("MODULE NAME : ")) {
    ++frame_lines;
  }
  ASSERT_EQ(frame_lines % 3, 0u);
  EXPECT_GE(frame_lines, 3u);
  EXPECT_LE(frame_lines, 30u);
  bool names_the_helper = false;
  bool module_without_lines = false;
  for (size_t i = 2; i < 2 + frame_lines; i += 3) {
    EXPECT_TRUE(report[i].starts_with("Function : ")) << report[i];
    EXPECT_TRUE(report[i + 1].starts_with("    [Source File : ")) << report[i + 1];
    EXPECT_TRUE(std::regex_match(report[i + 2], std::regex(R"(    \[Source Line : \d+\])")));
    names_the_helper = names_the_helper || report[i].find("devedu::testing::") != std::string::npos;
    // The test framework's own code has no line information here.
    module_without_lines =
        module_without_lines || (report[i + 1].ends_with("/crash_report_tests]") &&
                                 report[i + 2] == "    [Source Line : 0]");
  }
  EXPECT_TRUE(names_the_helper);
  EXPECT_TRUE(module_without_lines) << log;

  std::regex module_line(R"(MODULE NAME : [^/()]+\(0x[0-9a-f]+ ~ [0-9a-f]+\))");
  ASSERT_GT(report.size(), 2 + frame_lines);
  EXPECT_EQ(report[2 + frame_lines].rfind("MODULE NAME : crash_report_tests(0x", 0), 0u);
  bool has_libc = false;
  for (size_t i = 2 + frame_lines; i < report.size(); ++i) {
    EXPECT_TRUE(std::regex_match(report[i], module_line)) << report[i];
    has_libc = has_libc || report[i].starts_with("MODULE NAME : libc.so.6(0x");
  }
  EXPECT_TRUE(has_libc);
}

INSTANTIATE_TEST_SUITE_P(AllFatalSignals, UnhandledCrashTest,
                         ::testing::ValuesIn(devedu::testing::FatalFaults()),
                         [](const ::testing::TestParamInfo<FatalFault>& fault) {
                           return std::string(fault.param.name);
                         });

// ---- A dying process in a hostile state ---------------------------------

// Runs `body` in a child process and returns its wait status, or -1 when it
// had not ended within `seconds` (it is then killed): a hang fails the test
// instead of stopping it.
int StatusOfChildWithin(int seconds, const std::function<void()>& body) {
  pid_t child = fork();
  if (child == 0) {
    body();
    _exit(0);
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return status;
}

// A box handler fit for a dying process: plain system calls into "box.txt".
int WriteBoxWithSystemCalls(std::string_view title, std::string_view text) {
  int fd = open("box.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool written = write(fd, title.data(), title.size()) >= 0 && write(fd, "|", 1) >= 0 &&
                 write(fd, text.data(), text.size()) >= 0;
  close(fd);
  return written ? devedu::IDOK : 0;
}

void InstallCrashReportIn(const std::string& folder) {
  if (chdir(folder.c_str()) != 0) _exit(90);
  devedu::SetTitledMessageBoxHandler(WriteBoxWithSystemCalls);
  devedu::SetUnhandledExceptionFilter(TQ_UT_ShowExceptionMessageFromUnhandledException);
}

// The C library finds the second free of a chunk that is too big for the
// per-thread caches while it holds the arena's lock, and aborts holding it;
// with other threads alive every later allocation waits for that lock.
[[maybe_unused]] DEVEDU_FAULTING_FUNCTION void FreeTwiceWithThreadsRunning() {
  for (int i = 0; i < 3; ++i) {
    std::thread([] {
      for (;;) pause();
    }).detach();
  }
  void* volatile chunk = std::malloc(4000);
  void* volatile keeps_chunk_off_the_top = std::malloc(4000);
  std::free(chunk);
  std::free(chunk);
  std::free(keeps_chunk_off_the_top);
}

TEST(DyingProcessTest, DoubleFreeInAThreadedProcessIsReportedWithinFiveSeconds) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer takes the double free itself";
#else
  ScratchFolder folder;
  int status = StatusOfChildWithin(5, [&] {
    InstallCrashReportIn(folder.path());
    FreeTwiceWithThreadsRunning();
  });
  ASSERT_NE(status, -1) << "the crashing process hung";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
  EXPECT_EQ(ReadBytes(folder / "box.txt"), std::string("ZUZez|") + kBoxText);
  std::string log = ReadBytes(folder / "crash_log.txt");
  EXPECT_TRUE(log.starts_with("Exception: EXCEPTION_NONCONTINUABLE_EXCEPTION\r\r\n")) << log;
  EXPECT_NE(log.find("Function : (anonymous namespace)::FreeTwiceWithThreadsRunning()\r\r\n"
                     "    [Source File : "),
            std::string::npos)
      << log;
  EXPECT_TRUE(log.ends_with("\r\r\n\r\n")) << log;
#endif
}

// Uses up the stack: each level keeps a page of its own (the end the
// compiler cannot see never comes).
DEVEDU_FAULTING_FUNCTION int RecurseWithoutEnd(int depth) {
  volatile char page[4096];
  page[0] = static_cast<char>(depth);
  if (devedu::testing::fault_zero == 1) return page[0];
  return RecurseWithoutEnd(depth + 1) + page[0];
}

// A thread that has used the library before its stack runs out: the
// unhandled filter reports the overflow on the thread's signal stack.
struct OverflowingThread {
  const char* name;
  void (*use_library)();
};

const OverflowingThread kOverflowingThreads[] = {
    {"RanAGuard", [] { devedu::RunGuarded([] {}, nullptr); }},
    {"CalledATraceFunction",
     [] {
       std::vector<std::string> names, sources;
       std::vector<int> numbers;
       TQ_UT_GetStackTraceFromUnhandledException(nullptr, names, sources, numbers);
     }},
    {"CalledAChecksum",
     [] {
       DWORD crc = 0;
       TQ_UT_GetCRC32("abc", 3, &crc);
     }},
};

class StackOverflowTest : public ::testing::TestWithParam<OverflowingThread> {};

TEST_P(StackOverflowTest, IsReportedByTheUnhandledFilter) {
  ScratchFolder folder;
  int status = StatusOfChildWithin(5, [&] {
    InstallCrashReportIn(folder.path());
    std::thread([] {
      GetParam().use_library();
      RecurseWithoutEnd(0);
    }).join();
  });
  ASSERT_NE(status, -1) << "the crashing process hung";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
  EXPECT_EQ(ReadBytes(folder / "box.txt"), std::string("ZUZez|") + kBoxText);
  std::string log = ReadBytes(folder / "crash_log.txt");
  EXPECT_TRUE(log.starts_with("Exception: EXCEPTION_STACK_OVERFLOW\r\r\n")) << log;
  EXPECT_NE(log.find("Function : (anonymous namespace)::RecurseWithoutEnd(int)\r\r\n"),
            std::string::npos)
      << log;
}

INSTANTIATE_TEST_SUITE_P(Threads, StackOverflowTest, ::testing::ValuesIn(kOverflowingThreads),
                         [](const ::testing::TestParamInfo<OverflowingThread>& thread) {
                           return std::string(thread.param.name);
                         });

// What may be planted at "crash_log.txt" before the crash.
struct PlantedLog {
  const char* name;
  void (*plant)(const std::string& folder);
};

const PlantedLog kPlantedLogs[] = {
    {"LinkToAnotherFile",
     [](const std::string& folder) {
       devedu::testing::WriteBytes(folder + "/victim", "victim");
       std::filesystem::create_symlink(folder + "/victim", folder + "/crash_log.txt");
     }},
    {"Fifo", [](const std::string& folder) { mkfifo((folder + "/crash_log.txt").c_str(), 0600); }},
    {"Device",
     [](const std::string& folder) {
       // The null device's numbers; making a node needs privileges.
       if (mknod((folder + "/crash_log.txt").c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
         GTEST_SKIP() << "no mknod";
       }
     }},
};

class PlantedCrashLogTest : public ::testing::TestWithParam<PlantedLog> {};

TEST_P(PlantedCrashLogTest, GetsNoReportButTheBoxShowsAndTheProcessEnds) {
  ScratchFolder folder;
  GetParam().plant(folder.path());
  if (IsSkipped()) return;
  struct stat before {};
  ASSERT_EQ(lstat((folder / "crash_log.txt").c_str(), &before), 0);

  int status = StatusOfChildWithin(5, [&] {
    InstallCrashReportIn(folder.path());
    devedu::testing::WriteThroughNull();
  });
  ASSERT_NE(status, -1) << "the crashing process hung";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
  EXPECT_EQ(ReadBytes(folder / "box.txt"), std::string("ZUZez|") + kBoxText);
  struct stat after {};
  ASSERT_EQ(lstat((folder / "crash_log.txt").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  if (std::filesystem::exists(folder / "victim")) {
    EXPECT_EQ(ReadBytes(folder / "victim"), "victim");
  }
  std::vector<std::string> expected{"box.txt", "crash_log.txt"};
  if (std::filesystem::exists(folder / "victim")) expected.push_back("victim");
  EXPECT_EQ(devedu::testing::EntriesOf(folder.path()), expected);
}

INSTANTIATE_TEST_SUITE_P(Planted, PlantedCrashLogTest, ::testing::ValuesIn(kPlantedLogs),
                         [](const ::testing::TestParamInfo<PlantedLog>& planted) {
                           return std::string(planted.param.name);
                         });

}  // namespace
