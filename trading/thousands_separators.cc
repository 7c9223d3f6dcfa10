// PutCommaString and PutCommaStr: "," between groups of three digits of a
// number held as text, with the text before and after the number kept.
//
// A text reads as a prefix (the leading characters that cannot start a
// number), the number, and a suffix (the trailing characters that cannot
// start a number). Digits, blanks and signs start a number; bytes compare as
// unsigned, so double-byte characters always belong to a prefix or suffix.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "devedu/trading.h"

namespace {

// PutCommaStr works in buffers of this many characters, terminator included.
constexpr size_t kWorkingBufferSize = 1024;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSignOrBlank(char c) { return c == ' ' || c == '+' || c == '-'; }
bool IsNumberStart(char c) { return IsDigit(c) || IsSignOrBlank(c); }

// Where the prefix ends: the first number start, or the end.
size_t PrefixEnd(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && !IsNumberStart(text[i])) ++i;
  return i;
}

// Where the suffix of `text` begins: just after its last number start, or 0.
size_t SuffixBegin(std::string_view text) {
  size_t i = text.size();
  while (i > 0 && !IsNumberStart(text[i - 1])) --i;
  return i;
}

// Groups an integer part from the right: before each group of three digits
// that has a digit in front of it goes a ","; a blank or sign in front ends
// the number together with its last three characters; any other character
// stops the grouping and stays in front with everything before it.
std::string GroupThousands(std::string_view integer) {
  std::vector<std::string> groups;  // right to left
  size_t end = integer.size();
  while (end > 3) {
    char before = integer[end - 4];
    if (IsDigit(before)) {
      groups.push_back("," + std::string(integer.substr(end - 3, 3)));
      end -= 3;
    } else if (IsSignOrBlank(before)) {
      groups.emplace_back(integer.substr(end - 4, 4));
      end -= 4;
    } else {
      break;
    }
  }
  std::string result(integer.substr(0, end));
  for (auto group = groups.rbegin(); group != groups.rend(); ++group) result += *group;
  return result;
}

}  // namespace

void PutCommaString(CString* text) {
  if (!text) return;
  std::string_view s = text->view();
  if (s.find(',') != std::string_view::npos || s.size() < 4) return;
  size_t prefix_end = PrefixEnd(s);
  // The suffix is scanned over the whole text; without any number start it
  // covers the prefix too, and the number is empty.
  size_t suffix_begin = SuffixBegin(s);
  size_t number_end = suffix_begin > prefix_end ? suffix_begin : prefix_end;
  std::string_view number = s.substr(prefix_end, number_end - prefix_end);
  size_t dot = number.find('.');
  std::string_view integer = number.substr(0, dot);
  std::string_view decimal =
      dot == std::string_view::npos ? std::string_view() : number.substr(dot);
  if (integer.size() < 4) return;
  std::string result(s.substr(0, prefix_end));
  result += GroupThousands(integer);
  result += decimal;
  result += s.substr(number_end);
  *text = result;
}

void PutCommaStr(char** buffer) {
  char* chars = reinterpret_cast<char*>(buffer);
  if (!chars) return;
  size_t length = 0;
  while (length < kWorkingBufferSize && chars[length] != '\0') ++length;
  if (length >= kWorkingBufferSize) return;
  std::string_view s(chars, length);
  size_t prefix_end = PrefixEnd(s);
  size_t number_end = prefix_end + SuffixBegin(s.substr(prefix_end));
  std::string result(s.substr(0, prefix_end));
  result += GroupThousands(s.substr(prefix_end, number_end - prefix_end));
  result += s.substr(number_end);
  if (result.size() >= kWorkingBufferSize) return;
  std::memcpy(chars, result.c_str(), result.size() + 1);
}
