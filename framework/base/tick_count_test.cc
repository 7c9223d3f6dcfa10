#include "framework/base/tick_count.h"

#include <gtest/gtest.h>

#include <chrono>

namespace devedu::framework {
namespace {

TEST(TickCountTest, FollowsTheMonotonicClock) {
  const auto started = std::chrono::steady_clock::now();
  const DWORD first = GetTickCount();
  SleepMilliseconds(20);
  const DWORD elapsed = GetTickCount() - first;
  const auto real = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
  EXPECT_GE(elapsed, 19u);  // the tick may have been read just before a boundary
  EXPECT_LE(elapsed, static_cast<DWORD>(real.count()) + 1);
}

TEST(TickCountTest, PerformanceCounterCountsNanoseconds) {
  LONGLONG frequency = 0;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency, 1000000000LL);
  LONGLONG before = 0;
  LONGLONG after = 0;
  ASSERT_TRUE(QueryPerformanceCounter(&before));
  SleepMilliseconds(5);
  ASSERT_TRUE(QueryPerformanceCounter(&after));
  EXPECT_GE(after - before, 5000000LL);
}

}  // namespace
}  // namespace devedu::framework
