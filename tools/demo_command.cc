// devedu demo: runs every subsystem's demo section on built-in sample data in
// a work folder it names.
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "tools/command.h"

namespace devedu::tool {
namespace {

std::string MakeWorkFolder(const std::optional<std::string>& requested) {
  if (requested) {
    std::filesystem::create_directories(*requested);
    return *requested;
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "devedu-demo-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw Failure("cannot create a work folder in the temp directory");
  return pattern;
}

int RunDemo(Arguments& args, std::ostream& out) {
  std::optional<std::string> folder = args.TakeOption("--dir");
  args.Positionals(0, 0);
  std::string work = MakeWorkFolder(folder);
  out << "DEVedu demo; work folder: " << work << "\n";
  for (const DemoSection& section : DemoSections()) {
    out << "\n== " << section.title << " ==\n";
    std::filesystem::path own = std::filesystem::path(work) / std::to_string(section.order);
    std::filesystem::create_directories(own);
    section.run(own.string(), out);
  }
  return 0;
}

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(Command, (devedu::tool::Command{"demo", "[--dir FOLDER]",
                                                     "show the library at work on sample data",
                                                     devedu::tool::RunDemo}))
