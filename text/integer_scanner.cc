/*
 * Reads signed integers one by one from a text, skipping characters that cannot start a number,
 * and maps integers to colour channel bytes.
 */
#include "text/integer_scanner.h"

#include <cstdint>

namespace devedu::text {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int IntegerScanner::Next() {
  while (*pos_ != '\0' && *pos_ != '-' && !IsDigit(*pos_)) ++pos_;
  bool negative = *pos_ == '-';
  if (negative) ++pos_;
  std::uint32_t value = 0;
  for (; IsDigit(*pos_); ++pos_) value = value * 10u + static_cast<std::uint32_t>(*pos_ - '0');
  // Negating in unsigned arithmetic wraps instead of overflowing, so "-2147483648" comes back as
  // INT_MIN.
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

BYTE ClampChannel(int value) { return value < 255 ? static_cast<BYTE>(value & 0xFF) : 255; }

}  // namespace devedu::text
