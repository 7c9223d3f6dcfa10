#include "tools/command.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace devedu::tool {

bool Arguments::TakeFlag(const std::string& name) {
  auto it = std::find(words_.begin(), words_.end(), name);
  if (it == words_.end()) return false;
  words_.erase(it);
  return true;
}

std::optional<std::string> Arguments::TakeOption(const std::string& name) {
  for (auto it = words_.begin(); it != words_.end(); ++it) {
    if (it->rfind(name + "=", 0) == 0) {
      std::string value = it->substr(name.size() + 1);
      words_.erase(it);
      return value;
    }
    if (*it == name) {
      if (it + 1 == words_.end()) throw UsageError(name + " needs a value");
      std::string value = *(it + 1);
      words_.erase(it, it + 2);
      return value;
    }
  }
  return std::nullopt;
}

std::vector<std::string> Arguments::Positionals(size_t min, size_t max) const {
  for (const std::string& word : words_) {
    // A lone "-" or a negative number is a value, not an option.
    bool looks_like_option = word.size() > 1 && word[0] == '-' &&
                             !(std::isdigit(static_cast<unsigned char>(word[1])) || word[1] == '.');
    if (looks_like_option) throw UsageError("unknown option " + word);
  }
  if (words_.size() < min) throw UsageError("missing arguments");
  if (words_.size() > max) throw UsageError("too many arguments");
  return words_;
}

namespace {
std::vector<Command>& CommandList() {
  static std::vector<Command> commands;
  return commands;
}
std::vector<DemoSection>& DemoList() {
  static std::vector<DemoSection> sections;
  return sections;
}
}  // namespace

void RegisterCommand(const Command& command) { CommandList().push_back(command); }
const std::vector<Command>& Commands() { return CommandList(); }

void RegisterDemoSection(const DemoSection& section) {
  auto& list = DemoList();
  list.push_back(section);
  std::stable_sort(list.begin(), list.end(),
                   [](const DemoSection& a, const DemoSection& b) { return a.order < b.order; });
}
const std::vector<DemoSection>& DemoSections() { return DemoList(); }

double ParseDouble(const std::string& text, const char* what) {
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0')
    throw UsageError(std::string("not a number for ") + what + ": " + text);
  return value;
}

long long ParseInteger(const std::string& text, const char* what) {
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    throw UsageError(std::string("not an integer for ") + what + ": " + text);
  }
  return value;
}

}  // namespace devedu::tool
