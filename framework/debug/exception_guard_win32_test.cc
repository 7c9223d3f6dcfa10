#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "devedu/exception.h"
#include "framework/debug/exception_code.h"
#include "framework/debug/fault_frames.h"
#include "framework/debug/symbolizer.h"
#include "framework/debug/test_faults.h"

namespace {

using devedu::testing::FatalFault;

// What the last filter saw, read while the faulting stack still existed.
struct Seen {
  int calls = 0;
  DWORD code = 0;
  size_t frame_count = 0;
  std::vector<std::string> functions;  // innermost first
};
Seen seen;

DWORD RecordingFilter(EXCEPTION_POINTERS* pointers) {
  ++seen.calls;
  seen.code = pointers->ExceptionRecord->ExceptionCode;
  ULONG_PTR frames[devedu::framework::kMaxFaultFrames];
  seen.frame_count =
      devedu::framework::FaultFrames(*pointers->ContextRecord, frames, std::size(frames));
  auto symbols = devedu::framework::OpenProcessSymbols();
  for (size_t i = 0; symbols && i < seen.frame_count; ++i) {
    seen.functions.push_back(symbols->FunctionAt(frames[i]).value_or(""));
  }
  return EXCEPTION_EXECUTE_HANDLER;
}

class GuardTest : public ::testing::Test {
 protected:
  void SetUp() override { seen = Seen(); }
};

TEST_F(GuardTest, BodyThatReturnsGivesTrueWithoutFilter) {
  int ran = 0;
  EXPECT_TRUE(devedu::RunGuarded([&] { ++ran; }, RecordingFilter));
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(seen.calls, 0);
}

// The processor's faults with the system's codes; the filter walks the
// faulting stack from its innermost frame.
class FaultGuardTest : public GuardTest, public ::testing::WithParamInterface<FatalFault> {};

TEST_P(FaultGuardTest, GuardReportsTheSystemsCodeAndTheFaultingFunction) {
  const FatalFault& fault = GetParam();
  for (int round = 1; round <= 3; ++round) {
    EXPECT_FALSE(devedu::RunGuarded(fault.fault, RecordingFilter));
    EXPECT_EQ(seen.calls, round);
    EXPECT_EQ(seen.code, fault.exception_code);
    ASSERT_GE(seen.functions.size(), 2u);
    EXPECT_TRUE(seen.functions[0].starts_with("devedu::testing::")) << seen.functions[0];
  }
}

INSTANTIATE_TEST_SUITE_P(ProcessorFaults, FaultGuardTest,
                         ::testing::ValuesIn(devedu::testing::FatalFaults()),
                         [](const ::testing::TestParamInfo<FatalFault>& fault) {
                           return std::string(fault.param.name);
                         });

TEST_F(GuardTest, InnermostGuardTakesTheFaultAndTheOuterGoesOn) {
  bool inner_result = true;
  bool outer_went_on = false;
  EXPECT_TRUE(devedu::RunGuarded(
      [&] {
        inner_result = devedu::RunGuarded(devedu::testing::DivideByZero, RecordingFilter);
        outer_went_on = true;
      },
      nullptr));
  EXPECT_FALSE(inner_result);
  EXPECT_TRUE(outer_went_on);
  EXPECT_EQ(seen.code, devedu::framework::kExceptionIntDivideByZero);
}

// A C++ exception is no fault: it passes through the guard to its catch,
// and the guard it left takes nothing more.
TEST_F(GuardTest, CxxExceptionPassesAndTheGuardItLeftNoLongerTakesFaults) {
  bool caught = false;
  bool outer_result = devedu::RunGuarded(
      [&] {
        try {
          devedu::RunGuarded([] { throw std::runtime_error("leaves"); }, RecordingFilter);
        } catch (const std::runtime_error&) {
          caught = true;
        }
        devedu::testing::WriteThroughNull();
      },
      RecordingFilter);
  EXPECT_TRUE(caught);
  EXPECT_FALSE(outer_result);
  EXPECT_EQ(seen.calls, 1);
}

[[gnu::noinline]] int RecurseWithoutEnd(int depth) {
  volatile char page[4096];
  page[0] = static_cast<char>(depth);
  if (devedu::testing::fault_zero == 1) return page[0];
  return RecurseWithoutEnd(depth + 1) + page[0];
}

// The filter of an overflow runs with stack to spare, and the stack's guard
// page is back for the next overflow (without it the second one would end
// the process).
TEST_F(GuardTest, StackOverflowIsTakenTwice) {
  for (int round = 1; round <= 2; ++round) {
    EXPECT_FALSE(devedu::RunGuarded([] { RecurseWithoutEnd(0); }, RecordingFilter));
    EXPECT_EQ(seen.calls, round);
    EXPECT_EQ(seen.code, devedu::framework::kExceptionStackOverflow);
    // The walk starts in the stack probe the large frame calls, which has
    // no name here; that it starts at all shows the stack still exists.
    EXPECT_GE(seen.frame_count, 1u);
  }
}

DWORD WriteCodeAndReturn(EXCEPTION_POINTERS* pointers) {
  std::fprintf(stderr, "filter saw %lx\n", pointers->ExceptionRecord->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

// The system ends the process with the exception code as its exit code.
TEST(UnhandledFilterTest, SeesAFaultOutsideGuardsThenTheProcessEndsWithItsCode) {
  EXPECT_EXIT(
      {
        devedu::SetUnhandledExceptionFilter(WriteCodeAndReturn);
        devedu::testing::WriteThroughNull();
      },
      ::testing::ExitedWithCode(static_cast<int>(devedu::framework::kExceptionAccessViolation)),
      "filter saw c0000005");
}

TEST(UnhandledFilterTest, SetReturnsThePreviousFilter) {
  devedu::ExceptionFilter before = devedu::SetUnhandledExceptionFilter(WriteCodeAndReturn);
  EXPECT_EQ(devedu::SetUnhandledExceptionFilter(before), WriteCodeAndReturn);
}

}  // namespace
