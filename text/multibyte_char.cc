/*
 * Measures the characters of terminated ANSI strings in bytes, counting a lead byte just before
 * the terminator as a one-byte character.
 */
#include "text/multibyte_char.h"

#include "framework/base/code_page.h"

namespace devedu::text {

std::size_t CharLengthAt(const char* p) {
  return (framework::IsLeadByte(static_cast<unsigned char>(p[0])) && p[1] != '\0') ? 2 : 1;
}

std::size_t WholeCharacterBytes(const char* text, std::size_t limit) {
  std::size_t pos = 0;
  while (pos < limit && text[pos] != '\0') {
    std::size_t length = CharLengthAt(text + pos);
    // A two-byte character that would cross the limit is left out whole: with limit 2 over "a" and
    // a two-byte character, the result is 1.
    if (length > limit - pos) break;
    pos += length;
  }
  return pos;
}

std::size_t BytesOfCharacters(const char* text, std::size_t count) {
  std::size_t pos = 0;
  for (std::size_t taken = 0; taken < count && text[pos] != '\0'; ++taken) {
    pos += CharLengthAt(text + pos);
  }
  return pos;
}

}  // namespace devedu::text
