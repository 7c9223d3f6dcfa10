/*
 * Compares Now with the C library's local time read just before it. Only year, month and the
 * millisecond range are checked, so a tick between the two reads rarely fails the test.
 */
#include "framework/base/local_time.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using devedu::framework::LocalTime;
using devedu::framework::Now;

TEST(LocalTimeTest, NowAgreesWithTheSystemClock) {
  time_t before = time(nullptr);
  LocalTime now = Now();
  tm parts{};
#if defined(_WIN32)
  localtime_s(&parts, &before);
#else
  localtime_r(&before, &parts);
#endif
  EXPECT_EQ(now.year, parts.tm_year + 1900);
  EXPECT_EQ(now.month, parts.tm_mon + 1);
  EXPECT_GE(now.millisecond, 0);
  EXPECT_LE(now.millisecond, 999);
}

}  // namespace
