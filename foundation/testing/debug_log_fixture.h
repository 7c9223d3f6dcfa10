// The debug log's test fixture: a scratch folder, the clock fixed on a
// morning, and the log closed after each test.
#ifndef DEVEDU_FOUNDATION_TESTING_DEBUG_LOG_FIXTURE_H_
#define DEVEDU_FOUNDATION_TESTING_DEBUG_LOG_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>

#include "devedu/tq_ut.h"
#include "framework/base/fault_injection.h"
#include "framework/testing/test_support.h"

namespace devedu::testing {

inline constexpr framework::LocalTime kLogMorning{2026, 3, 5, 9, 8, 7, 6};

class DebugLogTest : public ::testing::Test {
 protected:
  ~DebugLogTest() override { TQ_UT_CloseLog(); }

  std::string TodaysFile() const { return folder_ / "TQDebug_20260305.log"; }
  std::string Contents() const { return ReadBytes(TodaysFile()); }

  ScratchFolder folder_;
  framework::ScopedFixedClock clock_{kLogMorning};
};

}  // namespace devedu::testing

#endif  // DEVEDU_FOUNDATION_TESTING_DEBUG_LOG_FIXTURE_H_
