// devedu demo: runs every subsystem's demo section on built-in sample data in
// a work folder: a temporary one that is removed afterwards, or a new one
// made inside the folder --dir names, which keeps the files. The sections
// prune older daily logs in their folders, so they never run in a folder
// that was there before: a user's own logs stay untouched.
#include <filesystem>
#include <iostream>

#include "tools/command.h"
#include "tools/file_io.h"
#include "tools/file_system.h"

namespace devedu::tool {
namespace {

// Removes the temporary work folder however the demo ends.
class WorkFolder {
 public:
  explicit WorkFolder(const std::optional<std::string>& requested) {
    if (requested) {
      std::error_code error;
      std::filesystem::create_directories(PathOf(*requested), error);
      if (error) throw Failure(*requested + ": " + error.message());
      path_ = MakeNewFolder(*requested, "devedu-demo-");
      return;
    }
    path_ = MakeTemporaryFolder("devedu-demo-");
    temporary_ = true;
  }
  ~WorkFolder() {
    std::error_code ignored;
    if (temporary_) std::filesystem::remove_all(PathOf(path_), ignored);
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  const std::string& path() const { return path_; }
  bool temporary() const { return temporary_; }

 private:
  std::string path_;
  bool temporary_ = false;
};

int RunDemo(Arguments& args, std::ostream& out) {
  std::optional<std::string> folder = args.TakeOption("--dir");
  args.Positionals(0, 0);
  WorkFolder work(folder);
  out << "DEVedu demo; work folder: " << work.path() << "\n"
      << (work.temporary() ? "(removed at the end; --dir FOLDER keeps the files)\n" : "");
  for (const DemoSection& section : DemoSections()) {
    out << "\n== " << section.title << " ==\n";
    const std::string own = work.path() + "/" + std::to_string(section.order);
    std::error_code error;
    std::filesystem::create_directories(PathOf(own), error);
    if (error) throw Failure(own + ": " + error.message());
    section.run(own, out);
  }
  return 0;
}

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(
    Command,
    (devedu::tool::Command{
        "demo", "[--dir FOLDER]",
        "show the library at work on sample data (--dir: in a new folder made inside FOLDER, kept)",
        devedu::tool::RunDemo}))
