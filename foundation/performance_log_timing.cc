// The performance log's timing record: the counter's frequency and value at
// the start, its value at the end, and the elapsed microseconds.
#include <cstdint>
#include <limits>

#include "devedu/tq_ut.h"
#include "foundation/performance_log.h"
#include "framework/base/signal_stack.h"
#include "framework/base/tick_count.h"

namespace devedu::foundation {
namespace {

constexpr LONGLONG kMicrosecondsPerSecond = 1000000;
constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();

// A span of ticks as a sign and a magnitude: the difference of two 64-bit
// counter values a caller filled in itself may need 65 bits, which no
// integer type every target has can hold (32-bit Windows has no __int128).
struct Span {
  bool negative;
  std::uint64_t magnitude;
};

Span Difference(LONGLONG start, LONGLONG end) {
  const auto from = static_cast<std::uint64_t>(start);
  const auto to = static_cast<std::uint64_t>(end);
  return end >= start ? Span{false, to - from} : Span{true, from - to};
}

// magnitude * 1000000 / frequency, truncated, for 0 < frequency < 1000000;
// kLargest when it does not fit.
std::uint64_t ScaledUp(std::uint64_t magnitude, std::uint64_t frequency) {
  const std::uint64_t whole = magnitude / frequency;
  const std::uint64_t part = magnitude % frequency * kMicrosecondsPerSecond / frequency;
  if (whole > (kLargest - part) / kMicrosecondsPerSecond) return kLargest;
  return whole * kMicrosecondsPerSecond + part;
}

// The signed value, held at the ends of LONGLONG's range.
LONGLONG Clamp(bool negative, std::uint64_t magnitude) {
  constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<LONGLONG>::max());
  if (!negative)
    return magnitude > kMax ? static_cast<LONGLONG>(kMax) : static_cast<LONGLONG>(magnitude);
  if (magnitude > kMax) return std::numeric_limits<LONGLONG>::min();
  return -static_cast<LONGLONG>(magnitude);
}

}  // namespace

LONGLONG ElapsedMicroseconds(LONGLONG start, LONGLONG end, LONGLONG frequency) {
  if (frequency <= 0) return 0;
  const Span ticks = Difference(start, end);
  const LONGLONG divisor = frequency / kMicrosecondsPerSecond;
  const std::uint64_t magnitude =
      divisor == 0 ? ScaledUp(ticks.magnitude, static_cast<std::uint64_t>(frequency))
                   : ticks.magnitude / static_cast<std::uint64_t>(divisor);
  return Clamp(ticks.negative, magnitude);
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
