#include "framework/base/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "devedu/host.h"
#include "framework/base/code_page_table.h"

namespace devedu::framework {
namespace {

std::string IconvName(unsigned code_page) {
  switch (code_page) {
    case 65001:
      return "UTF-8";
    case 20127:
      return "ASCII";
    case 28591:
      return "ISO-8859-1";
    default:
      return "CP" + std::to_string(code_page);
  }
}

// A converter between two encodings, opened once per thread and code page.
class Converter {
 public:
  Converter(const std::string& to, const std::string& from)
      : handle_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (ok()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as it can; on an undefined or cut sequence it reports
  // how many input bytes it consumed before it.
  enum class Stop { kDone, kInvalid, kIncomplete };
  Stop Convert(const char*& in, size_t& in_left, std::string& out) {
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    std::array<char, 1024> chunk;
    while (in_left > 0) {
      char* out_ptr = chunk.data();
      size_t out_left = chunk.size();
      char* in_ptr = const_cast<char*>(in);
      size_t rc = iconv(handle_, &in_ptr, &in_left, &out_ptr, &out_left);
      in = in_ptr;
      out.append(chunk.data(), chunk.size() - out_left);
      if (rc != static_cast<size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      return errno == EINVAL ? Stop::kIncomplete : Stop::kInvalid;
    }
    return Stop::kDone;
  }

 private:
  iconv_t handle_;
};

// A byte leads a double-byte character when it alone is an incomplete
// sequence but followed by some byte makes a character.
std::array<bool, 256> LeadBytesOf(const std::string& name) {
  std::array<bool, 256> table{};
  Converter to_utf16("UTF-16LE", name);
  for (int b = 0x80; b <= 0xFF; ++b) {
    std::string out;
    char byte = static_cast<char>(b);
    const char* in = &byte;
    size_t left = 1;
    table[static_cast<size_t>(b)] = to_utf16.Convert(in, left, out) == Converter::Stop::kIncomplete;
  }
  return table;
}

// Per-thread converters, reopened when the code page changes. Every code
// page has one table for the life of the process, so its address names it.
struct ThreadConverters {
  const CodePage* code_page = nullptr;
  std::unique_ptr<Converter> ansi_to_utf16, utf16_to_ansi, ansi_to_utf8, utf8_to_ansi;
};

ThreadConverters& Converters() {
  thread_local ThreadConverters converters;
  const CodePage& code_page = CurrentCodePage();
  if (converters.code_page != &code_page) {
    std::string ansi = IconvName(code_page.number);
    converters.ansi_to_utf16 = std::make_unique<Converter>("UTF-16LE", ansi);
    converters.utf16_to_ansi = std::make_unique<Converter>(ansi, "UTF-16LE");
    converters.ansi_to_utf8 = std::make_unique<Converter>("UTF-8", ansi);
    converters.utf8_to_ansi = std::make_unique<Converter>(ansi, "UTF-8");
    converters.code_page = &code_page;
  }
  return converters;
}

// Runs `converter` over `text`, replacing each undefined unit of
// `unit_size` bytes with `replacement`.
std::string ConvertLossy(Converter& converter, std::string_view text, size_t unit_size,
                         std::string_view replacement, bool skip_whole_char) {
  std::string out;
  out.reserve(text.size() * 2);
  const char* in = text.data();
  size_t left = text.size();
  while (left > 0) {
    if (converter.Convert(in, left, out) == Converter::Stop::kDone) break;
    size_t skip = unit_size;
    if (skip_whole_char) skip = CharLength(std::string_view(in, left), 0);
    skip = std::min(skip, left);
    out.append(replacement);
    in += skip;
    left -= skip;
  }
  return out;
}

}  // namespace

bool SystemHasCodePage(unsigned code_page) {
  iconv_t probe = iconv_open("UTF-16LE", IconvName(code_page).c_str());
  if (probe == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(probe);
  return true;
}

std::array<bool, 256> SystemLeadBytes(unsigned code_page) {
  return LeadBytesOf(IconvName(code_page));
}

std::u16string AnsiToUtf16(std::string_view text) {
  static constexpr char kQuestion[] = {'?', '\0'};
  std::string bytes =
      ConvertLossy(*Converters().ansi_to_utf16, text, 1, std::string_view(kQuestion, 2), true);
  std::u16string out(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                   (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  return out;
}

std::string Utf16ToAnsi(std::u16string_view text) {
  std::string bytes(text.size() * 2, '\0');
  for (size_t i = 0; i < text.size(); ++i) {
    bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
  }
  return ConvertLossy(*Converters().utf16_to_ansi, bytes, 2, "?", false);
}

std::string AnsiToUtf8(std::string_view text) {
  return ConvertLossy(*Converters().ansi_to_utf8, text, 1, "?", true);
}

std::string Utf8ToAnsi(std::string_view text) {
  return ConvertLossy(*Converters().utf8_to_ansi, text, 1, "?", false);
}

}  // namespace devedu::framework
