// The system tick count in milliseconds, the performance counter and a
// plain sleep.
#ifndef DEVEDU_FRAMEWORK_BASE_TICK_COUNT_H_
#define DEVEDU_FRAMEWORK_BASE_TICK_COUNT_H_

#include "devedu/types.h"

namespace devedu::framework {

// Milliseconds of the monotonic clock, wrapping around every 49.7 days like
// the Windows tick count; differences of two readings stay right across
// the wrap when taken as unsigned.
DWORD GetTickCount();

// The performance counter: CLOCK_MONOTONIC in nanoseconds, so its frequency
// is 1 000 000 000 ticks per second. Both return true on success.
bool QueryPerformanceCounter(LONGLONG* count);
bool QueryPerformanceFrequency(LONGLONG* frequency);

// Suspends the calling thread for at least `milliseconds`.
void SleepMilliseconds(unsigned milliseconds);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_BASE_TICK_COUNT_H_
