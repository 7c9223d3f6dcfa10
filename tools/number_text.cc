/*
 * Formats doubles for the tool's terminal and JSON output. ToChars wraps std::to_chars into a
 * fixed buffer, and ShortestNumber and FixedNumber build on it. Grouped puts the library's
 * thousands separators into a number's text, and the JSON helpers map non-finite values to null
 * and escape strings.
 */
#include "tools/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "devedu/trading.h"

namespace devedu::tool {
namespace {

template <typename... Format>
std::string ToChars(double value, Format... format) {
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, value, format...);
  return std::string(text, result.ptr);
}

}  // namespace

std::string ShortestNumber(double value) { return ToChars(value); }

std::string FixedNumber(double value, int decimals, size_t width) {
  std::string fixed = Grouped(ToChars(value, std::chars_format::fixed, decimals));
  // The width check applies to the grouped text. For example, 1234567.5 with 4 decimals gives
  // "1,234,567.5000", 14 characters; with width 12 that becomes "1.2346e+06".
  if (fixed.size() <= width) return fixed;
  return ToChars(value, std::chars_format::scientific, 4);
}

std::string Grouped(const std::string& text) {
  CString grouped(text);
  PutCommaString(&grouped);
  return grouped.str();
}

std::string JsonNumber(double value) {
  // NaN and the infinities have no JSON number form, so they print as null.
  return std::isfinite(value) ? ShortestNumber(value) : "null";
}

std::string JsonString(std::string_view text) {
  std::string json = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

}  // namespace devedu::tool
