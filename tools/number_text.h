// Numbers as the tool prints them: the shortest text that reads back as the
// same double, for the terminal and for JSON.
#ifndef DEVEDU_TOOLS_NUMBER_TEXT_H_
#define DEVEDU_TOOLS_NUMBER_TEXT_H_

#include <string>
#include <string_view>

namespace devedu::tool {

// std::to_chars: 2.57, 0.3, 1e+300.
std::string ShortestNumber(double value);

// `value` with `decimals` places (fixed), or in scientific notation when
// that would be wider than `width` characters.
std::string FixedNumber(double value, int decimals, size_t width);

// The library's thousands separators in the number `text`.
std::string Grouped(const std::string& text);

// A JSON number (null when not finite) and a JSON string.
std::string JsonNumber(double value);
std::string JsonString(std::string_view text);

}  // namespace devedu::tool

#endif  // DEVEDU_TOOLS_NUMBER_TEXT_H_
