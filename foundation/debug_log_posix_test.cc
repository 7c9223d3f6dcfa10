// The debug log's cases that need POSIX services: another process's locks,
// the file's mode, planted links and FIFOs, and the library's own window
// layer (on Windows the logged send reaches a system window instead).
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "devedu/tq_ut.h"
#include "devedu/window.h"
#include "foundation/testing/debug_log_fixture.h"
#include "framework/testing/child_process.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::testing::DebugLogTest;
using devedu::testing::ReadBytes;
using devedu::testing::ScratchFolder;
using devedu::testing::WriteBytes;

// Any process that may read the day's file can hold read locks on all of
// it. That reads as an open denying writers, so the log stays closed; but
// opening it never waits for that process. In a child process, so waiting
// fails the test by the alarm.
TEST_F(DebugLogTest, AReaderHoldingLocksOnTheFileNeverMakesTheOpenWait) {
  WriteBytes(TodaysFile(), "");
  devedu::testing::ReadLockHolder holder(TodaysFile());
  ASSERT_TRUE(holder.holding());
  devedu::testing::ChildOutcome outcome = devedu::testing::RunInChild(
      [this] {
        TQ_UT_OpenLog(folder_.path().c_str());
        TQ_UT_LogS(0, "lost");
        TQ_UT_CloseLog();
        return Contents();
      },
      5);
  EXPECT_TRUE(outcome.finished) << outcome.ending;
  EXPECT_EQ(outcome.result, "");
}

TEST_F(DebugLogTest, CreatesTodaysFileForItsOwnerAndGroupOnly) {
  mode_t previous = umask(0);  // so the mode is the one the log asks for
  TQ_UT_OpenLog(folder_.path().c_str());
  umask(previous);
  EXPECT_EQ(devedu::testing::PermissionsOf(TodaysFile()), 0640u);
}

// Something other than a regular file planted at today's name before the
// log opens, pointing (when it is a link) at `target`.
struct PlantedCase {
  const char* what;
  void (*plant)(const std::string& today, const std::string& target);
};

void PrintTo(const PlantedCase& c, std::ostream* out) { *out << c.what; }

class PlantedLogFileTest : public DebugLogTest,
                           public ::testing::WithParamInterface<PlantedCase> {};

TEST_P(PlantedLogFileTest, IsRefusedLikeAnyFailedOpen) {
  ScratchFolder elsewhere;
  const std::string target = elsewhere / "target";
  GetParam().plant(TodaysFile(), target);
  const std::string before = ReadBytes(target);
  TQ_UT_OpenLog(folder_.path().c_str());
  TQ_UT_LogS(0, "lost");
  std::filesystem::remove(TodaysFile());
  TQ_UT_OpenLog(folder_.path().c_str());  // the log stayed closed, so this opens
  TQ_UT_LogS(0, "kept");
  TQ_UT_CloseLog();
  ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(TodaysFile())));
  std::string text = Contents();
  EXPECT_EQ(text.find("lost"), std::string::npos) << text;
  EXPECT_NE(text.find("kept"), std::string::npos) << text;
  EXPECT_EQ(ReadBytes(target), before);
  EXPECT_EQ(std::filesystem::exists(target), !before.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlantedLogFileTest,
    ::testing::Values(PlantedCase{"link to another file",
                                  [](const std::string& today, const std::string& target) {
                                    WriteBytes(target, "not the log's");
                                    ASSERT_EQ(symlink(target.c_str(), today.c_str()), 0);
                                  }},
                      PlantedCase{"link to a name that does not exist yet",
                                  [](const std::string& today, const std::string& target) {
                                    ASSERT_EQ(symlink(target.c_str(), today.c_str()), 0);
                                  }},
                      PlantedCase{"FIFO", [](const std::string& today, const std::string&) {
                                    ASSERT_EQ(mkfifo(today.c_str(), 0600), 0);
                                  }}));

TEST_F(DebugLogTest, SendMessageLogWritesAroundTheSend) {
  std::vector<std::string> order;
  HWND window = devedu::CreateWindowHandle([&](HWND, UINT, WPARAM wparam, LPARAM) {
    std::string text = Contents();
    bool after_start = text.size() > 7 && text.compare(text.size() - 7, 7, "start\r\n") == 0;
    order.push_back(after_start ? "sent after start" : "sent");
    return static_cast<LRESULT>(wparam * 2);
  });
  EXPECT_EQ(TQ_UT_SendMessageLog(0, "Main", "OnTimer", 12, window, 0x400, 21, 255), 42);  // closed
  TQ_UT_OpenLog(folder_.path().c_str());
  EXPECT_EQ(TQ_UT_SendMessageLog(0, "Main", "OnTimer", 12, window, 0x400, 21, 255), 42);
  EXPECT_EQ(TQ_UT_SendMessageLog(4, "Main", "OnTimer", 13, window, 0x400, 1, 0), 2);  // filtered
  devedu::DestroyWindowHandle(window);
  char expected[200];
  std::snprintf(expected, sizeof expected,
                "09:08:07.006 Main>OnTimer(12):SendMessage(%p,1024,15,ff) start\r\n"
                "09:08:07.006 Main>OnTimer(12):SendMessage(%p,1024,15,ff) end\r\n",
                static_cast<void*>(window), static_cast<void*>(window));
  std::string text = Contents();
  EXPECT_NE(text.find(expected), std::string::npos) << text;
  EXPECT_EQ(text.find("(13)"), std::string::npos);
  EXPECT_EQ(order, (std::vector<std::string>{"sent", "sent after start", "sent"}));
}

}  // namespace
