/*
 * Converts between the tool's UTF-8 strings and Windows wide strings, one code point at a time.
 * WideOf decodes each UTF-8 sequence with NextCodePoint and re-encodes it with AppendUtf16.
 * NarrowOf joins a high and low surrogate pair into one code point and sends every other unit
 * straight to AppendUtf8. A lone surrogate is encoded as three UTF-8 bytes; NextCodePoint accepts
 * that form, so the round trip keeps it.
 */
#include "tools/wide_text.h"

namespace devedu::tool {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Uses the shortest UTF-8 form: 1 byte below 0x80, 2 below 0x800, 3 below 0x10000, else 4.
// Surrogate values 0xD800 to 0xDFFF take the three-byte branch.
void AppendUtf8(std::string& text, char32_t code_point) {
  if (code_point < 0x80) {
    text += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    text += static_cast<char>(0xC0 | (code_point >> 6));
    text += static_cast<char>(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    text += static_cast<char>(0xE0 | (code_point >> 12));
    text += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (code_point >> 18));
    text += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

// Code points from 0x10000 become a pair. For example, 0x1F600 minus 0x10000 is 0xF600; 0xF600 >>
// 10 is 0x3D, giving 0xD83D, and 0xF600 & 0x3FF is 0x200, giving 0xDE00.
void AppendUtf16(std::wstring& wide, char32_t code_point) {
  if (code_point < 0x10000) {
    wide += static_cast<wchar_t>(code_point);
    return;
  }
  code_point -= 0x10000;
  wide += static_cast<wchar_t>(0xD800 | (code_point >> 10));
  wide += static_cast<wchar_t>(0xDC00 | (code_point & 0x3FF));
}

// The code point that starts at text[*pos], moving *pos past it; a byte
// that starts none gives U+FFFD and moves one byte.
char32_t NextCodePoint(std::string_view text, size_t* pos) {
  const auto lead = static_cast<unsigned char>(text[*pos]);
  // Length 0 rejects continuation bytes (0x80 to 0xBF), the overlong leads 0xC0 and 0xC1, and
  // leads from 0xF5, which could only start values above 0x10FFFF.
  const size_t length = lead < 0x80   ? 1
                        : lead < 0xC2 ? 0
                        : lead < 0xE0 ? 2
                        : lead < 0xF0 ? 3
                        : lead < 0xF5 ? 4
                                      : 0;
  // A truncated or invalid sequence moves on by only one byte. Each stray continuation byte after
  // it then gives its own U+FFFD.
  if (length == 0 || *pos + length > text.size()) {
    ++*pos;
    return kReplacement;
  }
  // Keeps the payload bits of the lead byte: 0x7F >> 2 is 0x1F, >> 3 is 0x0F, >> 4 is 0x07.
  char32_t code_point = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[*pos + i]);
    if ((next & 0xC0) != 0x80) {
      ++*pos;
      return kReplacement;
    }
    code_point = (code_point << 6) | (next & 0x3F);
  }
  // These are the smallest values each length may encode, so overlong forms are rejected. For
  // example, E0 80 80 decodes to 0, which is below 0x800. Surrogates are not rejected, which lets
  // lone ones pass through.
  const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code_point < least[length] || code_point > 0x10FFFF) {
    ++*pos;
    return kReplacement;
  }
  *pos += length;
  return code_point;
}

}  // namespace

std::wstring WideOf(std::string_view text) {
  std::wstring wide;
  // One UTF-8 byte never yields more than one UTF-16 unit, and four bytes yield at most two, so
  // this reserve is never too small.
  wide.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) AppendUtf16(wide, NextCodePoint(text, &pos));
  return wide;
}

std::string NarrowOf(std::wstring_view wide) {
  std::string text;
  text.reserve(wide.size());
  for (size_t i = 0; i < wide.size(); ++i) {
    // The char16_t cast limits each unit to 0 to 0xFFFF before the surrogate tests run.
    char32_t unit = static_cast<char16_t>(wide[i]);
    if (IsHighSurrogate(unit) && i + 1 < wide.size() &&
        IsLowSurrogate(static_cast<char16_t>(wide[i + 1]))) {
      // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200, which is 0x1F600. The ++i
      // consumes the low unit so it is not emitted again.
      unit = 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char16_t>(wide[++i]) - 0xDC00);
    }
    AppendUtf8(text, unit);
  }
  return text;
}

}  // namespace devedu::tool
