#include <spawn.h>
#include <unistd.h>

#include <cstring>

#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/process/spawn.h"

extern char** environ;

namespace devedu::framework {
namespace {

bool StartsWithInterpreterLine(const InputFile& program) {
  char magic[2] = {};
  return pread(program.descriptor(), magic, sizeof magic, 0) == 2 && magic[0] == '#' &&
         magic[1] == '!';
}

// Owns the spawn's file actions for the length of one call.
class FileActions {
 public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;

  // Duplicating a descriptor onto itself clears close-on-exec in the child
  // only; the parent's descriptor keeps it.
  void Inherit(int fd) { posix_spawn_file_actions_adddup2(&actions_, fd, fd); }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

}  // namespace

int SpawnProgram(const InputFile& program, const std::vector<std::string>& arguments) {
  if (int fault = InjectedFault(FaultPoint::kSpawn)) {
    SetLastError(fault);
    return -1;
  }
  std::string path = "/proc/self/fd/" + std::to_string(program.descriptor());
  FileActions actions;
  if (StartsWithInterpreterLine(program)) actions.Inherit(program.descriptor());

  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t pid = -1;
  int error = posix_spawn(&pid, path.c_str(), actions.get(), nullptr, argv.data(), environ);
  if (error != 0) {
    SetLastError(error);
    return -1;
  }
  SetLastError(0);
  return pid;
}

}  // namespace devedu::framework
