// The performance log's timing record: the counter's frequency and value at
// the start, its value at the end, and the elapsed microseconds.
#include <limits>

#include "devedu/tq_ut.h"
#include "foundation/performance_log.h"
#include "framework/base/signal_stack.h"
#include "framework/base/tick_count.h"

namespace devedu::foundation {
namespace {

constexpr LONGLONG kMicrosecondsPerSecond = 1000000;

__extension__ typedef __int128 Int128;

LONGLONG Clamp(Int128 value) {
  constexpr LONGLONG kMax = std::numeric_limits<LONGLONG>::max();
  constexpr LONGLONG kMin = std::numeric_limits<LONGLONG>::min();
  return value > kMax ? kMax : (value < kMin ? kMin : static_cast<LONGLONG>(value));
}

}  // namespace

LONGLONG ElapsedMicroseconds(LONGLONG start, LONGLONG end, LONGLONG frequency) {
  if (frequency <= 0) return 0;
  // 128 bits: a record the caller filled itself must not overflow.
  const Int128 ticks = static_cast<Int128>(end) - start;
  const LONGLONG divisor = frequency / kMicrosecondsPerSecond;
  if (divisor == 0) return Clamp(ticks * kMicrosecondsPerSecond / frequency);
  return Clamp(ticks / divisor);
}

}  // namespace devedu::foundation

BOOL TQ_UT_PSM_Start(tagTQUTPSM* timing) {
  devedu::framework::EnsureSignalStack();
  if (timing == nullptr) return FALSE;
  devedu::framework::QueryPerformanceFrequency(&timing->llFrequency);
  return devedu::framework::QueryPerformanceCounter(&timing->llStart) ? TRUE : FALSE;
}

LONGLONG TQ_UT_PSM_End(tagTQUTPSM* timing) {
  devedu::framework::EnsureSignalStack();
  if (timing == nullptr) return 0;
  devedu::framework::QueryPerformanceCounter(&timing->llEnd);
  return devedu::foundation::ElapsedMicroseconds(timing->llStart, timing->llEnd,
                                                 timing->llFrequency);
}
