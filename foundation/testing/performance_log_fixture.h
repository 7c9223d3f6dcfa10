// The performance log's test fixture: the log initialised on a scratch
// folder with the clock fixed on a morning.
#ifndef DEVEDU_FOUNDATION_TESTING_PERFORMANCE_LOG_FIXTURE_H_
#define DEVEDU_FOUNDATION_TESTING_PERFORMANCE_LOG_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>

#include "devedu/tq_ut.h"
#include "foundation/performance_log.h"
#include "framework/base/fault_injection.h"
#include "framework/testing/test_support.h"

namespace devedu::testing {

inline constexpr framework::LocalTime kPerformanceLogMorning{2026, 3, 5, 9, 8, 7, 6};
inline constexpr char kTodaysPerformanceLog[] = "TQPSM_20260305.log";

class PerformanceLogTest : public ::testing::Test {
 protected:
  PerformanceLogTest() { TQ_UT_PSM_Init(folder_.path().c_str()); }
  ~PerformanceLogTest() override { foundation::SetPerformanceLogWriteObserver(nullptr); }

  std::string TodaysFile() const { return folder_ / kTodaysPerformanceLog; }
  std::string Contents() const { return ReadBytes(TodaysFile()); }

  ScratchFolder folder_;
  framework::ScopedFixedClock clock_{kPerformanceLogMorning};
};

}  // namespace devedu::testing

#endif  // DEVEDU_FOUNDATION_TESTING_PERFORMANCE_LOG_FIXTURE_H_
