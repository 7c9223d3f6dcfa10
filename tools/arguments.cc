// The words of a command line: options taken out by name before "--", the
// rest as positionals, and numbers read strictly.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "tools/command.h"

namespace devedu::tool {

// options_end_ marks where options stop: the index of the first "--", or the word count if there
// is none. Only that "--" is removed, so a later "--" stays as a word. For example, {"-v", "--",
// "-x"} gives words {"-v", "-x"} with options_end_ 1.
Arguments::Arguments(std::vector<std::string> words) : words_(std::move(words)) {
  auto end = std::find(words_.begin(), words_.end(), "--");
  options_end_ = static_cast<size_t>(end - words_.begin());
  if (end != words_.end()) words_.erase(end);
}

// A lone "-" (standard input or output) or a negative number is a value.
bool Arguments::LooksLikeOption(const std::string& word) {
  // For example, "-5" and "-.5" are values, while "-x" is an option.
  return word.size() > 1 && word[0] == '-' &&
         !(std::isdigit(static_cast<unsigned char>(word[1])) || word[1] == '.');
}

bool Arguments::TakeFlag(const std::string& name) {
  auto options_end = words_.begin() + static_cast<std::ptrdiff_t>(options_end_);
  // Only the words before options_end_ are searched, and only the first match is removed. A
  // repeated flag stays and is refused later by Positionals.
  auto it = std::find(words_.begin(), options_end, name);
  if (it == options_end) return false;
  words_.erase(it);
  --options_end_;
  return true;
}

std::optional<std::string> Arguments::TakeOption(const std::string& name) {
  for (size_t i = 0; i < options_end_; ++i) {
    const std::string& word = words_[i];
    // A prefix test for "name=value". The value may be empty: "--out=" gives "".
    if (word.rfind(name + "=", 0) == 0) {
      std::string value = word.substr(name.size() + 1);
      words_.erase(words_.begin() + static_cast<std::ptrdiff_t>(i));
      --options_end_;
      return value;
    }
    if (word == name) {
      // The value may come after "--" ("--default -- -x" is not meant).
      if (i + 1 >= options_end_) throw UsageError(name + " needs a value");
      std::string value = words_[i + 1];
      auto at = words_.begin() + static_cast<std::ptrdiff_t>(i);
      // Removes both the name and its value, which moves the options boundary back by two.
      words_.erase(at, at + 2);
      options_end_ -= 2;
      return value;
    }
  }
  return std::nullopt;
}

std::optional<std::string> Arguments::TakeWord() {
  for (size_t i = 0; i < words_.size(); ++i) {
    // Option-like words are skipped only before the options boundary. Words after "--" are taken
    // whatever they look like.
    if (i < options_end_ && LooksLikeOption(words_[i])) continue;
    std::string word = words_[i];
    words_.erase(words_.begin() + static_cast<std::ptrdiff_t>(i));
    if (i < options_end_) --options_end_;
    return word;
  }
  return std::nullopt;
}

std::vector<std::string> Arguments::Positionals(size_t min, size_t max) const {
  for (size_t i = 0; i < options_end_; ++i) {
    // Any option-like word still left was not taken by TakeFlag or TakeOption, so this must run
    // after them. The min and max bounds count every remaining word.
    if (LooksLikeOption(words_[i])) throw UsageError("unknown option " + words_[i]);
  }
  if (words_.size() < min) throw UsageError("missing arguments");
  if (words_.size() > max) throw UsageError("too many arguments");
  return words_;
}

// Decimal only: std::from_chars takes neither hexadecimal nor blanks, and
// infinities, not-a-number and values beyond a double are refused here.
double ParseDouble(const std::string& text, const char* what) {
  std::string_view digits = text;
  // std::from_chars refuses a leading '+', so one is stripped. "+-1" and a lone "+" are kept as
  // they are, and both then fail.
  if (digits.size() > 1 && digits[0] == '+' && digits[1] != '-') digits.remove_prefix(1);
  double value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  const std::string named = std::string(what) + ": " + text;
  if (error == std::errc::result_out_of_range)
    throw UsageError("out of the range of a number for " + named);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
    throw UsageError("not a number for " + named);
  if (!std::isfinite(value)) throw UsageError("not a finite number for " + named);
  return value;
}

long long ParseInteger(const std::string& text, const char* what) {
  long long value = 0;
  // No '+' is stripped here, so "+5" is refused. An overflowing value is reported as not an
  // integer.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw UsageError(std::string("not an integer for ") + what + ": " + text);
  }
  return value;
}

}  // namespace devedu::tool
