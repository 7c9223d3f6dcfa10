// Exact conversion between UTF-8 and the ANSI code page. The framework's
// conversion puts '?' where a character has no form; a result with more
// '?' than its source therefore lost something, and only then is the
// source walked character by character to find what.
#include "devedu/encoding.h"

#include <algorithm>

#include "framework/base/code_page.h"

namespace devedu {
namespace {

struct Utf8Char {
  size_t length;        // 1 for a byte that starts no character
  char32_t code_point;  // 0 when the bytes are not UTF-8
};

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The character at `pos`, checked as the system's converter checks it: no
// overlong forms, no surrogates, nothing above U+10FFFF.
Utf8Char DecodeUtf8(std::string_view text, size_t pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {1, lead};
  size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  if (length == 0 || pos + length > text.size()) return {1, 0};
  char32_t code_point = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if (!IsContinuation(byte(i))) return {1, 0};
    code_point = (code_point << 6) | (byte(i) & 0x3F);
  }
  const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  bool valid = code_point >= smallest[length] && code_point <= 0x10FFFF &&
               !(code_point >= 0xD800 && code_point <= 0xDFFF);
  return valid ? Utf8Char{length, code_point} : Utf8Char{1, 0};
}

bool LostCharacters(std::string_view source, const std::string& result) {
  return std::count(result.begin(), result.end(), '?') >
         std::count(source.begin(), source.end(), '?');
}

ConvertedText Failed(size_t offset, size_t length, char32_t code_point) {
  ConvertedText failed;
  failed.complete = false;
  failed.failed_offset = offset;
  failed.failed_length = length;
  failed.failed_code_point = code_point;
  return failed;
}

}  // namespace

ConvertedText Utf8ToAnsiText(std::string_view utf8) {
  ConvertedText converted{framework::Utf8ToAnsi(utf8)};
  if (!LostCharacters(utf8, converted.text)) return converted;
  for (size_t pos = 0; pos < utf8.size();) {
    Utf8Char c = DecodeUtf8(utf8, pos);
    if (c.code_point == 0 && utf8[pos] != '\0') return Failed(pos, 1, 0);
    std::string_view one = utf8.substr(pos, c.length);
    if (one != "?" && framework::Utf8ToAnsi(one).find('?') != std::string::npos)
      return Failed(pos, c.length, c.code_point);
    pos += c.length;
  }
  return converted;
}

ConvertedText AnsiToUtf8Text(std::string_view ansi) {
  ConvertedText converted{framework::AnsiToUtf8(ansi)};
  if (!LostCharacters(ansi, converted.text)) return converted;
  for (size_t pos = 0; pos < ansi.size();) {
    size_t length = static_cast<size_t>(framework::CharLength(ansi, pos));
    std::string_view one = ansi.substr(pos, length);
    if (one != "?" && framework::AnsiToUtf8(one) == "?") return Failed(pos, length, 0);
    pos += length;
  }
  return converted;
}

}  // namespace devedu
