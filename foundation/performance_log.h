// Internal pieces of the performance log that tests reach: the
// elapsed-time arithmetic and a hook into a write.
#ifndef DEVEDU_FOUNDATION_PERFORMANCE_LOG_H_
#define DEVEDU_FOUNDATION_PERFORMANCE_LOG_H_

#include <cstdint>

#include "devedu/types.h"

namespace devedu::foundation {

// Microseconds from `start` to `end` at `frequency` ticks per second, as
// TQ_UT_PSM_End computes them: (end - start) / (frequency / 1000000), both
// divisions truncating toward zero. Below 1000000 ticks per second that
// divisor would be 0; there the result is (end - start) * 1000000 /
// frequency, truncated toward zero. 0 for a frequency <= 0; results beyond
// the range of LONGLONG are held at its ends.
LONGLONG ElapsedMicroseconds(LONGLONG start, LONGLONG end, LONGLONG frequency);

// A function TQ_UT_PSM_Write calls once it holds the line list and has the
// file open, before it takes the lines out to write them; null for none.
// Tests use it to collect a line at exactly that moment (a line collected
// there parks; with 1000 lines parked already it would wait for the list
// for ever). Set it only while no Write runs.
using WriteObserver = void (*)();
void SetPerformanceLogWriteObserver(WriteObserver observer);

}  // namespace devedu::foundation

#endif  // DEVEDU_FOUNDATION_PERFORMANCE_LOG_H_
