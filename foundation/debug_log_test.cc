/*
 * Exercises the daily debug log through its C entry points: opening in a folder, writing records,
 * closing, and pruning old daily files. The DebugLogTest fixture supplies a scratch folder_, a
 * settable clock_ that stamps every record, and Contents() to read the day's file back. Each test
 * opens the log itself. Records written while the log is closed are dropped silently, so several
 * tests check only what reached the file. The last two tests use a subclass that plants older
 * daily files before the log is opened.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "devedu/tq_ut.h"
#include "foundation/testing/debug_log_fixture.h"
#include "foundation/testing/probe_runner.h"
#include "framework/files/text_file.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::testing::DebugLogTest;
using devedu::testing::ReadBytes;
using devedu::testing::ScratchFolder;
using devedu::testing::WriteBytes;

// The expected text traces each call. Opening writes three blank lines and then the Start banner.
// A record above the module level is not written, yet LogS still returns 1. A "\n" in a record
// comes out as "\r\n", and closing adds the End banner.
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

// The log stays open here, so no End banner follows the record. The 3000 'x' characters must
// therefore end the file, and exactly 2048 of them are left after the cut.
TEST_F(DebugLogTest, CutsAFormattedRecordAt2048Characters) {
  TQ_UT_OpenLog(folder_.path().c_str());
  TQ_UT_Log(0, "%s", std::string(3000, 'x').c_str());
  std::string text = Contents();
  size_t first = text.find('x');
  EXPECT_EQ(text.size() - first, 2048u);
  EXPECT_EQ(text.find_first_not_of('x', first), std::string::npos);
}

// A second open while the log is open is ignored. No second Start banner appears, and no day file
// is created in the other folder.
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

// Opening with null or an empty folder leaves the log closed. A second close is harmless.
// Reopening puts the same three blank lines between the End banner and the new Start banner.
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

// The day's file is chosen when the log opens. A record stamped after midnight still goes into the
// earlier day's file, and no file for the new day is made.
TEST_F(DebugLogTest, KeepsWritingTheDayItWasOpenedOn) {
  clock_.Set({2026, 3, 5, 23, 59, 59, 999});
  TQ_UT_OpenLog(folder_.path().c_str());
  clock_.Set({2026, 3, 6, 0, 0, 1, 0});
  TQ_UT_LogS(0, "after midnight");
  TQ_UT_CloseLog();
  EXPECT_NE(Contents().find("00:00:01.000 after midnight"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder_ / "TQDebug_20260306.log"));
}

// The holder keeps the day's file open and shares it only for reading. The log's own open
// therefore fails, the log stays closed, and "lost" is dropped, which leaves the file empty.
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

// Runs without the fixture, so the real clock names the file, just as the probe process sees it.
// The probe must exit with 0. Its line must not be in the only log file afterwards, and only one
// Start banner may be there.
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
  // Writes daily files named for days 1 through count of an earlier month. All of them sort before
  // the fixture's current day.
  void MakeOlderFiles(int count) {
    for (int day = 1; day <= count; ++day) {
      char name[40];
      std::snprintf(name, sizeof name, "TQDebug_202602%02d.log", day);
      WriteBytes(folder_ / name, "old");
    }
  }
  bool Exists(const char* name) const { return std::filesystem::exists(folder_ / name); }
};

// Twelve older files lose their three earliest and keep nine. A name differing only in case and a
// name outside the daily pattern are left in place, and the current day's file is created.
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

// Nine older files is the count the previous test ends with, so none is removed.
TEST_F(PruneTest, NineOlderFilesAreAllKept) {
  MakeOlderFiles(9);
  TQ_UT_OpenLog(folder_.path().c_str());
  EXPECT_TRUE(Exists("TQDebug_20260201.log"));
  EXPECT_TRUE(Exists("TQDebug_20260209.log"));
}

}  // namespace
