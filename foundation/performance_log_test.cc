#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "devedu/tq_ut.h"
#include "foundation/performance_log.h"
#include "foundation/testing/performance_log_fixture.h"
#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/files/text_file.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::framework::ScopedFixedClock;
using devedu::testing::kTodaysPerformanceLog;
using devedu::testing::PerformanceLogTest;
using devedu::testing::ReadBytes;
using devedu::testing::ScratchFolder;
using devedu::testing::WriteBytes;

TEST_F(PerformanceLogTest, WritesStampedLinesInTextMode) {
  TQ_UT_PSM_Log("a=%d", 5);
  TQ_UT_PSM_LogS("hello");
  TQ_UT_PSM_LogS(nullptr);
  EXPECT_FALSE(std::filesystem::exists(TodaysFile()));  // collecting touches no file
  TQ_UT_PSM_Write();
  EXPECT_EQ(Contents(), "09:08:07.006 a=5\r\n09:08:07.006 hello\r\n09:08:07.006 (null)\r\n");
}

TEST_F(PerformanceLogTest, CutsAFormattedLineAt2048Characters) {
  TQ_UT_PSM_Log("%s", std::string(3000, 'x').c_str());
  TQ_UT_PSM_Write();
  EXPECT_EQ(Contents(), "09:08:07.006 " + std::string(2048, 'x') + "\r\n");
}

TEST_F(PerformanceLogTest, ASecondWriteAppendsOnlyWhatCameSince) {
  TQ_UT_PSM_LogS("one");
  TQ_UT_PSM_Write();
  TQ_UT_PSM_Write();
  EXPECT_EQ(Contents(), "09:08:07.006 one\r\n");
  TQ_UT_PSM_LogS("two");
  TQ_UT_PSM_Write();
  EXPECT_EQ(Contents(), "09:08:07.006 one\r\n09:08:07.006 two\r\n");
}

TEST_F(PerformanceLogTest, InitDiscardsCollectedLinesAndTakesANewDate) {
  TQ_UT_PSM_LogS("discarded");
  clock_.Set({2026, 3, 6, 0, 0, 1, 0});
  TQ_UT_PSM_Init(folder_.path().c_str());
  TQ_UT_PSM_LogS("kept");
  TQ_UT_PSM_Write();
  EXPECT_FALSE(std::filesystem::exists(TodaysFile()));
  EXPECT_EQ(ReadBytes(folder_ / "TQPSM_20260306.log"), "00:00:01.000 kept\r\n");
}

TEST_F(PerformanceLogTest, InitWithoutAFolderChangesNothing) {
  TQ_UT_PSM_LogS("kept");
  TQ_UT_PSM_Init(nullptr);
  TQ_UT_PSM_Init("");
  TQ_UT_PSM_Write();
  EXPECT_EQ(Contents(), "09:08:07.006 kept\r\n");
}

// A line collected while the write holds the list waits in the ring, misses
// that write, and joins the list ahead of the next line collected.
TEST_F(PerformanceLogTest, ALineCollectedDuringAWriteGoesAheadOfTheNextLine) {
  devedu::foundation::SetPerformanceLogWriteObserver([] { TQ_UT_PSM_LogS("during the write"); });
  TQ_UT_PSM_LogS("first");
  TQ_UT_PSM_Write();
  devedu::foundation::SetPerformanceLogWriteObserver(nullptr);
  EXPECT_EQ(Contents(), "09:08:07.006 first\r\n");
  TQ_UT_PSM_Write();  // the write itself does not drain the ring
  EXPECT_EQ(Contents(), "09:08:07.006 first\r\n");
  TQ_UT_PSM_LogS("next");
  TQ_UT_PSM_Write();
  EXPECT_EQ(Contents(),
            "09:08:07.006 first\r\n09:08:07.006 during the write\r\n09:08:07.006 next\r\n");
}

TEST_F(PerformanceLogTest, AFileThatCannotBeOpenedKeepsTheLines) {
  auto holder =
      devedu::framework::TextFile::OpenForAppend(TodaysFile(), devedu::framework::kShareRead);
  ASSERT_TRUE(holder);
  TQ_UT_PSM_LogS("waits");
  TQ_UT_PSM_Write();
  EXPECT_EQ(devedu::framework::GetLastError(), devedu::framework::kSharingViolation);
  holder.reset();
  TQ_UT_PSM_Write();
  EXPECT_EQ(Contents(), "09:08:07.006 waits\r\n");
  EXPECT_EQ(devedu::framework::GetLastError(), 0);
}

