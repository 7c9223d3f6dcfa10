// Case mapping in place and tokenizing, as the secure run-time does them on
// multibyte and wide strings.
#include <wchar.h>
#include <cerrno>
#include <cstring>

#include "framework/base/ascii.h"
#include "text/multibyte_char.h"
#include "text/secure_runtime.h"

namespace devedu::text {
namespace {

// A buffer must hold its terminator within `size` units; one that does not
// is emptied, since its end cannot be trusted.
template <typename Unit>
int CheckTerminated(Unit* buffer, std::size_t size, std::size_t length) {
  if (length < size) return 0;
  buffer[0] = Unit{0};
  return EINVAL;
}

// Maps the single-byte characters of a multibyte buffer; double-byte
// characters pass whole.
template <typename Map>
int MapMultibyte(char* buffer, std::size_t size, Map map) {
  if (buffer == nullptr && size == 0) return 0;
  if (buffer == nullptr || size == 0) return EINVAL;
  std::size_t length = strnlen(buffer, size);
  if (int error = CheckTerminated(buffer, size, length)) return error;
  for (char* p = buffer; *p != '\0';) {
    std::size_t char_length = CharLengthAt(p);
    if (char_length == 1) *p = map(*p);
    p += char_length;
  }
  return 0;
}

// True when the character at `p` is one of the characters of `delimiters`.
bool IsDelimiterAt(const char* p, const char* delimiters) {
  std::size_t length = CharLengthAt(p);
  for (const char* d = delimiters; *d != '\0'; d += CharLengthAt(d)) {
    if (CharLengthAt(d) == length && std::memcmp(p, d, length) == 0) return true;
  }
  return false;
}

}  // namespace

int LowerMultibyte(char* buffer, std::size_t size) {
  return MapMultibyte(buffer, size, devedu::framework::ToLowerAscii<char>);
}

int UpperMultibyte(char* buffer, std::size_t size) {
  return MapMultibyte(buffer, size, devedu::framework::ToUpperAscii<char>);
}

int LowerWide(wchar_t* buffer, std::size_t size) {
  if (buffer == nullptr || size == 0) return EINVAL;
  std::size_t length = wcsnlen(buffer, size);
  if (int error = CheckTerminated(buffer, size, length)) return error;
  for (std::size_t i = 0; i < length; ++i) buffer[i] = devedu::framework::ToLowerAscii(buffer[i]);
  return 0;
}

char* NextToken(char* str, const char* delimiters, char** context, int& error) {
  error = 0;
  if (delimiters == nullptr || context == nullptr || (str == nullptr && *context == nullptr)) {
    error = EINVAL;
    return nullptr;
  }
  char* pos = str != nullptr ? str : *context;
  while (*pos != '\0' && IsDelimiterAt(pos, delimiters)) pos += CharLengthAt(pos);
  char* token = pos;
  while (*pos != '\0' && !IsDelimiterAt(pos, delimiters)) pos += CharLengthAt(pos);
  if (*pos != '\0') {
    // The delimiter, both bytes of a double-byte one, becomes terminators.
    std::size_t length = CharLengthAt(pos);
    std::memset(pos, 0, length);
    pos += length;
  }
  *context = pos;
  return *token != '\0' ? token : nullptr;
}

}  // namespace devedu::text
