// devedu proc: running processes found by their executable's name, and a
// process ended by id or name, as the library's process utilities do it.
// The library ends a process without a word; the tool asks the system's
// last error afterwards, so that a refused kill is a failure with its
// reason.
#include <string>
#include <vector>

#include "devedu/tq_ut.h"
#include "tools/command.h"
#include "tools/system.h"

namespace devedu::tool {
namespace {

// Process ids run from 1 to 2^22 on Linux, whatever pid_max says now; an id
// beyond can name no process, and one beyond 32 bits no process at all.
constexpr long long kHighestProcessId = 4194304;

// A word of digits, with or without a minus sign, means an id.
bool IsId(const std::string& word) {
  const size_t digits = word.starts_with('-') ? 1 : 0;
  return word.size() > digits && word.find_first_not_of("0123456789", digits) == std::string::npos;
}

DWORD ParseProcessId(const std::string& word) {
  const long long id = ParseInteger(word, "process id");
  if (id < 1 || id > kHighestProcessId)
    throw UsageError("process id must lie between 1 and " + std::to_string(kHighestProcessId) +
                     ", not " + word);
  return static_cast<DWORD>(id);
}

// Ends process `id`; the system's error code when it refused, else 0.
DWORD EndProcess(DWORD id) {
  TQ_UT_ExitProcess(nullptr, id);
  DWORD code = 0;
  CString text;
  TQ_UT_GetLastError(&code, text);
  return code;
}

[[noreturn]] void FailToEnd(const std::string& what, DWORD error) {
  throw Failure("process " + what + ": " + SystemErrorReason(error));
}

// The processes named `name`; a Failure with the system's reason when the
// process list cannot be read at all (an unreadable list lists nothing,
// not even the tool itself, which is no "no process named NAME").
std::vector<DWORD> ProcessesNamed(const std::string& name) {
  std::vector<DWORD> ids = FindProcesses(name.c_str());
  if (!ids.empty()) return ids;
  DWORD code = 0;
  CString text;
  TQ_UT_GetLastError(&code, text);
  if (code != 0) throw Failure("the process list: " + SystemErrorReason(code));
  if (!ProcessExists(OwnProcessId()))
    throw Failure("the process list: cannot be read (it does not hold the tool's own process)");
  return ids;
}

[[noreturn]] void FailNoProcessNamed(const std::string& name) {
  throw Failure("no process named " + name);
}

int Find(Arguments& args, std::ostream& out) {
  const std::string name = args.Positionals(1, 1)[0];
  std::vector<DWORD> ids = ProcessesNamed(name);
  if (ids.empty()) FailNoProcessNamed(name);
  for (DWORD id : ids) out << id << "\n";
  return 0;
}

// The first process of that name (lowest id first) the system lets the
// caller end, never the tool itself; its id is printed. A process that
// ended meanwhile is passed over; when every one refused, the first
// refusal's reason is the failure's.
int KillByName(const std::string& name, std::ostream& out) {
  const DWORD own_id = OwnProcessId();
  DWORD refusal = 0;
  for (DWORD id : ProcessesNamed(name)) {
    if (id == own_id) continue;
    const DWORD error = EndProcess(id);
    if (error == 0) {
      out << id << "\n";
      return 0;
    }
    if (!IsNoSuchProcess(error) && refusal == 0) refusal = error;
  }
  if (refusal != 0) FailToEnd(name, refusal);
  FailNoProcessNamed(name);
}

int Kill(Arguments& args, std::ostream& out) {
  const std::string target = args.Positionals(1, 1)[0];
  if (!IsId(target)) return KillByName(target, out);
  if (const DWORD error = EndProcess(ParseProcessId(target))) FailToEnd(target, error);
  return 0;
}

constexpr Verb kProcessVerbs[] = {
    {"find", "NAME", "ids of the processes whose executable is NAME (any case), one a line", Find},
    {"kill", "PID|NAME",
     "end a process at once, asking nothing; exit 1 with the system's reason when it refuses "
     "(by name: the first, lowest id, the caller may end, whose id is printed)",
     Kill},
};

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(Command,
                     (devedu::tool::Command{
                         "proc", "", "running processes found by their executable's name, or ended",
                         nullptr, devedu::tool::kProcessVerbs}))
