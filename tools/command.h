// Subcommands of the devedu tool register themselves here; main() finds them
// by name. A command returns the exit code (0 success) or throws
// UsageError (exit 2) or Failure (exit 1).
#ifndef DEVEDU_TOOLS_COMMAND_H_
#define DEVEDU_TOOLS_COMMAND_H_

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace devedu::tool {

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// An operation failed; the message is the library's own when it showed one.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The arguments after the command name, with options taken out by name.
class Arguments {
 public:
  explicit Arguments(std::vector<std::string> words) : words_(std::move(words)) {}

  // Removes "--name" and tells whether it was there.
  bool TakeFlag(const std::string& name);
  // Removes "--name VALUE" (or "--name=VALUE") and returns VALUE.
  std::optional<std::string> TakeOption(const std::string& name);
  // The words left, which must number between `min` and `max`; an unknown
  // "--option" among them is a usage error.
  std::vector<std::string> Positionals(size_t min, size_t max) const;

 private:
  std::vector<std::string> words_;
};

struct Command {
  const char* name;
  const char* usage;    // arguments after the name, e.g. "get FILE KEY"
  const char* summary;  // one line
  int (*run)(Arguments& args, std::ostream& out);
};

void RegisterCommand(const Command& command);
const std::vector<Command>& Commands();

// The last text the library showed in a message box, empty if none.
std::string LastLibraryMessage();

// Throws Failure with the library's last message, or `fallback`.
[[noreturn]] void FailWithLibraryMessage(const std::string& fallback);

// Parses a number or throws UsageError naming `what`.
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
