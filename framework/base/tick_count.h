// The system tick count in milliseconds and a plain sleep.
#ifndef DEVEDU_FRAMEWORK_BASE_TICK_COUNT_H_
#define DEVEDU_FRAMEWORK_BASE_TICK_COUNT_H_

#include "devedu/types.h"

namespace devedu::framework {

// Milliseconds of the monotonic clock, wrapping around every 49.7 days like
// the Windows tick count; differences of two readings stay right across
// the wrap when taken as unsigned.
DWORD GetTickCount();

// Suspends the calling thread for at least `milliseconds`.
void SleepMilliseconds(unsigned milliseconds);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_BASE_TICK_COUNT_H_
