/*
 * Parses integer and floating-point text the way atoi and atof do, but an integer out of range
 * saturates instead of wrapping, and "d" is accepted as an exponent letter. Each small helper
 * moves a pointer past one kind of character and returns where it stopped.
 */
#include "config/number_text.h"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace devedu::config {
namespace {

bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

const char* SkipBlanks(const char* text) {
  while (std::isspace(static_cast<unsigned char>(*text)) != 0) ++text;
  return text;
}

const char* SkipSign(const char* text) { return (*text == '+' || *text == '-') ? text + 1 : text; }

const char* SkipDigits(const char* text) {
  while (IsDigit(*text)) ++text;
  return text;
}

}  // namespace

int IntegerFromText(const char* text) {
  text = SkipBlanks(text);
  const bool negative = *text == '-';
  text = SkipSign(text);
  // Accumulated as a negative number, whose range reaches INT_MIN.
  long long value = 0;
  for (; IsDigit(*text); ++text) {
    value = value * 10 - (*text - '0');
    // Checked after every digit, so value never falls below INT_MIN*10-9 and the long long cannot
    // overflow.
    if (value < INT_MIN) return negative ? INT_MIN : INT_MAX;
  }
  if (negative) return static_cast<int>(value);
  // Without a minus sign, INT_MIN means the number was one too large: "2147483648" returns
  // INT_MAX.
  return value == INT_MIN ? INT_MAX : static_cast<int>(-value);
}

double FloatFromText(const char* text) {
  const char* start = SkipBlanks(text);
  const char* digits = SkipSign(start);
  const char* end = SkipDigits(digits);
  bool any_digit = end != digits;
  if (*end == '.') {
    const char* fraction = end + 1;
    end = SkipDigits(fraction);
    any_digit = any_digit || end != fraction;
  }
  // Text with no digit, such as "-." or "e5", returns 0 before strtod sees it.
  if (!any_digit) return 0.0;
  if (*end == 'e' || *end == 'E' || *end == 'd' || *end == 'D') {
    const char* exponent = SkipSign(end + 1);
    // An exponent letter with no digit after it is left out of the number, so "1e+" reads as 1.
    if (IsDigit(*exponent)) end = SkipDigits(exponent);
  }
  // Only the decimal number found is converted; a Fortran-style exponent
  // letter becomes the one strtod knows.
  std::string number(start, end);
  for (char& ch : number) {
    if (ch == 'd' || ch == 'D') ch = 'e';
  }
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace devedu::config
