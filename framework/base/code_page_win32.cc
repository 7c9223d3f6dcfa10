#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "devedu/host.h"
#include "devedu/types.h"
#include "framework/base/code_page.h"

namespace devedu::framework {
namespace {

// One code page as the readers see it: its number and which bytes lead a
// double-byte character. A table never changes once published; switching
// the code page publishes another table, so a reader that loads the current
// pointer once gets one whole code page.
struct CodePage {
  unsigned number;
  std::array<bool, 256> lead_bytes;
};

// Code page 949 leads with 0x81-0xFE, the user-defined row 0xFE included.
constexpr std::array<bool, 256> LeadBytesOf949() {
  std::array<bool, 256> table{};
  for (int b = 0x81; b <= 0xFE; ++b) table[static_cast<size_t>(b)] = true;
  return table;
}

constexpr CodePage kCodePage949{949, LeadBytesOf949()};

// The published table, swapped with release and read with acquire. It is
// constant-initialised, so it is ready before any static constructor runs.
constinit std::atomic<const CodePage*> current_code_page{&kCodePage949};

const CodePage& CurrentCodePage() { return *current_code_page.load(std::memory_order_acquire); }

std::array<bool, 256> LeadBytesOf(unsigned code_page) {
  std::array<bool, 256> table{};
  for (int b = 0x80; b <= 0xFF; ++b)
    table[static_cast<size_t>(b)] = ::IsDBCSLeadByteEx(code_page, static_cast<BYTE>(b)) != 0;
  return table;
}

// The tables of the code pages switched to so far, by number. They are
// never freed: readers may hold a pointer to any of them at any time, and a
// process uses only a few code pages.
struct KnownCodePages {
  std::mutex mutex;
  std::map<unsigned, const CodePage*> tables;
};

KnownCodePages& Known() {
  static auto* known = new KnownCodePages;
  return *known;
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

bool IsLeadByte(unsigned char byte) { return CurrentCodePage().lead_bytes[byte]; }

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

namespace devedu {

// A code page is checked with the system and its table built on the first
// switch to it; later switches only publish that table again.
bool SetAnsiCodePage(unsigned code_page) {
  using framework::CodePage;
  auto& known = framework::Known();
  std::lock_guard lock(known.mutex);
  auto it = known.tables.find(code_page);
  if (it == known.tables.end()) {
    if (code_page > 0xFFFF || !::IsValidCodePage(code_page)) return false;
    const CodePage* table = code_page == 949
                                ? &framework::kCodePage949
                                : new CodePage{code_page, framework::LeadBytesOf(code_page)};
    it = known.tables.emplace(code_page, table).first;
  }
  framework::current_code_page.store(it->second, std::memory_order_release);
  return true;
}

unsigned GetAnsiCodePage() { return framework::CurrentCodePage().number; }

}  // namespace devedu
