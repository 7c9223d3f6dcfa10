/*
 * Tests of the crash report shared by all platforms: trace functions that append frames to lists
 * the caller already holds, the message for unknown or partial exception records, and the show
 * filter that writes crash_log.txt in the current folder and shows the titled box. Guarded runs
 * pass filters such as KeepTrace and KeepMessage, which store what the report functions gave into
 * globals that the test reads after RunGuarded returns. ShowExceptionTest makes a scratch folder
 * current for each test and captures every box shown, and TitledBoxCapture puts the earlier
 * handler back when it goes away.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devedu/diagnostics.h"
#include "devedu/host.h"
#include "devedu/tq_ut.h"
#include "foundation/testing/crash_report_text.h"
#include "framework/debug/exception_code.h"
#include "framework/debug/test_faults.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::testing::kBoxText;
using devedu::testing::KeepMessage;
using devedu::testing::kept_message;
using devedu::testing::kSeparator;
using devedu::testing::LinesOf;
using devedu::testing::ReadBytes;
using devedu::testing::ScratchFolder;
#if !defined(_WIN32)
using devedu::IDOK;  // the system's own macro on Windows
#endif

// How the symbols name a function's parameters: Windows' symbol service
// leaves them out.
#if defined(_WIN32)
constexpr char kNoParameters[] = "";
// Both are empty here, so the expected names below are the bare qualified function names.
constexpr char kIntParameter[] = "";
#else
constexpr char kNoParameters[] = "()";
constexpr char kIntParameter[] = "(int)";
#endif

// Filters that keep the frames the trace functions found (KeepMessage
// keeps the whole message).
std::vector<std::string> functions, files;
// Filled by KeepTrace; each test sets them before the guarded run, because the trace appends to
// them.
std::vector<int> lines;
// The count the trace function returned; the deep-stack test expects it to equal the lists' sizes,
// entries held before the call included.
int trace_total = 0;

DWORD KeepTrace(EXCEPTION_POINTERS* pointers) {
  trace_total = TQ_UT_GetStackTraceFromUnhandledException(pointers, functions, files, lines);
  // Handling the exception ends the guarded run, which makes RunGuarded return false.
  return EXCEPTION_EXECUTE_HANDLER;
}

// Twenty levels of recursion still give ten frames: after the two kept entries come the faulting
// helper and nine RecurseThenFault frames, so 2 + 10 = 12 entries.
TEST(CrashReportTest, DeepStackGivesTenFramesAppendedAfterWhatTheListsHeld) {
  functions = {"kept 1", "kept 2"};
  files = {"a", "b"};
  lines = {1, 2};
  ASSERT_FALSE(devedu::RunGuarded([] { devedu::testing::RecurseThenFault(20); }, KeepTrace));
  EXPECT_EQ(trace_total, 12);
  ASSERT_EQ(functions.size(), 12u);
  ASSERT_EQ(files.size(), 12u);
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(functions[0], "kept 1");
  EXPECT_EQ(functions[2], std::string("devedu::testing::WriteThroughNull") + kNoParameters);
  for (size_t i = 3; i < 12; ++i) {
    EXPECT_EQ(functions[i], std::string("devedu::testing::RecurseThenFault") + kIntParameter) << i;
  }

  ASSERT_FALSE(devedu::RunGuarded([] { devedu::testing::RecurseThenFault(20); }, KeepMessage));
  // The header and separator lines plus three lines (function, file, line) for each of the ten
  // frames: 2 + 30 = 32.
  EXPECT_EQ(LinesOf(kept_message).size(), 2u + 3 * 10);
}

TEST(CrashReportTest, MissingOrUnknownPartsGiveHeaderAndSeparatorOnly) {
  EXCEPTION_RECORD record{};
  // A code the report has no name for gives the "Unknown Exception..." header; a named code
  // without a context record gives its name but no frames; a null pointer gives the unknown header
  // too.
  record.ExceptionCode = 0x12345678;
  EXCEPTION_POINTERS unknown{&record, nullptr};
  EXPECT_EQ(TQ_UT_GetMessageFromUnhandledException(&unknown),
            std::string("Unknown Exception...\r\n") + kSeparator + "\r\n");
  record.ExceptionCode = devedu::framework::kExceptionAccessViolation;
  EXPECT_EQ(TQ_UT_GetMessageFromUnhandledException(&unknown),
            std::string("Exception: EXCEPTION_ACCESS_VIOLATION\r\n") + kSeparator + "\r\n");
  EXPECT_EQ(TQ_UT_GetMessageFromUnhandledException(nullptr),
            std::string("Unknown Exception...\r\n") + kSeparator + "\r\n");
  std::vector<std::string> f{"x"}, s{"y"};
  std::vector<int> l{3};
  // Without a context record nothing is appended, and the return is the size the lists already
  // had.
  EXPECT_EQ(TQ_UT_GetStackTraceFromUnhandledException(&unknown, f, s, l), 1);
}

// Records titled message boxes while alive.
class TitledBoxCapture {
 public:
  // The handler captures this, which is why copying is deleted (and with it the implicit move).
  TitledBoxCapture() {
    previous_ =
        devedu::SetTitledMessageBoxHandler([this](std::string_view title, std::string_view text) {
          boxes_.push_back(std::string(title) + "|" + std::string(text));
          return IDOK;
        });
  }
  // Puts back whatever handler was installed when this object was built.
  ~TitledBoxCapture() { devedu::SetTitledMessageBoxHandler(std::move(previous_)); }
  TitledBoxCapture(const TitledBoxCapture&) = delete;
  TitledBoxCapture& operator=(const TitledBoxCapture&) = delete;
  const std::vector<std::string>& boxes() const { return boxes_; }

 private:
  devedu::TitledMessageBoxHandler previous_;
  std::vector<std::string> boxes_;
};

// Runs the test in a folder of its own as the current folder.
class ShowExceptionTest : public ::testing::Test {
 protected:
  // The show filter writes crash_log.txt into the current folder, so each test gets its own.
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
  }
  // TearDown runs before the members are destroyed, so the earlier folder is current again before
  // folder_ goes away.
  void TearDown() override { std::filesystem::current_path(previous_); }

  ScratchFolder folder_;
  std::filesystem::path previous_;
  TitledBoxCapture boxes_;
};

// The second report overwrites the file instead of appending to it, leaves no other file behind,
// and the box is shown once for each report.
TEST_F(ShowExceptionTest, SecondReportReplacesTheFirstAndEachShowsTheBox) {
  EXPECT_FALSE(devedu::RunGuarded(devedu::testing::WriteThroughNull,
                                  TQ_UT_ShowExceptionMessageFromUnhandledException));
  EXPECT_FALSE(devedu::RunGuarded(devedu::testing::DivideByZero,
                                  TQ_UT_ShowExceptionMessageFromUnhandledException));
  std::string log = ReadBytes(folder_ / "crash_log.txt");
  EXPECT_TRUE(log.starts_with("Exception: EXCEPTION_INT_DIVIDE_BY_ZERO\r\r\n")) << log;
  EXPECT_EQ(log.find("ACCESS_VIOLATION"), std::string::npos);
  EXPECT_EQ(devedu::testing::EntriesOf(folder_.path()), std::vector<std::string>{"crash_log.txt"});
  EXPECT_EQ(boxes_.boxes(), (std::vector<std::string>(2, std::string("ZUZez|") + kBoxText)));
}

// The loop appends "sub" until the folder plus "/crash_log.txt" reaches 260 characters: for a
// 200-character folder that takes twelve levels, giving a 262-character name, so the file is
// skipped while the box is still shown.
TEST_F(ShowExceptionTest, FolderTooLongForTheNameSkipsTheFileButNotTheBox) {
  std::filesystem::path deep = folder_.path();
  while (deep.string().size() + std::string("/crash_log.txt").size() < 260) deep /= "sub";
  std::filesystem::create_directories(deep);
  std::filesystem::current_path(deep);
  EXPECT_FALSE(devedu::RunGuarded(devedu::testing::WriteThroughNull,
                                  TQ_UT_ShowExceptionMessageFromUnhandledException));
  EXPECT_FALSE(std::filesystem::exists(deep / "crash_log.txt"));
  EXPECT_EQ(boxes_.boxes().size(), 1u);
}

}  // namespace
