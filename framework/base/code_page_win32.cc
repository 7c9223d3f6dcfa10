#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "devedu/host.h"
#include "devedu/types.h"
#include "framework/base/code_page.h"
#include "framework/base/code_page_table.h"

namespace devedu::framework {
namespace {

std::array<bool, 256> LeadBytesOf(unsigned code_page) {
  std::array<bool, 256> table{};
  for (int b = 0x80; b <= 0xFF; ++b)
    table[static_cast<size_t>(b)] = ::IsDBCSLeadByteEx(code_page, static_cast<BYTE>(b)) != 0;
  return table;
}

// The system fills the holes of a code page with stand-ins where the
// library's rule is '?': C1 controls for undefined single bytes and
// private-use characters for undefined or user-defined double bytes. Only
// ISO 8859-1 defines the C1 controls as its own.
bool IsStandIn(char16_t unit, unsigned code_page) {
  if (unit >= 0xE000 && unit <= 0xF8FF) return true;
  return unit >= 0x80 && unit <= 0x9F && code_page != 28591;
}

// Stores the UTF-16 unit of the one character in `bytes`; false when the
// code page does not define it (no character, a stand-in, or one that does
// not convert back to the same bytes).
bool DecodeCharacter(unsigned code_page, std::string_view bytes, char16_t& unit) {
  wchar_t wide[2];
  const int length = static_cast<int>(bytes.size());
  if (::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), length, wide, 2) != 1)
    return false;
  unit = static_cast<char16_t>(wide[0]);
  if (IsStandIn(unit, code_page)) return false;
  char back[2];
  BOOL used_default = FALSE;
  const int back_length = ::WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, wide, 1, back, 2,
                                                nullptr, &used_default);
  return !used_default &&
         std::string_view(back, static_cast<size_t>(std::max(back_length, 0))) == bytes;
}

// UTF-8 has characters of up to four bytes, which the lead-byte walk below
// cannot follow; the system converts it whole, undefined bytes giving '?'.
std::u16string Utf8ToUtf16(std::string_view text) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  std::u16string out(
      static_cast<size_t>(::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0)),
      u'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, reinterpret_cast<wchar_t*>(out.data()),
                        static_cast<int>(out.size()));
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  if (text.empty()) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int length = static_cast<int>(text.size());
  std::string out(static_cast<size_t>(::WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0,
                                                            nullptr, nullptr)),
                  '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide, length, out.data(), static_cast<int>(out.size()), nullptr,
                        nullptr);
  return out;
}

// Encodes one UTF-16 unit, '?' when the code page cannot store it.
void EncodeUnit(unsigned code_page, char16_t unit, std::string& out) {
  if (unit < 0x80) {
    out += static_cast<char>(unit);
    return;
  }
  const wchar_t wide = static_cast<wchar_t>(unit);
  char bytes[2];
  BOOL used_default = FALSE;
  const int length = ::WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes, 2,
                                           nullptr, &used_default);
  char16_t decoded = 0;
  const std::string_view encoded(bytes, static_cast<size_t>(std::max(length, 0)));
  if (length > 0 && !used_default && DecodeCharacter(code_page, encoded, decoded) &&
      decoded == unit) {
    out += encoded;
  } else {
    out += '?';
  }
}

}  // namespace

bool SystemHasCodePage(unsigned code_page) {
  return code_page <= 0xFFFF && ::IsValidCodePage(code_page);
}

std::array<bool, 256> SystemLeadBytes(unsigned code_page) { return LeadBytesOf(code_page); }

std::u16string AnsiToUtf16(std::string_view text) {
  const CodePage& code_page = CurrentCodePage();
  if (code_page.number == CP_UTF8) return Utf8ToUtf16(text);
  std::u16string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const auto byte = static_cast<unsigned char>(text[pos]);
    const bool lead = code_page.lead_bytes[byte];
    // A lead byte at the end is a character cut off, which is undefined.
    const size_t length = lead ? 2 : 1;
    char16_t unit = byte;
    if (byte >= 0x80 && (pos + length > text.size() ||
                         !DecodeCharacter(code_page.number, text.substr(pos, length), unit))) {
      unit = u'?';
    }
    out += unit;
    pos += std::min(length, text.size() - pos);
  }
  return out;
}

std::string Utf16ToAnsi(std::u16string_view text) {
  const unsigned code_page = CurrentCodePage().number;
  if (code_page == CP_UTF8) return Utf16ToUtf8(text);
  std::string out;
  out.reserve(text.size() * 2);
  for (char16_t unit : text) EncodeUnit(code_page, unit, out);
  return out;
}

std::string AnsiToUtf8(std::string_view text) { return Utf16ToUtf8(AnsiToUtf16(text)); }

std::string Utf8ToAnsi(std::string_view text) { return Utf16ToAnsi(Utf8ToUtf16(text)); }

}  // namespace devedu::framework
