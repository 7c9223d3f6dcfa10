// devedu: the command-line face of the library.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "devedu/version.h"
#include "tools/checked_output.h"
#include "tools/command.h"
#include "tools/standard_streams.h"
#include "tools/tool_main.h"

namespace devedu::tool {
namespace {

const Command* FindCommand(const std::string& name) {
  for (const Command& command : Commands()) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

// A usage error of `command` (null: of the tool itself) as one line.
int ReportUsageError(const Command* command, const std::string& message) {
  const std::string help =
      command ? std::string("devedu ") + command->name + " --help" : std::string("devedu --help");
  std::cerr << "devedu: " << (command ? std::string(command->name) + ": " : std::string())
            << message << "; try '" << help << "'\n";
  return 2;
}

int ReportFailure(const std::string& message) {
  if (!message.empty()) std::cerr << "devedu: " << message << "\n";
  return 1;
}

int RunCommand(const Command& command, Arguments& args) {
  if (args.TakeFlag("--help") || args.TakeFlag("-h")) {
    std::cout << CommandUsage(command);
    return 0;
  }
  if (command.run) return command.run(args, std::cout);
  return RunVerb(command.verbs, args, std::cout);
}

int Run(const std::vector<std::string>& words) {
  if (words.empty()) return ReportUsageError(nullptr, "no command given");
  const std::string& name = words[0];
  if (name == "--help" || name == "-h" || name == "help") {
    std::cout << ToolUsage();
    return 0;
  }
  if (name == "--version") {
    std::cout << "devedu " << devedu::Version() << "\n";
    return 0;
  }
  const Command* command = FindCommand(name);
  if (!command) return ReportUsageError(nullptr, "unknown command " + name);
  try {
    Arguments args(std::vector<std::string>(words.begin() + 1, words.end()));
    return RunCommand(*command, args);
  } catch (const UsageError& error) {
    return ReportUsageError(command, error.what());
  }
}

}  // namespace

int RunTool(const std::vector<std::string>& words) {
  PrepareStandardStreams();
  CaptureLibraryMessages();
  // Everything written to standard output must reach it: a full disk or a
  // closed pipe is a failure, not a silent loss.
  CheckedOutput output(stdout);
  std::cout.rdbuf(&output);
  // Messages are the tool's text too; a failure to show one goes unheard.
  CheckedOutput errors(stderr);
  std::streambuf* error_buffer = std::cerr.rdbuf(&errors);
  int code = 1;
  try {
    code = Run(words);
  } catch (const Failure& error) {
    code = ReportFailure(error.what());
  } catch (const std::bad_alloc&) {
    code = ReportFailure("out of memory");
  } catch (const std::length_error&) {
    code = ReportFailure("the data is too large");
  } catch (const std::exception&) {
    // An exception's own text is no message for a user.
    code = ReportFailure("unexpected failure");
  }
  std::cout.flush();
  // Standard output is closed now; nothing may write to it at exit.
  std::cout.rdbuf(nullptr);
  if (int error = output.Close()) {
    std::cerr << "devedu: standard output: " << std::strerror(error) << "\n";
    code = 1;
  }
  std::cerr.rdbuf(error_buffer);
  return code;
}

}  // namespace devedu::tool
