// Colours to and from hexadecimal and decimal text.
#include <cstdint>

#include "devedu/text_conversions.h"
#include "text/integer_scanner.h"
#include "text/printf_argument.h"

namespace {

using devedu::text::ClampChannel;
using devedu::text::PrintfString;

// Value of a hex digit; any other character counts as 0.
std::uint32_t HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<std::uint32_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<std::uint32_t>(c - 'a' + 10);
  return 0;
}

}  // namespace

// Builds the value four bits per character, starting from the last character. The loop stops once
// 32 bits are filled, so "1FFFFFFFF" keeps only its low eight digits, and empty text gives 0.
int HexToInt(const CString& text) {
  std::uint32_t value = 0;
  unsigned shift = 0;
  for (int i = text.GetLength() - 1; i >= 0 && shift < 32; --i, shift += 4) {
    value |= HexDigitValue(text.GetAt(i)) << shift;
  }
  return static_cast<int>(value);
}

// The groups are taken from offsets 0 (two characters), 3 (two) and 5 (to the end). Blue is read
// from its last digits, so in "12 34 56" the piece " 56" gives 0x56.
void HexToDec(const CString& text, int& r, int& g, int& b) {
  r = HexToInt(text.Mid(0, 2));
  g = HexToInt(text.Mid(3, 2));
  b = HexToInt(text.Mid(5));
}

COLORREF HexToRGB(const CString& text) {
  // Any length other than six gives black, 0, instead of a partial colour.
  if (text.GetLength() != 6) return 0;
  return RGB(ClampChannel(HexToInt(text.Mid(0, 2))), ClampChannel(HexToInt(text.Mid(2, 2))),
             ClampChannel(HexToInt(text.Mid(4))));
}

CString RGBToHex(COLORREF color) {
  CString text;
  text.Format("%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
  return text;
}

void ColorREFToRGB(COLORREF color, int& r, int& g, int& b) {
  r = GetRValue(color);
  g = GetGValue(color);
  b = GetBValue(color);
}

CString RGBToString(COLORREF color, const char* sep) {
  // RGBToString adds a space after each separator; RGBToFullString adds none.
  sep = PrintfString(sep);
  CString text;
  text.Format("%i%s %i%s %i", GetRValue(color), sep, GetGValue(color), sep, GetBValue(color));
  return text;
}

CString RGBToFullString(COLORREF color, const char* sep) {
  sep = PrintfString(sep);
  CString text;
  text.Format("RGB(%i%s%i%s%i)", GetRValue(color), sep, GetGValue(color), sep, GetBValue(color));
  return text;
}

COLORREF StringToRGB(const char* text) {
  // Reads the next three numbers in order. In the tests, a number that is missing gives 0, and
  // numbers above 255 clamp to 255.
  devedu::text::IntegerScanner scanner(text);
  BYTE r = ClampChannel(scanner.Next());
  BYTE g = ClampChannel(scanner.Next());
  BYTE b = ClampChannel(scanner.Next());
  return RGB(r, g, b);
}
