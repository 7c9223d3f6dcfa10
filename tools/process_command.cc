// devedu proc: running processes found by their executable's name, and a
// process ended by id or name, as the library's process utilities do it.
#include <cstdlib>
#include <string>
#include <vector>

#include "devedu/tq_ut.h"
#include "tools/command.h"

namespace devedu::tool {
namespace {

bool IsId(const std::string& word) {
  return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
}

int Find(Arguments& args, std::ostream& out) {
  const std::string name = args.Positionals(1, 1)[0];
  std::vector<DWORD> ids = FindProcesses(name.c_str());
  if (ids.empty()) throw Failure("no process named " + name);
  for (DWORD id : ids) out << id << "\n";
  return 0;
}

int Kill(Arguments& args, std::ostream&) {
  const std::string target = args.Positionals(1, 1)[0];
  if (IsId(target)) {
    const DWORD id = static_cast<DWORD>(ParseInteger(target, "process id"));
    if (id == 0 || !ProcessExists(id)) throw Failure("no process with id " + target);
    TQ_UT_ExitProcess(nullptr, id);
    return 0;
  }
  if (FindProcesses(target.c_str()).empty()) throw Failure("no process named " + target);
  TQ_UT_ExitProcess(target.c_str(), 0);
  return 0;
}

constexpr Verb kProcessVerbs[] = {
    {"find", "NAME", "ids of the processes whose executable is NAME (any case), one a line",
     Find},
    {"kill", "PID|NAME",
     "end a process at once, asking nothing (by name: the first, the lowest id)", Kill},
};

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(Command, (devedu::tool::Command{
                                  "proc", "",
                                  "running processes found by their executable's name, or ended",
                                  nullptr, devedu::tool::kProcessVerbs}))
