/*
 * Checks that Now agrees with the system clock, and that a fixed clock holds, can be changed and
 * ends with its scope.
 */
#include "framework/local_time.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using devedu::framework::LocalTime;
using devedu::framework::Now;

TEST(LocalTimeTest, NowAgreesWithTheSystemClock) {
  // Only year and month are compared, since the two readings may be a moment apart.
  time_t before = time(nullptr);
  LocalTime now = Now();
  tm parts{};
  localtime_r(&before, &parts);
  EXPECT_EQ(now.year, parts.tm_year + 1900);
  EXPECT_EQ(now.month, parts.tm_mon + 1);
  EXPECT_GE(now.millisecond, 0);
  EXPECT_LE(now.millisecond, 999);
}

TEST(LocalTimeTest, FixedClockHoldsUntilItGoes) {
  {
    devedu::framework::ScopedFixedClock clock({1999, 12, 31, 23, 59, 59, 999});
    EXPECT_EQ(Now().year, 1999);
    clock.Set({2000, 1, 1, 0, 0, 0, 0});
    EXPECT_EQ(Now().month, 1);
  }
  // Once the clock's scope ends, Now reads the real clock again.
  EXPECT_GT(Now().year, 2000);
}

}  // namespace
