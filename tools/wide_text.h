// The tool's UTF-8 text and the UTF-16 of Windows' wide-character
// functions (wide_text_win32.cc). Windows names may hold a surrogate that
// has no partner; it passes as its own three-byte form (as WTF-8 does), so
// that such a name comes back to the same file.
#ifndef DEVEDU_TOOLS_WIDE_TEXT_H_
#define DEVEDU_TOOLS_WIDE_TEXT_H_

#include <string>
#include <string_view>

namespace devedu::tool {

std::wstring WideOf(std::string_view text);
std::string NarrowOf(std::wstring_view wide);

}  // namespace devedu::tool

#endif  // DEVEDU_TOOLS_WIDE_TEXT_H_
