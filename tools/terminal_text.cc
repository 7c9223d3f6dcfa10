/*
 * Converts text between UTF-8 and the library's ANSI code page through Utf8ToAnsiText and
 * AnsiToUtf8Text. A failed conversion becomes a Failure that names the text, the offending bytes
 * in hex and their offset. ToLibraryText and ToTerminalText refuse any failure, while
 * ShowOnTerminal escapes each bad byte and keeps going. Utf16Of and Utf8Of map UTF-8 and UTF-16 by
 * hand, for sequences of one, two and three bytes only.
 */
#include "tools/terminal_text.h"

#include <cstdio>

#include "devedu/encoding.h"
#include "devedu/host.h"
#include "tools/command.h"

namespace devedu::tool {
namespace {

std::string CodePageName() { return "code page " + std::to_string(devedu::GetAnsiCodePage()); }

// Writes bytes as space-separated hex, so bytes 0xc3 and 0x28 give "0xc3 0x28"; there is no space
// before the first.
std::string HexBytes(std::string_view bytes) {
  std::string text;
  char hex[8];
  for (unsigned char byte : bytes) {
    std::snprintf(hex, sizeof hex, "%s0x%02x", text.empty() ? "" : " ", byte);
    text += hex;
  }
  return text;
}

std::string CodePointName(char32_t code_point) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code_point));
  return text;
}

}  // namespace

std::string ToLibraryText(std::string_view utf8, const std::string& what) {
  ConvertedText converted = Utf8ToAnsiText(utf8);
  if (converted.complete) return converted.text;
  std::string_view bad = utf8.substr(converted.failed_offset, converted.failed_length);
  // A failed code point of 0 means the bytes themselves are not UTF-8; any other value is a
  // character the code page lacks, shown both as itself and as U+XXXX.
  if (converted.failed_code_point == 0)
    throw Failure(what + " is not UTF-8 text: byte " + HexBytes(bad) + " at offset " +
                  std::to_string(converted.failed_offset));
  throw Failure(what + ": " + CodePageName() + " has no character '" + std::string(bad) + "' (" +
                CodePointName(converted.failed_code_point) + ")");
}

std::string ToTerminalText(std::string_view ansi, const std::string& what) {
  ConvertedText converted = AnsiToUtf8Text(ansi);
  if (converted.complete) return converted.text;
  throw Failure(what + " is not " + CodePageName() + " text: bytes " +
                HexBytes(ansi.substr(converted.failed_offset, converted.failed_length)) +
                " at offset " + std::to_string(converted.failed_offset));
}

std::string ShowOnTerminal(std::string_view ansi) {
  std::string shown;
  while (!ansi.empty()) {
    ConvertedText converted = AnsiToUtf8Text(ansi);
    if (converted.complete) return shown + converted.text;
    // The text before the failed byte converts on its own.
    shown += AnsiToUtf8Text(ansi.substr(0, converted.failed_offset)).text;
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02x",
                  static_cast<unsigned char>(ansi[converted.failed_offset]));
    shown += escaped;
    // Only the one bad byte is skipped beyond the converted prefix, so each pass makes progress
    // and the loop ends. With a failure at offset 2, the first two bytes are converted, the byte
    // at 2 becomes \xHH and the next pass starts at offset 3.
    ansi.remove_prefix(converted.failed_offset + 1);
  }
  return shown;
}

std::u16string Utf16Of(std::string_view utf8) {
  std::u16string wide;
  for (size_t pos = 0; pos < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    // The lead byte alone sets the length: below 0x80 one byte, below 0xE0 two, else three. A lead
    // of 0xEA keeps its low four bits and takes six bits from each of two continuation bytes.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    char32_t unit = length == 1 ? lead : lead & (length == 2 ? 0x1F : 0x0F);
    for (size_t i = 1; i < length && pos + i < utf8.size(); ++i)
      unit = (unit << 6) | (static_cast<unsigned char>(utf8[pos + i]) & 0x3F);
    wide += static_cast<char16_t>(unit);
    pos += length;
  }
  return wide;
}

std::string Utf8Of(std::u16string_view utf16) {
  std::string utf8;
  for (char16_t unit : utf16) {
    if (unit < 0x80) {
      utf8 += static_cast<char>(unit);
    } else if (unit < 0x800) {
      utf8 += static_cast<char>(0xC0 | (unit >> 6));
      utf8 += static_cast<char>(0x80 | (unit & 0x3F));
    } else {
      utf8 += static_cast<char>(0xE0 | (unit >> 12));
      utf8 += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
      utf8 += static_cast<char>(0x80 | (unit & 0x3F));
    }
  }
  return utf8;
}

}  // namespace devedu::tool
