// The ANSI code page of 8-bit text: lead-byte tests and conversion to and
// from UTF-16, through the system's iconv. Thread-safe; the code page is
// process-wide and read on every call.
#ifndef DEVEDU_FRAMEWORK_BASE_CODE_PAGE_H_
#define DEVEDU_FRAMEWORK_BASE_CODE_PAGE_H_

#include <string>
#include <string_view>

namespace devedu::framework {

// True when `byte` starts a double-byte character in the current code page
// (0x81-0xFE for code page 949).
bool IsLeadByte(unsigned char byte);

// Length in bytes of the character starting at `pos`: 2 for a lead byte
// followed by another byte, else 1. A lead byte at the end counts 1.
inline int CharLength(std::string_view text, size_t pos) {
  return (IsLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size()) ? 2 : 1;
}

// The length of the longest start of `text` that fits in `limit` bytes and
// ends on a character boundary (a message cut to fit a buffer).
inline size_t WholeCharactersWithin(std::string_view text, size_t limit) {
  size_t end = 0;
  while (end < text.size()) {
    size_t next = end + static_cast<size_t>(CharLength(text, end));
    if (next > limit) break;
    end = next;
  }
  return end;
}

// Converts between the ANSI code page and UTF-16. A byte sequence that the
// code page does not define becomes U+003F ('?'); a UTF-16 unit that the code
// page cannot store becomes '?'. Never fails.
std::u16string AnsiToUtf16(std::string_view text);
std::string Utf16ToAnsi(std::u16string_view text);

// The same between the ANSI code page and UTF-8 (for the command-line tool).
std::string AnsiToUtf8(std::string_view text);
std::string Utf8ToAnsi(std::string_view text);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_BASE_CODE_PAGE_H_
