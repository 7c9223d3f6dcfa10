// Text between the terminal (UTF-8) and the library (its ANSI code page,
// 949). Text typed on the command line converts strictly: a character code
// page 949 cannot hold is a failure naming it, never a silent '?'. Text
// read from files and shown on the terminal converts as far as it can: a
// byte that is no character of code page 949 shows as \xHH. File contents
// the tool carries (payloads, documents) do not pass here unless --utf8
// asks.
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

// The library's `ansi` as UTF-8 for reading on a terminal: each byte that
// starts no character of code page 949 shows as "\xhh" (two lower-case hex
// digits) and the conversion goes on after it. Never fails.
std::string ShowOnTerminal(std::string_view ansi);

// UTF-8 and UTF-16 for the library's wide-character functions. The text
// must be one the library's code page holds (see ToLibraryText): such text
// lies in the Basic Multilingual Plane, one UTF-16 unit per character.
std::u16string Utf16Of(std::string_view utf8);
std::string Utf8Of(std::u16string_view utf16);

}  // namespace devedu::tool

#endif  // DEVEDU_TOOLS_TERMINAL_TEXT_H_
