/*
 * Checks ElapsedMicroseconds against a table of spans, frequencies and expected results, one
 * parameterized test per row. It also checks that TQ_UT_PSM_Start and TQ_UT_PSM_End fill a record
 * from the system counter, and that both give zero for a null record.
 */
#include <gtest/gtest.h>

#include <limits>

#include "devedu/tq_ut.h"
#include "foundation/performance_log.h"

namespace {

using devedu::foundation::ElapsedMicroseconds;

// `what` is printed when a row fails, to name the row.
struct ElapsedCase {
  const char* what;
  LONGLONG start, end, frequency, microseconds;
};

constexpr LONGLONG kMax = std::numeric_limits<LONGLONG>::max();
constexpr LONGLONG kMin = std::numeric_limits<LONGLONG>::min();

// At 1000000 ticks per second or more, the span is divided by frequency / 1000000, truncated:
// 3579545 gives 3, so 3000 ticks give 1000. Below that rate, the span is scaled by 1000000 /
// frequency without that truncation: 1 tick at 3 per second gives 333333. Results past LONGLONG's
// range are held at kMax or kMin.
constexpr ElapsedCase kElapsedCases[] = {
    {"2 500 000 ticks at 10 000 000 per second", 1000, 2501000, 10000000, 250000},
    {"nanosecond counter: divisor 1000", 5, 1234567, 1000000000, 1234},
    {"divisor truncated to 3", 0, 3000, 3579545, 1000},
    {"exactly 1 000 000 per second", 0, 7, 1000000, 7},
    {"backwards truncates toward zero", 10, 3, 3579545, -2},
    {"below 1 000 000 per second: exact conversion", 0, 500000, 500000, 1000000},
    {"slow counter truncates toward zero", 0, 1, 3, 333333},
    {"no frequency", 0, 100, 0, 0},
    {"negative frequency", 0, 100, -5, 0},
    {"span beyond 64 bits is held at the end", -kMax, kMax, 1000000, kMax},
    {"backwards span beyond 64 bits is held at the start", kMax, -kMax, 1000000, kMin},
    {"backwards span of exactly the lowest value", 0, kMin, 1000000, kMin},
    {"slow counter, span beyond 64 bits after scaling", 0, kMax, 3, kMax},
    {"slow counter, backwards, held at the start", kMax, -kMax, 999999, kMin},
    {"slow counter, largest span that fits", 0, 9223372036854, 1000, 9223372036854000},
    {"slow counter, remainder scaled exactly", 0, 9223372036854775, 999999, 9223381260236035},
};

class ElapsedTest : public ::testing::TestWithParam<ElapsedCase> {};

TEST_P(ElapsedTest, DividesByTheTruncatedDivisor) {
  const ElapsedCase& c = GetParam();
  EXPECT_EQ(ElapsedMicroseconds(c.start, c.end, c.frequency), c.microseconds) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ElapsedTest, ::testing::ValuesIn(kElapsedCases));

// The system's performance-counter frequency: the monotonic clock counts
// nanoseconds; Windows reports its counter's own rate (10 MHz under wine).
LONGLONG SystemCounterFrequency() {
#if defined(_WIN32)
  LARGE_INTEGER frequency{};
  ::QueryPerformanceFrequency(&frequency);
  return frequency.QuadPart;
#else
  return 1000000000LL;
#endif
}

TEST(PerformanceTimingTest, StartAndEndFillTheRecord) {
  tagTQUTPSM timing{0, 0, 0};
  ASSERT_NE(TQ_UT_PSM_Start(&timing), 0);
  const LONGLONG frequency = SystemCounterFrequency();
  ASSERT_GE(frequency, 1000000);
  EXPECT_EQ(timing.llFrequency, frequency);
  EXPECT_GT(timing.llStart, 0);
  LONGLONG elapsed = TQ_UT_PSM_End(&timing);
  EXPECT_GE(timing.llEnd, timing.llStart);
  // The frequency is at least 1000000 here, so End takes the dividing branch with the same
  // truncated divisor this expression uses.
  EXPECT_EQ(elapsed, (timing.llEnd - timing.llStart) / (frequency / 1000000));
}

TEST(PerformanceTimingTest, NullRecordGivesZero) {
  // Start gives FALSE for a null record before reading any counter.
  EXPECT_EQ(TQ_UT_PSM_Start(nullptr), 0);
  EXPECT_EQ(TQ_UT_PSM_End(nullptr), 0);
}

}  // namespace
