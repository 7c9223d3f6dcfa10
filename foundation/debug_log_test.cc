#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "devedu/tq_ut.h"
#include "devedu/window.h"
#include "foundation/testing/probe_runner.h"
#include "framework/base/fault_injection.h"
#include "framework/files/text_file.h"
#include "framework/testing/child_process.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::framework::LocalTime;
using devedu::framework::ScopedFixedClock;
using devedu::testing::ReadBytes;
using devedu::testing::ScratchFolder;
using devedu::testing::WriteBytes;

constexpr LocalTime kMorning{2026, 3, 5, 9, 8, 7, 6};

class DebugLogTest : public ::testing::Test {
 protected:
  ~DebugLogTest() override { TQ_UT_CloseLog(); }

  std::string TodaysFile() const { return folder_ / "TQDebug_20260305.log"; }
  std::string Contents() const { return ReadBytes(TodaysFile()); }

  ScratchFolder folder_;
  ScopedFixedClock clock_{kMorning};
};

TEST_F(DebugLogTest, WritesBannersAndRecordsInTextMode) {
  TQ_UT_OpenLog(folder_.path().c_str());
  EXPECT_EQ(TQ_UT_LogS(0, "hello"), 1);
  EXPECT_EQ(TQ_UT_LogS(1, "above the module level"), 1);
  TQ_UT_Log(0, "a=%d", 5);  // no line feed: the next record follows on the line
  TQ_UT_Log(-3, "b\n");
  TQ_UT_CloseLog();
  EXPECT_EQ(Contents(),
            "\r\n\r\n\r\n09:08:07.006 ======= Start =======\r\n"
            "09:08:07.006 hello\r\n"
            "09:08:07.006 a=509:08:07.006 b\r\n"
            "09:08:07.006 ======= End =======\r\n");
}

TEST_F(DebugLogTest, CutsAFormattedRecordAt2048Characters) {
  TQ_UT_OpenLog(folder_.path().c_str());
  TQ_UT_Log(0, "%s", std::string(3000, 'x').c_str());
  std::string text = Contents();
  size_t first = text.find('x');
  EXPECT_EQ(text.size() - first, 2048u);
  EXPECT_EQ(text.find_first_not_of('x', first), std::string::npos);
}

TEST_F(DebugLogTest, OpenWhileOpenChangesNothing) {
  ScratchFolder other;
  TQ_UT_OpenLog(folder_.path().c_str());
  TQ_UT_OpenLog(other.path().c_str());
  TQ_UT_LogS(0, "one");
  TQ_UT_CloseLog();
  std::string text = Contents();
  EXPECT_EQ(text.find("Start"), text.rfind("Start"));
  EXPECT_NE(text.find("one"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(other / "TQDebug_20260305.log"));
}

TEST_F(DebugLogTest, ClosedLogDropsWritesAndReopensWithANewBanner) {
  TQ_UT_OpenLog(nullptr);
  TQ_UT_OpenLog("");
  TQ_UT_LogS(0, "dropped before open");
  TQ_UT_OpenLog(folder_.path().c_str());
  TQ_UT_CloseLog();
  TQ_UT_LogS(0, "dropped after close");
  TQ_UT_CloseLog();
  TQ_UT_OpenLog(folder_.path().c_str());
  TQ_UT_LogS(0, "second period");
  TQ_UT_CloseLog();
  std::string text = Contents();
  EXPECT_EQ(text.find("dropped"), std::string::npos);
  EXPECT_NE(text.find("End =======\r\n\r\n\r\n\r\n09:08:07.006 ======= Start"), std::string::npos);
  EXPECT_NE(text.find("second period"), std::string::npos);
}

TEST_F(DebugLogTest, KeepsWritingTheDayItWasOpenedOn) {
  clock_.Set({2026, 3, 5, 23, 59, 59, 999});
  TQ_UT_OpenLog(folder_.path().c_str());
  clock_.Set({2026, 3, 6, 0, 0, 1, 0});
  TQ_UT_LogS(0, "after midnight");
  TQ_UT_CloseLog();
  EXPECT_NE(Contents().find("00:00:01.000 after midnight"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "TQDebug_20260306.log"));
}

TEST_F(DebugLogTest, AFileHeldForWritingElsewhereLeavesTheLogClosed) {
  auto holder =
      devedu::framework::TextFile::OpenForAppend(TodaysFile(), devedu::framework::kShareRead);
  ASSERT_TRUE(holder);
  TQ_UT_OpenLog(folder_.path().c_str());
  TQ_UT_LogS(0, "lost");
  holder.reset();
  EXPECT_EQ(Contents(), "");
  TQ_UT_OpenLog(folder_.path().c_str());  // the log was closed, so this opens
  TQ_UT_LogS(0, "kept");
  EXPECT_NE(Contents().find("kept"), std::string::npos);
}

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

TEST(DebugLogSharingTest, AnotherProcessCannotOpenTheSameDaysFile) {
  ScratchFolder host, logs;
  TQ_UT_OpenLog(logs.path().c_str());  // today's real date, as the other process sees it
  ASSERT_EQ(devedu::testing::RunLogLevelProbe(host.path(), logs.path()), 0);
  TQ_UT_CloseLog();
  std::vector<std::string> files;
  TQ_UT_SearchFile(files, logs.path(), "log", false);
  ASSERT_EQ(files.size(), 1u);
  std::string text = ReadBytes(files[0]);
  EXPECT_EQ(text.find("probe level"), std::string::npos) << text;
  EXPECT_EQ(text.find("Start"), text.rfind("Start"));
}

class PruneTest : public DebugLogTest {
 protected:
  void MakeOlderFiles(int count) {
    for (int day = 1; day <= count; ++day) {
      char name[40];
      std::snprintf(name, sizeof name, "TQDebug_202602%02d.log", day);
      WriteBytes(folder_ / name, "old");
    }
  }
  bool Exists(const char* name) const { return std::filesystem::exists(folder_ / name); }
};

TEST_F(PruneTest, TwelveOlderFilesLoseTheThreeEarliest) {
  MakeOlderFiles(12);
  WriteBytes(folder_ / "tqdebug_20260305.LOG", "today in another case");
  WriteBytes(folder_ / "notes.log", "not a daily file");
  TQ_UT_OpenLog(folder_.path().c_str());
  EXPECT_FALSE(Exists("TQDebug_20260201.log"));
  EXPECT_FALSE(Exists("TQDebug_20260202.log"));
  EXPECT_FALSE(Exists("TQDebug_20260203.log"));
  for (const char* kept : {"TQDebug_20260204.log", "TQDebug_20260212.log", "tqdebug_20260305.LOG",
                           "notes.log", "TQDebug_20260305.log"}) {
    EXPECT_TRUE(Exists(kept)) << kept;
  }
}

TEST_F(PruneTest, NineOlderFilesAreAllKept) {
  MakeOlderFiles(9);
  TQ_UT_OpenLog(folder_.path().c_str());
  EXPECT_TRUE(Exists("TQDebug_20260201.log"));
  EXPECT_TRUE(Exists("TQDebug_20260209.log"));
}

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
