// The line rules of INI text: how a byte buffer splits into lines and what
// kind of line each one is. The document's parser gives the lines meaning.
//
// A line runs to the next CR or LF; CR LF is one break, any other CR or LF
// is a break by itself. A line's text ends at its first NUL. The first of
// ';', '#', '[' and '=' in the text decides its kind; a line with none of
// them, and a '[' line without a later ']', is skipped.
#ifndef DEVEDU_CONFIG_INI_LINES_H_
#define DEVEDU_CONFIG_INI_LINES_H_

#include <array>
#include <cstddef>
#include <string_view>

namespace devedu::config {

enum class ByteClass : unsigned char { kPlain, kMarker, kStop };

inline constexpr std::array<ByteClass, 256> kByteClasses = [] {
  std::array<ByteClass, 256> classes{};
  for (unsigned char ch : {';', '#', '[', '='}) classes[ch] = ByteClass::kMarker;
  for (unsigned char ch : {'\r', '\n', '\0'}) classes[ch] = ByteClass::kStop;
  return classes;
}();

inline ByteClass ClassOf(char ch) { return kByteClasses[static_cast<unsigned char>(ch)]; }

// Blanks and TABs around a value's text (CR and LF cannot occur in a line).
inline std::string_view TrimValue(std::string_view text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && (text[first] == ' ' || text[first] == '\t')) ++first;
  while (last > first && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
  return text.substr(first, last - first);
}

// Calls, for each line that counts, in order:
//   visitor.OnKey(name)             "[name]...", name between the first '['
//                                   and the last ']'
//   visitor.OnValue(name, value)    "name=value", value trimmed
//   visitor.OnComment(text)         ";text" or "#text"
template <typename Visitor>
void ScanIniLines(const char* text, size_t length, Visitor& visitor) {
  size_t pos = 0;
  while (pos < length) {
    const size_t start = pos;
    while (pos < length && ClassOf(text[pos]) == ByteClass::kPlain) ++pos;
    const size_t marker = pos;
    if (pos < length && ClassOf(text[pos]) == ByteClass::kMarker) {
      ++pos;
      while (pos < length && ClassOf(text[pos]) != ByteClass::kStop) ++pos;
    }
    const size_t end = pos;  // at a CR, an LF, a NUL or the end
    while (pos < length && text[pos] != '\r' && text[pos] != '\n') ++pos;
    if (pos < length)
      pos += (text[pos] == '\r' && pos + 1 < length && text[pos + 1] == '\n') ? 2 : 1;

    if (marker == end) continue;  // no marker in the text
    const std::string_view line(text + start, end - start);
    const size_t at = marker - start;
    switch (line[at]) {
      case '[': {
        size_t close = line.rfind(']');
        if (close != std::string_view::npos && close > at) {
          visitor.OnKey(line.substr(at + 1, close - at - 1));
        }
        break;
      }
      case '=':
        visitor.OnValue(line.substr(0, at), TrimValue(line.substr(at + 1)));
        break;
      default:
        visitor.OnComment(line.substr(at + 1));
        break;
    }
  }
}

}  // namespace devedu::config

#endif  // DEVEDU_CONFIG_INI_LINES_H_
