#include "framework/base/tick_count.h"

#include <gtest/gtest.h>

#include <chrono>

namespace devedu::framework {
namespace {

// How far the tick count advances at a time: a millisecond, or on Windows
// the system timer's interval (at most 15.6 ms).
#if defined(_WIN32)
constexpr DWORD kStep = 16;
#else
constexpr DWORD kStep = 1;
#endif

TEST(TickCountTest, FollowsTheMonotonicClock) {
  const auto started = std::chrono::steady_clock::now();
  const DWORD first = GetTickCount();
  SleepMilliseconds(20);
  const DWORD elapsed = GetTickCount() - first;
  const auto real = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started);
  EXPECT_GE(elapsed, 20u - kStep);  // the tick may have been read just before a step
  EXPECT_LE(elapsed, static_cast<DWORD>(real.count()) + 1);
}

TEST(TickCountTest, PerformanceCounterCountsAtItsFrequency) {
  LONGLONG frequency = 0;
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
#if defined(_WIN32)
  ASSERT_GT(frequency, 0);
#else
  EXPECT_EQ(frequency, 1000000000LL);  // nanoseconds
#endif
  LONGLONG before = 0;
  LONGLONG after = 0;
  ASSERT_TRUE(QueryPerformanceCounter(&before));
  SleepMilliseconds(5);
  ASSERT_TRUE(QueryPerformanceCounter(&after));
  EXPECT_GE(after - before, frequency / 200);  // 5 ms
}

}  // namespace
}  // namespace devedu::framework
