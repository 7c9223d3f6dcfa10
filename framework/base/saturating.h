// Window coordinates computed in 64 bits and stopped at the ends of LONG:
// a position plus a size, or a move by an offset, near the ends of int
// keeps its far edge at the end instead of wrapping round to the other.
#ifndef DEVEDU_FRAMEWORK_BASE_SATURATING_H_
#define DEVEDU_FRAMEWORK_BASE_SATURATING_H_

#include <algorithm>
#include <cstdint>
#include <limits>

#include "devedu/types.h"

namespace devedu::framework {

constexpr LONG SaturatedLong(std::int64_t value) {
  return static_cast<LONG>(std::clamp<std::int64_t>(value, std::numeric_limits<LONG>::min(),
                                                    std::numeric_limits<LONG>::max()));
}

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_BASE_SATURATING_H_
