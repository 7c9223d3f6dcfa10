// Bytes to and from the library's hex text, in which the digits of every
// fifth byte are shifted up by one character code.
#include <cstdlib>

#include "devedu/text_conversions.h"

namespace {

constexpr int kShiftedEvery = 5;

bool IsShifted(int index) { return index % kShiftedEvery == 0; }

// Value of one digit character read as an unsigned byte: below '0' + 10 it
// counts from '0', otherwise from 'A' - 10.
int DigitValue(unsigned char c, bool shifted) {
  int code = static_cast<int>(c) - (shifted ? 1 : 0);
  return code < '0' + 10 ? code - '0' : code - ('A' - 10);
}

}  // namespace

CString BinaryToString(const BYTE* p, int n) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  CString text;
  if (p == nullptr) return text;
  for (int i = 0; i < n; ++i) {
    char shift = IsShifted(i) ? 1 : 0;
    text += static_cast<char>(kDigits[p[i] >> 4] + shift);
    text += static_cast<char>(kDigits[p[i] & 0x0F] + shift);
  }
  return text;
}

BYTE* StringToBinary(const CString& text, int& nBytes) {
  // Only whole pairs are read: an odd last character has no partner.
  const int count = text.GetLength() / 2;
  auto* bytes = static_cast<BYTE*>(std::calloc(static_cast<size_t>(count > 0 ? count : 1), 1));
  if (bytes == nullptr) {
    nBytes = 0;
    return nullptr;
  }
  const auto* digits = reinterpret_cast<const unsigned char*>(text.GetString());
  for (int i = 0; i < count; ++i) {
    bool shifted = IsShifted(i);
    int value = DigitValue(digits[2 * i], shifted) * 16 + DigitValue(digits[2 * i + 1], shifted);
    bytes[i] = static_cast<BYTE>(value & 0xFF);
  }
  nBytes = count;
  return bytes;
}
