// Round: to the nearest integer with halves upwards, and to a number of
// decimal places with a single-precision scale.
#include <climits>
#include <cmath>

#include "devedu/trading.h"

namespace {

// 10^digits in single precision by repeated squaring, every product rounded
// to float; 1 / 10^|digits| for negative digits. The scale is exact for 0 to
// 10 digits and carries float error otherwise (10^-2 is
// 0.009999999776482582), which the rounded value keeps.
float DecimalScale(int digits) {
  unsigned int bits =
      digits < 0 ? 0u - static_cast<unsigned int>(digits) : static_cast<unsigned int>(digits);
  float result = 1.0f;
  for (float base = 10.0f; bits != 0; bits >>= 1, base *= base) {
    if (bits & 1u) result *= base;
  }
  return digits < 0 ? 1.0f / result : result;
}

}  // namespace

int Round(double x) {
  if (std::isnan(x)) return 0;
  double lower = std::floor(x);
  // The integer above wins unless the one below is strictly nearer.
  double nearest = std::fabs((lower + 1) - x) > std::fabs(lower - x) ? lower : lower + 1;
  if (nearest >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (nearest <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(nearest);
}

double Round(double x, int digits) {
  double scale = DecimalScale(digits);
  return std::floor(x * scale + 0.5) / scale;
}
