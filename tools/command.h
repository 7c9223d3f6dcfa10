// Subcommands of the devedu tool register themselves here; main() finds them
// by name. A command returns the exit code (0 success) or throws
// UsageError (exit 2) or Failure (exit 1).
//
// What every command gets from main() without doing anything: "--" ends the
// options, "COMMAND --help" (or -h) before "--" prints the command's usage,
// a usage error prints one line naming the command and "try 'devedu COMMAND
// --help'", and the writes to standard output are checked when the command
// returns (a failed write or close exits 1 with the system's reason).
#ifndef DEVEDU_TOOLS_COMMAND_H_
#define DEVEDU_TOOLS_COMMAND_H_

#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace devedu::tool {

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An operation failed; the message is the library's own when it showed one.
// An empty message fails without a word (for --quiet).
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The arguments after the command name, with options taken out by name.
// Options stand before "--" only: the words after it are positionals even
// when they start with "-".
class Arguments {
 public:
  explicit Arguments(std::vector<std::string> words);

  // Removes "--name" and tells whether it was there.
  bool TakeFlag(const std::string& name);
  // Removes "--name VALUE" (or "--name=VALUE") and returns VALUE.
  std::optional<std::string> TakeOption(const std::string& name);
  // Removes and returns the first word before "--" that is not an option
  // (the verb of a command with verbs); nullopt when there is none.
  std::optional<std::string> TakeWord();
  // The words left, which must number between `min` and `max`; an unknown
  // "--option" before "--" is a usage error.
  std::vector<std::string> Positionals(size_t min, size_t max) const;

 private:
  static bool LooksLikeOption(const std::string& word);

  std::vector<std::string> words_;
  size_t options_end_;  // words from here on came after "--"
};

// One second-level verb of a command ("get" of "ini"). The table of a
// command's verbs dispatches to them and generates the command's usage.
struct Verb {
  const char* name;
  const char* usage;    // arguments after the verb, e.g. "FILE KEY VALUE"
  const char* summary;  // one line
  int (*run)(Arguments& args, std::ostream& out);
};

struct Command {
  const char* name;
  const char* usage;    // arguments after the name, e.g. "get FILE KEY"
  const char* summary;  // one line
  int (*run)(Arguments& args, std::ostream& out);
  // With verbs, `run` may be null (the verb named first runs) and `usage`
  // empty (one usage line per verb is made from the table).
  std::span<const Verb> verbs = {};
};

void RegisterCommand(const Command& command);
// Sorted by name.
const std::vector<Command>& Commands();

// Runs the verb that `args` names first; a missing or unknown verb is a
// usage error that lists the verbs.
int RunVerb(std::span<const Verb> verbs, Arguments& args, std::ostream& out);

// The usage of `command`, every line within 80 columns.
std::string CommandUsage(const Command& command);
// The tool's own usage: every command, sorted, with its summary.
std::string ToolUsage();

// Makes the library's message boxes the tool's messages (main() calls it).
void CaptureLibraryMessages();
// The last text the library showed in a message box, empty if none, as
// the tool's text (see TextFromLibrary). A staged copy's name in it reads
// as the user's name for it (see ShowNameAs).
std::string LastLibraryMessage();
// The same text as the library stored it, in its code page.
std::string StoredLibraryMessage();
// Forgets the last message, so that a failure after this call is told by
// the message of this call's operation only.
void ForgetLibraryMessage();
// Library messages that name `library_name` name `user_name` instead, until
// the returned name is given to StopShowingNameAs. Both are the tool's text.
void ShowNameAs(const std::string& library_name, const std::string& user_name);
void StopShowingNameAs(const std::string& library_name);

// A line on standard error about something that does not stop the command.
void Warn(const std::string& message);

// Throws Failure with the library's last message, or `fallback`.
[[noreturn]] void FailWithLibraryMessage(const std::string& fallback);

// Parses a finite decimal number (no hexadecimal, infinity or overflow) or
// throws UsageError naming `what`.
double ParseDouble(const std::string& text, const char* what);
long long ParseInteger(const std::string& text, const char* what);

// A section of `devedu demo`. Sections run in `order`, each with a folder of
// its own under the demo's work folder.
struct DemoSection {
  int order;
  const char* title;
  void (*run)(const std::string& work_folder, std::ostream& out);
};

void RegisterDemoSection(const DemoSection& section);
const std::vector<DemoSection>& DemoSections();

}  // namespace devedu::tool

// Registers a command or demo section from a file's static initialisation:
// DEVEDU_TOOL_REGISTER(Command, (Command{...})).
#define DEVEDU_TOOL_CONCAT_(a, b) a##b
#define DEVEDU_TOOL_CONCAT(a, b) DEVEDU_TOOL_CONCAT_(a, b)
#define DEVEDU_TOOL_REGISTER(kind, value)                                      \
  namespace {                                                                  \
  [[maybe_unused]] const bool DEVEDU_TOOL_CONCAT(registered_, __LINE__) = [] { \
    ::devedu::tool::Register##kind(value);                                     \
    return true;                                                               \
  }();                                                                         \
  }

#endif  // DEVEDU_TOOLS_COMMAND_H_
