// Walking terminated 8-bit strings character by character in the ANSI code
// page, without reading past the terminator.
#ifndef DEVEDU_TEXT_MULTIBYTE_CHAR_H_
#define DEVEDU_TEXT_MULTIBYTE_CHAR_H_

#include <cstddef>

namespace devedu::text {

// 2 for a lead byte followed by a byte other than the terminator, else 1.
std::size_t CharLengthAt(const char* p);

// Bytes of the whole characters of `text` that fit in `limit` bytes,
// stopping at the terminator.
std::size_t WholeCharacterBytes(const char* text, std::size_t limit);

// Bytes of the first `count` characters of `text`, stopping at the
// terminator.
std::size_t BytesOfCharacters(const char* text, std::size_t count);

}  // namespace devedu::text

#endif  // DEVEDU_TEXT_MULTIBYTE_CHAR_H_
