// The system tick count in milliseconds, the performance counter and a
// plain sleep.
#ifndef DEVEDU_FRAMEWORK_BASE_TICK_COUNT_H_
#define DEVEDU_FRAMEWORK_BASE_TICK_COUNT_H_

#include "devedu/types.h"

namespace devedu::framework {

// Milliseconds of the monotonic clock (on Windows the system's tick count,
// which advances in steps of the timer interval, 10-16 ms), wrapping
// around every 49.7 days; differences of two readings stay right across
// the wrap when taken as unsigned.
DWORD GetTickCount();

// The performance counter and its ticks per second: on POSIX systems
// CLOCK_MONOTONIC in nanoseconds (1 000 000 000 ticks per second), on
// Windows the system's own counter and frequency. Both return true on
// success.
bool QueryPerformanceCounter(LONGLONG* count);
bool QueryPerformanceFrequency(LONGLONG* frequency);

// Suspends the calling thread for at least `milliseconds`.
void SleepMilliseconds(unsigned milliseconds);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_BASE_TICK_COUNT_H_
