#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "devedu/exception.h"
#include "framework/debug/symbolizer.h"
#include "framework/debug/test_faults.h"

namespace {

using devedu::testing::FatalFault;

// What the last filter saw.
struct Seen {
  int calls = 0;
  DWORD code = 0;
  std::string innermost_function;
  DWORD frame_count = 0;
};
Seen seen;

DWORD RecordingFilter(EXCEPTION_POINTERS* pointers) {
  ++seen.calls;
  seen.code = pointers->ExceptionRecord->ExceptionCode;
  seen.frame_count = pointers->ContextRecord->FrameCount;
  auto symbols = devedu::framework::OpenProcessSymbols();
  if (symbols && seen.frame_count > 0) {
    seen.innermost_function =
        symbols->FunctionAt(pointers->ContextRecord->Frames[0]).value_or("");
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

TEST_F(GuardTest, EveryFaultInARowReturnsFalseAfterTheFilterAndTheProcessGoesOn) {
  for (int round = 1; round <= 3; ++round) {
    EXPECT_FALSE(devedu::RunGuarded(devedu::testing::WriteThroughNull, RecordingFilter));
    EXPECT_EQ(seen.calls, round);
    EXPECT_EQ(seen.code, 0xC0000005u);
    EXPECT_GE(seen.frame_count, 2u);
    EXPECT_EQ(seen.innermost_function, "devedu::testing::WriteThroughNull()");
  }
}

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
  EXPECT_EQ(seen.code, 0xC0000094u);
}

TEST_F(GuardTest, GuardLeftByAnExceptionNoLongerTakesFaults) {
  bool outer_result = devedu::RunGuarded(
      [] {
        try {
          devedu::RunGuarded([] { throw std::runtime_error("leaves"); }, nullptr);
        } catch (const std::runtime_error&) {
        }
        devedu::testing::WriteThroughNull();
      },
      RecordingFilter);
  EXPECT_FALSE(outer_result);
  EXPECT_EQ(seen.calls, 1);
}

class FatalSignalGuardTest : public GuardTest,
                             public ::testing::WithParamInterface<FatalFault> {};

TEST_P(FatalSignalGuardTest, GuardReportsTheSignalsCode) {
  const FatalFault& fault = GetParam();
  if (fault.signal_number == SIGABRT) {
    // glibc's abort() cannot come back twice in one process: try it in a
    // child, which ends with 0 when the guard caught it with the right code.
    EXPECT_EXIT(
        {
          bool caught = !devedu::RunGuarded(fault.fault, RecordingFilter);
          std::exit(caught && seen.code == fault.exception_code ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    return;
  }
  EXPECT_FALSE(devedu::RunGuarded(fault.fault, RecordingFilter));
  devedu::testing::DisableFloatTraps();
  EXPECT_EQ(seen.code, fault.exception_code);
  EXPECT_GE(seen.frame_count, 1u);
}

INSTANTIATE_TEST_SUITE_P(AllFatalSignals, FatalSignalGuardTest,
                         ::testing::ValuesIn(devedu::testing::FatalFaults()),
                         [](const ::testing::TestParamInfo<FatalFault>& fault) { return std::string(fault.param.name); });

DWORD WriteCodeAndReturn(EXCEPTION_POINTERS* pointers) {
  std::fprintf(stderr, "filter saw %x\n", pointers->ExceptionRecord->ExceptionCode);
  return EXCEPTION_EXECUTE_HANDLER;
}

TEST(UnhandledFilterTest, SeesAFaultOutsideGuardsThenTheProcessEndsByTheSignal) {
  EXPECT_EXIT(
      {
        devedu::SetUnhandledExceptionFilter(WriteCodeAndReturn);
        devedu::testing::WriteThroughNull();
      },
      ::testing::KilledBySignal(SIGSEGV), "filter saw c0000005");
}

TEST(UnhandledFilterTest, SetReturnsThePreviousFilter) {
  devedu::ExceptionFilter before = devedu::SetUnhandledExceptionFilter(WriteCodeAndReturn);
  EXPECT_EQ(devedu::SetUnhandledExceptionFilter(before), WriteCodeAndReturn);
}

}  // namespace
