// devedu read: a file read whole through a memory mapping as the library
// does it, with its size, status and error text.
#include <string>
#include <vector>

#include "devedu/tq_ut.h"
#include "tools/command.h"

namespace devedu::tool {
namespace {

int RunRead(Arguments& args, std::ostream& out) {
  const bool thread = args.TakeFlag("--thread");
  const std::optional<std::string> tries_text = args.TakeOption("--tries");
  const std::optional<std::string> pause_text = args.TakeOption("--pause");
  const std::vector<std::string> words = args.Positionals(1, 1);
  const int tries = tries_text ? static_cast<int>(ParseInteger(*tries_text, "tries")) : 1;
  const int pause = pause_text ? static_cast<int>(ParseInteger(*pause_text, "pause")) : 100;

  int status = 0;
  CString error;
  BYTE* data =
      TQ_UT_OpeReadFile(words[0].c_str(), tries, pause, &status, error, 0, 0, thread ? -1 : 0);
  delete[] data;
  out << "size:   " << (status > 0 ? status : 0) << "\n"
      << "status: " << status << "\n"
      << "error:  " << error.str() << "\n";
  if (status <= 0) throw Failure(words[0] + ": " + error.str());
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
