#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devedu/diagnostics.h"
#include "devedu/tq_ut.h"
#include "foundation/testing/crash_report_text.h"
#include "framework/debug/test_faults.h"

namespace {

using devedu::testing::AccessViolationReportLines;
using devedu::testing::KeepMessage;
using devedu::testing::kept_message;
using devedu::testing::LinesOf;

// clang-format off
constexpr int kFaultCallLine = __LINE__ + 2;
[[gnu::noinline]] void CallTheFaultingHelper() {
  devedu::testing::WriteThroughNull(); __asm__ volatile("");  // no tail call
}
// clang-format on

// dbghelp names the frames from the DWARF information (without the
// anonymous namespace and the parameters) and gives the source files by
// their Windows names.
TEST(CrashReportTest, ReportNamesTheFaultingFunctionsWithTheirFilesAndLines) {
  ASSERT_FALSE(devedu::RunGuarded(CallTheFaultingHelper, KeepMessage));
  const std::vector<std::string> report = AccessViolationReportLines(kept_message);
  ASSERT_FALSE(report.empty());
  EXPECT_EQ(report[2], "Function : devedu::testing::WriteThroughNull");
  EXPECT_TRUE(report[3].ends_with("\\framework\\debug\\test_faults.h]")) << report[3];
  EXPECT_EQ(report[4],
            "    [Source Line : " + std::to_string(devedu::testing::kNullWriteLine) + "]");
  EXPECT_EQ(report[5], "Function : CallTheFaultingHelper");
  EXPECT_TRUE(report[6].ends_with("\\foundation\\crash_report_win32_test.cc]")) << report[6];
  EXPECT_EQ(report[7], "    [Source Line : " + std::to_string(kFaultCallLine) + "]");
}

// Each processor fault gets its header, then frames that name the helper.
TEST(CrashReportTest, EachFaultHasItsHeaderAndItsHelpersFrame) {
  for (const devedu::testing::FatalFault& fault : devedu::testing::FatalFaults()) {
    ASSERT_FALSE(devedu::RunGuarded(fault.fault, KeepMessage)) << fault.name;
    std::vector<std::string> report = LinesOf(kept_message);
    ASSERT_GE(report.size(), 5u) << fault.name;
    EXPECT_EQ(report[0], fault.header);
    EXPECT_TRUE(report[2].starts_with("Function : devedu::testing::")) << report[2];
  }
}

}  // namespace
