/*
 * Finds an integer in INI-style text. ReadProfileInt gets the file's whole text from
 * ReadProfileText. FindValue scans that text line by line for the first key under a matching
 * section, and ParsePlainInteger turns the value into an int. A missing file, section or key gives
 * the caller's default; a value that is present but does not parse gives 0.
 */
#include "framework/files/profile.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "framework/base/ascii.h"

namespace devedu::framework {
namespace {

// Returns empty when the text is all blanks; otherwise returns the span from the first to the last
// non-blank, so "  5\r" gives "5".
std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// from_chars accepts a leading '-' but not '+', hence the strip. "5x" stops short of the text's
// end and "99999999999" reports result_out_of_range; both give 0.
int ParsePlainInteger(std::string_view text) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  bool whole = error == std::errc() && end == text.data() + text.size() && !text.empty();
  return whole ? value : 0;
}

std::optional<std::string> FindValue(std::string_view text, std::string_view section,
                                     std::string_view key) {
  bool in_section = false;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = TrimBlanks(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      size_t close = line.find(']');
      std::string_view name =
          line.substr(1, close == std::string_view::npos ? line.npos : close - 1);
      in_section = EqualsIgnoringAsciiCase(TrimBlanks(name), section);
      continue;
    }
    size_t equals = line.find('=');
    if (in_section && equals != std::string_view::npos &&
        EqualsIgnoringAsciiCase(TrimBlanks(line.substr(0, equals)), key)) {
      return std::string(line.substr(equals + 1));
    }
  }
  return std::nullopt;
}

}  // namespace

int ReadProfileInt(const std::string& section, const std::string& key, int default_value,
                   const std::string& path) {
  std::optional<std::string> text = ReadProfileText(path);
  if (!text) return default_value;
  std::optional<std::string> value = FindValue(*text, section, key);
  return value ? ParsePlainInteger(*value) : default_value;
}

}  // namespace devedu::framework
