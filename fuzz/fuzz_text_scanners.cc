// The StringTo* scanners, the hex readers and the list split on any text.
#include <algorithm>
#include <cstdint>
#include <string>

#include "devedu/text_conversions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte picks the separator length; the rest is the text.
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t sep_length = size > 0 ? data[0] % 4 : 0;
  const std::string sep = input.substr(size > 0 ? 1 : 0, sep_length);
  const std::string text = input.substr(std::min(size, 1 + sep_length));

  StringToRGB(text.c_str());
  StringToPoint(text.c_str());
  StringToSize(text.c_str());
  const CRect rect = StringToRect(text.c_str());
  if (StringToRect(RectToString(rect, ",")) != rect) __builtin_trap();

  const CString ctext(text);
  HexToInt(ctext);
  HexToRGB(ctext);
  int r = 0, g = 0, b = 0;
  HexToDec(ctext, r, g, b);

  CStringArray parts;
  const int count = StringToArray(ctext, parts, sep.c_str());
  if (count != parts.GetSize()) __builtin_trap();
  ArrayToString(parts, sep.c_str());

  CString replaced(ctext);
  ReplaceNoCase(replaced, sep.c_str(), "<>");
  FindNoCase(ctext, sep.c_str(), 0);
  ReverseFindNoCase(ctext, sep.c_str(), static_cast<int>(size % 7) - 1);
  return 0;
}
