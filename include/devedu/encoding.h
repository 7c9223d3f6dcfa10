// Text between UTF-8 and the ANSI code page of the library's 8-bit text
// (949 unless the host sets another, see host.h), for programs whose
// terminal, files or network speak UTF-8. Unlike a lossy conversion, these
// report the first character that has no form in the other encoding
// instead of putting '?' in its place. Safe from any thread.
#ifndef DEVEDU_ENCODING_H_
#define DEVEDU_ENCODING_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "devedu/export.h"

namespace devedu {

struct ConvertedText {
  // The whole text converted, when `complete`; otherwise empty.
  std::string text;
  bool complete = true;
  // When not complete: where the first character that could not be
  // converted starts in the source and how many bytes it takes, and its
  // Unicode code point (0 when the bytes are no character of the source
  // encoding at all).
  size_t failed_offset = 0;
  size_t failed_length = 0;
  char32_t failed_code_point = 0;
};

// UTF-8 to the ANSI code page. Fails at a byte sequence that is not UTF-8
// or at a character the code page cannot hold.
DEVEDU_API ConvertedText Utf8ToAnsiText(std::string_view utf8);

// The ANSI code page to UTF-8. Fails at a byte sequence that is no
// character of the code page.
DEVEDU_API ConvertedText AnsiToUtf8Text(std::string_view ansi);

}  // namespace devedu

#endif  // DEVEDU_ENCODING_H_
