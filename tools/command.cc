// The registries of commands and demo sections, verb dispatch, and the usage
// texts made from the tables.
#include "tools/command.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <sstream>

namespace devedu::tool {
namespace {

// The width at which Wrap breaks lines; ToolUsage's fixed opening text does not pass through Wrap.
constexpr size_t kColumns = 80;

// A function-local static is built on first use, so registrations from other files' static
// initialisation (DEVEDU_TOOL_REGISTER) find it constructed whatever order the files initialise
// in.
std::vector<Command>& CommandList() {
  static std::vector<Command> commands;
  return commands;
}
std::vector<DemoSection>& DemoList() {
  static std::vector<DemoSection> sections;
  return sections;
}

// `text` split at blanks into lines of at most kColumns: the first starts
// with `first`, the others with `next`. A word longer than a line stands
// alone on its line.
std::string Wrap(const std::string& text, const std::string& first, const std::string& next) {
  std::istringstream words(text);
  std::string out = first, word;
  size_t line_start = 0;
  bool line_empty = true;
  while (words >> word) {
    // The length is counted from line_start, so the prefix `first` or `next` counts toward the
    // width: a 78-column line takes no 2-letter word, since 78 + 1 + 2 = 81 > 80. Only a non-empty
    // line breaks, which leaves an over-long word alone on its line.
    if (!line_empty && out.size() - line_start + 1 + word.size() > kColumns) {
      out += "\n";
      line_start = out.size();
      out += next;
      line_empty = true;
    }
    if (!line_empty) out += " ";
    out += word;
    line_empty = false;
  }
  return out + "\n";
}

// "  name  summary" with the names padded to `width`, summaries wrapped
// under themselves.
std::string SummaryLine(const char* name, size_t width, const char* summary) {
  std::string head = "  " + std::string(name);
  // Two spaces, the name padded to `width`, two more. resize would cut a longer name, but both
  // callers pass the longest name's length.
  head.resize(2 + width + 2, ' ');
  // The continuation prefix is as wide as the head, so wrapped summary words line up under the
  // first one.
  return Wrap(summary, head, std::string(head.size(), ' '));
}

std::string VerbNames(std::span<const Verb> verbs) {
  std::string names;
  // Joined with ", "; an empty table gives an empty list.
  for (const Verb& verb : verbs) names += std::string(names.empty() ? "" : ", ") + verb.name;
  return names;
}

}  // namespace

void RegisterCommand(const Command& command) {
  auto& list = CommandList();
  list.push_back(command);
  // The list is re-sorted after every insertion, so Commands() is sorted whenever it is read;
  // stable_sort keeps same-named commands in registration order.
  std::stable_sort(list.begin(), list.end(), [](const Command& a, const Command& b) {
    return std::strcmp(a.name, b.name) < 0;
  });
}
const std::vector<Command>& Commands() { return CommandList(); }

void RegisterDemoSection(const DemoSection& section) {
  auto& list = DemoList();
  list.push_back(section);
  // Equal orders keep registration order; devedu demo names each section's folder after its order,
  // so such sections would share a folder.
  std::stable_sort(list.begin(), list.end(),
                   [](const DemoSection& a, const DemoSection& b) { return a.order < b.order; });
}
const std::vector<DemoSection>& DemoSections() { return DemoList(); }

int RunVerb(std::span<const Verb> verbs, Arguments& args, std::ostream& out) {
  // The verb is the first non-option word, so options may stand before it; the verb's run gets the
  // same args without it.
  std::optional<std::string> name = args.TakeWord();
  if (!name) throw UsageError("missing the verb (" + VerbNames(verbs) + ")");
  for (const Verb& verb : verbs) {
    // Exact, case-sensitive match; the first entry with the name runs.
    if (*name == verb.name) return verb.run(args, out);
  }
  throw UsageError("unknown verb " + *name + " (" + VerbNames(verbs) + ")");
}

std::string CommandUsage(const Command& command) {
  const std::string tool = std::string("devedu ") + command.name;
  std::string text;
  auto usage_line = [&](const std::string& line) {
    // Only the first line says "usage: "; later ones get seven spaces to line up under it.
    const std::string first = text.empty() ? "usage: " : "       ";
    // Continuation lines start under the command's first argument.
    text += Wrap(line, first, std::string(first.size() + tool.size() + 1, ' '));
  };
  // A non-empty usage string is printed as given; an empty one with verbs leaves only the per-verb
  // lines.
  if (command.usage && *command.usage) {
    usage_line(tool + " " + command.usage);
  } else if (command.verbs.empty()) {
    usage_line(tool);  // a command that takes no arguments
  }
  for (const Verb& verb : command.verbs) usage_line(tool + " " + verb.name + " " + verb.usage);
  // The summary follows a blank line, wrapped with no indent.
  text += "\n" + Wrap(command.summary, "", "");
  if (!command.verbs.empty()) {
    size_t width = 0;
    // The longest verb name sets the name column for SummaryLine.
    for (const Verb& verb : command.verbs) width = std::max(width, std::strlen(verb.name));
    text += "\n";
    for (const Verb& verb : command.verbs) text += SummaryLine(verb.name, width, verb.summary);
  }
  return text;
}

std::string ToolUsage() {
  std::string text =
      "usage: devedu COMMAND [ARGUMENTS]\n"
      "       devedu COMMAND --help    the usage of COMMAND\n"
      "       devedu --help | --version\n"
      "\n"
      "FILE - is standard input or output; -- ends the options.\n"
      "Exit codes: 0 success, 1 failure, 2 usage error.\n"
      "\n"
      "Bytes: file contents (payloads, documents, images) pass byte for byte unless\n"
      "--utf8 asks for a conversion. Text typed on the command line is stored in\n"
      "code page 949 (a character it cannot hold is an error naming it); short\n"
      "values printed from files come out in UTF-8, a byte that is no character\n"
      "as \\xhh (--bytes: as stored). A command holds at most 256 MiB of a FILE in\n"
      "memory.\n"
      "\n"
      "commands:\n";
  size_t width = 0;
  // The longest command name sets the column width.
  for (const Command& command : Commands()) width = std::max(width, std::strlen(command.name));
  for (const Command& command : Commands())
    text += SummaryLine(command.name, width, command.summary);
  return text;
}

// Warnings go to standard error, not through the checked standard output.
void Warn(const std::string& message) { std::cerr << "devedu: " << message << "\n"; }

}  // namespace devedu::tool
