// devedu read: a file read whole through a memory mapping as the library
// does it, with its size, status and error text.
#include <optional>
#include <string>
#include <vector>

#include "devedu/tq_ut.h"
#include "tools/command.h"
#include "tools/file_io.h"
#include "tools/file_system.h"
#include "tools/library_file.h"

namespace devedu::tool {
namespace {

// A count or a pause in milliseconds: 0 to a day's worth, so it fits the
// library's int.
int CountOption(const std::string& text, const char* what) {
  const long long value = ParseInteger(text, what);
  if (value < 0 || value > 86400000) {
    throw UsageError(std::string(what) + " must lie between 0 and 86400000: " + text);
  }
  return static_cast<int>(value);
}

int RunRead(Arguments& args, std::ostream& out) {
  const bool thread = args.TakeFlag("--thread");
  const std::optional<std::string> tries_text = args.TakeOption("--tries");
  const std::optional<std::string> pause_text = args.TakeOption("--pause");
  const std::vector<std::string> words = args.Positionals(1, 1);
  const int tries = tries_text ? CountOption(*tries_text, "tries") : 1;
  const int pause = pause_text ? CountOption(*pause_text, "pause") : 100;

  // A missing file goes to the library as it is: its attempts and its
  // error text are what this command shows.
  std::optional<LibraryFile> staged;
  if (!IsMissing(words[0])) staged.emplace(words[0], LibraryFile::Use::kRead);
  const std::string path = staged ? staged->library_path() : LibraryFileName(words[0]);
  int status = 0;
  CString error;
  BYTE* data = TQ_UT_OpeReadFile(path.c_str(), tries, pause, &status, error, 0, 0, thread ? -1 : 0);
  delete[] data;
  out << "size:   " << (status > 0 ? status : 0) << "\n"
      << "status: " << status << "\n"
      << "error:  " << TextFromLibrary(error.str()) << "\n";
  if (status <= 0)
    throw Failure((staged ? staged->user_name() : words[0]) + ": " + TextFromLibrary(error.str()));
  return 0;
}

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(Command,
                     (devedu::tool::Command{
                         "read", "FILE [--tries N] [--pause MS] [--thread]",
                         "read FILE whole through a mapping, N attempts MS apart (later ones on a "
                         "worker thread), and show its size, status and error text",
                         devedu::tool::RunRead}))
