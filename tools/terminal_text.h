// Text between the terminal (UTF-8) and the library (its ANSI code page,
// 949): every Korean text a command takes or prints passes here. A character
// the other side cannot hold is a failure naming it, never a silent '?'.
#ifndef DEVEDU_TOOLS_TERMINAL_TEXT_H_
#define DEVEDU_TOOLS_TERMINAL_TEXT_H_

#include <string>
#include <string_view>

namespace devedu::tool {

// `utf8` in the library's code page; `what` names the text in a failure
// ("TEXT", "KEY").
std::string ToLibraryText(std::string_view utf8, const std::string& what);

// The library's `ansi` as UTF-8; `what` names where the text came from.
std::string ToTerminalText(std::string_view ansi, const std::string& what);

// True when `bytes` is text in the library's code page: no NUL and every
// byte sequence a character.
bool IsLibraryText(std::string_view bytes);
// True when `bytes` is UTF-8 text without NUL.
bool IsUtf8Text(std::string_view bytes);

// UTF-8 and UTF-16 for the library's wide-character functions. The text
// must be one the library's code page holds (see ToLibraryText): such text
// lies in the Basic Multilingual Plane, one UTF-16 unit per character.
std::u16string Utf16Of(std::string_view utf8);
std::string Utf8Of(std::u16string_view utf16);

}  // namespace devedu::tool

#endif  // DEVEDU_TOOLS_TERMINAL_TEXT_H_
