// Trimming, case and comparison helpers on standard strings.
#include <string_view>

#include "devedu/text_conversions.h"
#include "framework/base/ascii.h"
#include "framework/base/code_page.h"

namespace {

constexpr std::string_view kWhitespace = " \t\n\v\f\r";

// Applies `map` to every single-byte character; double-byte characters of
// the ANSI code page pass whole, so a trail byte in the range of ASCII
// letters keeps its value.
template <typename Map>
std::string MapSingleBytes(const std::string& text, Map map) {
  std::string mapped(text);
  for (size_t pos = 0; pos < mapped.size();) {
    int length = devedu::framework::CharLength(mapped, pos);
    if (length == 1) mapped[pos] = map(mapped[pos]);
    pos += static_cast<size_t>(length);
  }
  return mapped;
}

}  // namespace

std::string TrimLeft(const std::string& text) {
  size_t first = text.find_first_not_of(kWhitespace);
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string TrimRight(const std::string& text) {
  size_t last = text.find_last_not_of(kWhitespace);
  return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

std::string Trim(const std::string& text) { return TrimLeft(TrimRight(text)); }

std::string MakeLower(const std::string& text) {
  return MapSingleBytes(text, devedu::framework::ToLowerAscii<char>);
}

std::string MakeUpper(const std::string& text) {
  return MapSingleBytes(text, devedu::framework::ToUpperAscii<char>);
}

bool Compare(const std::string& a, const std::string& b) { return a == b; }

bool CompareNoCase(const std::string& a, const std::string& b) {
  return MakeLower(a) == MakeLower(b);
}
