#include <spawn.h>
#include <unistd.h>

#include <cstring>

#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/process/spawn.h"
#include "framework/process/spawn_actions_posix.h"

extern char** environ;

namespace devedu::framework {
namespace {

bool StartsWithInterpreterLine(const InputFile& program) {
  char magic[2] = {};
  return pread(program.descriptor(), magic, sizeof magic, 0) == 2 && magic[0] == '#' &&
         magic[1] == '!';
}

}  // namespace

int SpawnProgram(const InputFile& program, const std::vector<std::string>& arguments) {
  if (int fault = InjectedFault(FaultPoint::kSpawn)) {
    SetLastError(fault);
    return -1;
  }
  std::string path = "/proc/self/fd/" + std::to_string(program.descriptor());
  SpawnActions actions;
  if (StartsWithInterpreterLine(program)) actions.Inherit(program.descriptor());

  pid_t pid = -1;
  int error = posix_spawn(&pid, path.c_str(), actions.get(), nullptr,
                          NullTerminated(arguments).data(), environ);
  if (error != 0) {
    SetLastError(error);
    return -1;
  }
  SetLastError(0);
  return pid;
}

}  // namespace devedu::framework