// Before the first init there is no file: a write does nothing, and the
// init discards what was collected.
int WriteBeforeInit(const std::string& folder) {
  TQ_UT_PSM_LogS("collected before init");
  TQ_UT_PSM_Write();
  if (!std::filesystem::is_empty(folder)) return 1;
  TQ_UT_PSM_Init(folder.c_str());
  TQ_UT_PSM_LogS("after init");
  TQ_UT_PSM_Write();
  return ReadBytes(folder + "/" + kTodaysPerformanceLog) == "09:08:07.006 after init\r\n" ? 0 : 2;
}

TEST(PerformanceLogBeforeInitTest, WriteDoesNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: no init yet
  EXPECT_EXIT(
      {
        ScratchFolder folder;
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(folder.path());  // where a nameless file would land
        ScopedFixedClock clock(devedu::testing::kPerformanceLogMorning);
        int result = WriteBeforeInit(folder.path());
        std::filesystem::current_path(previous);  // Windows removes no current folder
        std::filesystem::remove_all(folder.path());
        std::exit(result);
      },
      ::testing::ExitedWithCode(0), "");
}

struct PruneCase {
  int older_files;
  int deleted;  // the earliest ones
};

class PerformanceLogPruneTest : public PerformanceLogTest,
                                public ::testing::WithParamInterface<PruneCase> {};

TEST_P(PerformanceLogPruneTest, KeepsTheNineNewestOlderFilesAndToday) {
  const PruneCase& c = GetParam();
  auto name = [](int day) {
    char text[40];
    std::snprintf(text, sizeof text, "TQPSM_202602%02d.log", day);
    return std::string(text);
  };
  for (int day = 1; day <= c.older_files; ++day) WriteBytes(folder_ / name(day), "old");
  WriteBytes(folder_ / "tqpsm_20260305.LOG", "today in another case");
  WriteBytes(folder_ / "TQDebug_20260101.log", "another log's file");
  std::filesystem::create_directory(folder_ / "TQPSM_20200101.log");
  TQ_UT_PSM_Init(folder_.path().c_str());
  for (int day = 1; day <= c.older_files; ++day) {
    EXPECT_EQ(std::filesystem::exists(folder_ / name(day)), day > c.deleted) << name(day);
  }
  for (const char* kept : {"tqpsm_20260305.LOG", "TQDebug_20260101.log", "TQPSM_20200101.log"}) {
    EXPECT_TRUE(std::filesystem::exists(folder_ / kept)) << kept;
  }
  // Init does not create it. Listed, not looked up: where names are matched
  // without regard to case, the file in another case answers to its name.
  const std::vector<std::string> entries = devedu::testing::EntriesOf(folder_.path());
  EXPECT_EQ(std::count(entries.begin(), entries.end(), kTodaysPerformanceLog), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, PerformanceLogPruneTest,
                         ::testing::Values(PruneCase{12, 3}, PruneCase{9, 0}, PruneCase{10, 1}));

// Collectors on several threads while one thread writes without pause:
// every line reaches the file once, each thread's lines in their order.
// None is lost, however many arrive while the list is taken out.
TEST_F(PerformanceLogTest, LinesFromManyThreadsReachTheFileOnceAndInOrder) {
  constexpr int kThreads = 4;
  constexpr int kLinesEach = 20000;
  std::atomic<int> running{kThreads};
  std::vector<std::thread> collectors;
  for (int t = 0; t < kThreads; ++t) {
    collectors.emplace_back([&running, t] {
      for (int i = 0; i < kLinesEach; ++i) TQ_UT_PSM_Log("t%d %d", t, i);
      running.fetch_sub(1);
    });
  }
  while (running.load() > 0) TQ_UT_PSM_Write();
  for (std::thread& collector : collectors) collector.join();
  TQ_UT_PSM_LogS("end");  // moves whatever still waits in the ring
  TQ_UT_PSM_Write();

  std::istringstream file(Contents());
  std::string stamp, thread, number;
  std::vector<int> last(kThreads, -1);
  size_t lines = 0;
  while (file >> stamp >> thread && thread != "end") {
    ASSERT_TRUE(file >> number);
    int t = std::stoi(thread.substr(1));
    int i = std::stoi(number);
    ASSERT_GT(i, last[static_cast<size_t>(t)]) << "thread " << t << " repeated or out of order";
    last[static_cast<size_t>(t)] = i;
    ++lines;
  }
  EXPECT_EQ(thread, "end");
  EXPECT_EQ(lines, static_cast<size_t>(kThreads * kLinesEach));
}

}  // namespace
