// Numbers to text and ANSI code-page text to wide text, bounded like the
// secure run-time.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>

#include "framework/base/code_page.h"
#include "text/multibyte_char.h"
#include "text/secure_runtime.h"

namespace devedu::text {
namespace {

template <typename Unit>
int WriteInteger(int value, Unit* buffer, std::size_t size, int radix) {
  if (buffer == nullptr || size == 0) return EINVAL;
  if (radix < 2 || radix > 36) {
    buffer[0] = Unit{0};
    return EINVAL;
  }
  // Only radix 10 is signed; other radixes write the 32-bit pattern.
  const bool negative = radix == 10 && value < 0;
  std::uint32_t rest = static_cast<std::uint32_t>(value);
  if (negative) rest = 0u - rest;
  char digits[32];
  std::size_t count = 0;
  do {
    std::uint32_t digit = rest % static_cast<std::uint32_t>(radix);
    digits[count++] = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
    rest /= static_cast<std::uint32_t>(radix);
  } while (rest != 0);
  const std::size_t length = count + (negative ? 1 : 0);
  if (length >= size) {
    buffer[0] = Unit{0};
    return ERANGE;
  }
  Unit* out = buffer;
  if (negative) *out++ = Unit{'-'};
  while (count > 0) *out++ = static_cast<Unit>(digits[--count]);
  *out = Unit{0};
  return 0;
}

}  // namespace

int IntegerToText(int value, char* buffer, std::size_t size, int radix) {
  return WriteInteger(value, buffer, size, radix);
}

int IntegerToText(int value, wchar_t* buffer, std::size_t size, int radix) {
  return WriteInteger(value, buffer, size, radix);
}

int MultibyteToWide(wchar_t* dst, std::size_t size, const char* src) {
  if (dst == nullptr && size == 0) return src != nullptr ? 0 : EINVAL;
  if (dst == nullptr || size == 0) return EINVAL;
  if (src == nullptr) {
    dst[0] = L'\0';
    return EINVAL;
  }
  // Reads no further than the characters that could fit.
  std::size_t bytes = 0;
  std::size_t characters = 0;
  for (; src[bytes] != '\0' && characters < size; ++characters) bytes += CharLengthAt(src + bytes);
  const std::string_view text(src, bytes);
  const std::u16string wide = framework::AnsiToUtf16(text);
  // The converter writes '?' for what the code page does not define; a '?'
  // more than the text holds marks such a sequence.
  if (std::count(wide.begin(), wide.end(), u'?') != std::count(text.begin(), text.end(), '?')) {
    dst[0] = L'\0';
    return EILSEQ;
  }
  if (wide.size() >= size) {
    dst[0] = L'\0';
    return ERANGE;
  }
  std::copy(wide.begin(), wide.end(), dst);
  dst[wide.size()] = L'\0';
  return 0;
}

}  // namespace devedu::text
