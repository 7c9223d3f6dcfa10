/*
 * Converts between argument lists and command-line text. SplitArguments breaks a text on unquoted
 * blanks. QuoteCommandLine joins arguments into one line, quoting only those that need it, so that
 * the Microsoft run-time splits the line back into the same list.
 */
#include "framework/process/spawn.h"

namespace devedu::framework {
namespace {

bool IsBlank(char ch) { return ch == ' ' || ch == '\t'; }

// Appends `argument` quoted: a run of backslashes is doubled when a quote
// (one of the argument's or the closing one) follows it, else kept.
void AppendQuoted(std::string_view argument, std::string& line) {
  line += '"';
  size_t backslashes = 0;
  for (char ch : argument) {
    if (ch == '\\') {
      ++backslashes;
      continue;
    }
    // Before a quote, n backslashes become 2n+1: n doubled, plus one to escape the quote; for
    // example, a\"b becomes "a\\\"b".
    line.append(ch == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    line += ch;
  }
  line.append(2 * backslashes, '\\');
  line += '"';
}

}  // namespace

std::string QuoteCommandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line += ' ';
    // Backslashes alone need no quoting, because without a following quote they are taken
    // literally.
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
      line += argument;
    } else {
      AppendQuoted(argument, line);
    }
  }
  return line;
}

std::vector<std::string> SplitArguments(std::string_view text) {
  std::vector<std::string> arguments;
  std::string current;
  bool in_argument = false;
  bool quoted = false;
  for (char ch : text) {
    if (ch == '"') {
      // A quote only toggles the mode and marks an argument as begun, so "" yields an empty
      // argument and a"b c"d yields ab cd.
      quoted = !quoted;
      in_argument = true;
    } else if (IsBlank(ch) && !quoted) {
      if (in_argument) arguments.push_back(std::move(current));
      current.clear();
      in_argument = false;
    } else {
      current += ch;
      in_argument = true;
    }
  }
  if (in_argument) arguments.push_back(std::move(current));
  return arguments;
}

}  // namespace devedu::framework
