// devedu: the command-line face of the library.
#include <iostream>
#include <string>
#include <vector>

#include "devedu/host.h"
#include "tools/command.h"

namespace devedu::tool {
namespace {

constexpr const char* kVersion = "0.1.0";
std::string last_library_message;

void PrintUsage(std::ostream& out) {
  out << "usage: devedu COMMAND [ARGS]\n\n"
      << "  devedu --help                 show this help\n"
      << "  devedu --version              show the version\n";
  for (const Command& command : Commands()) {
    std::string line = std::string("devedu ") + command.name + " " + command.usage;
    out << "  " << line;
    if (line.size() < 30) out << std::string(30 - line.size(), ' ');
    out << "  " << command.summary << "\n";
  }
}

const Command* FindCommand(const std::string& name) {
  for (const Command& command : Commands()) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

int Run(int argc, char** argv) {
  if (argc < 2) throw UsageError("no command given");
  std::string name = argv[1];
  if (name == "--help" || name == "-h" || name == "help") {
    PrintUsage(std::cout);
    return 0;
  }
  if (name == "--version") {
    std::cout << "devedu " << kVersion << "\n";
    return 0;
  }
  const Command* command = FindCommand(name);
  if (!command) throw UsageError("unknown command " + name);
  Arguments args(std::vector<std::string>(argv + 2, argv + argc));
  return command->run(args, std::cout);
}

}  // namespace

std::string LastLibraryMessage() { return last_library_message; }

void FailWithLibraryMessage(const std::string& fallback) {
  throw Failure(last_library_message.empty() ? fallback : last_library_message);
}

}  // namespace devedu::tool

int main(int argc, char** argv) {
  using namespace devedu::tool;
  // The library's message boxes become the tool's error messages.
  devedu::SetMessageBoxHandler([](std::string_view text) {
    last_library_message = std::string(text);
    return devedu::IDOK;
  });
  try {
    return Run(argc, argv);
  } catch (const UsageError& error) {
    std::cerr << "devedu: " << error.what() << "\n";
    PrintUsage(std::cerr);
    return 2;
  } catch (const Failure& error) {
    std::cerr << "devedu: " << error.what() << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "devedu: " << error.what() << "\n";
    return 1;
  }
}
