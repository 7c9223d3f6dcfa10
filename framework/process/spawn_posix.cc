#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

// What the intermediate child and the program's own process tell the caller
// through the report pipe. A record is smaller than the pipe's atomic
// write size, so records never interleave.
struct StartReport {
  enum Kind : int { kStarted, kFailed };
  Kind kind;
  int value;  // kStarted: the program's process id; kFailed: the errno
};

// The children below run between fork and exec (or exit) of a process
// that may have other threads: they call only async-signal-safe functions
// and touch only memory prepared before the fork.

void Report(int fd, StartReport::Kind kind, int value) {
  StartReport report{kind, value};
  // Nothing is left to do when the caller cannot be told.
  if (write(fd, &report, sizeof report) < 0) return;
}

// The program's process: signals the caller catches get their default
// action back (their handlers belong to the caller's image), the caller's
// signal mask is restored, and the open file is executed. Reports the
// errno when that fails.
[[noreturn]] void ExecuteProgram(const char* path, char* const* argv, int inherited,
                                 const sigset_t& mask, int report_fd) {
  if (inherited >= 0 && fcntl(inherited, F_SETFD, 0) != 0) {
    Report(report_fd, StartReport::kFailed, errno);
    _exit(127);
  }
  for (int sig = 1; sig < NSIG; ++sig) {
    struct sigaction action {};
    if (sigaction(sig, nullptr, &action) != 0) continue;
    if (action.sa_handler == SIG_IGN || action.sa_handler == SIG_DFL) continue;
    action.sa_handler = SIG_DFL;
    action.sa_flags = 0;
    sigaction(sig, &action, nullptr);
  }
  sigprocmask(SIG_SETMASK, &mask, nullptr);
  execve(path, argv, environ);
  Report(report_fd, StartReport::kFailed, errno);
  _exit(127);
}

// The intermediate child: starts the program's process, reports its id and
// exits at once, so that the program is no child of the caller and is
// collected by the system (init or the nearest subreaper) when it ends.
// All signals stay blocked here, so no handler of the caller runs.
[[noreturn]] void StartAndLeave(const char* path, char* const* argv, int inherited,
                                const sigset_t& mask, int report_fd) {
  // _Fork runs no atfork handlers: this child of a possibly multi-threaded
  // process may only make async-signal-safe calls.
  pid_t pid = _Fork();
  if (pid == 0) ExecuteProgram(path, argv, inherited, mask, report_fd);
  if (pid < 0) {
    Report(report_fd, StartReport::kFailed, errno);
  } else {
    Report(report_fd, StartReport::kStarted, pid);
  }
  _exit(0);
}

// Reads one whole record; false at the end of the pipe.
bool ReadReport(int fd, StartReport* report) {
  auto* into = reinterpret_cast<char*>(report);
  size_t got = 0;
  while (got < sizeof *report) {
    ssize_t n = read(fd, into + got, sizeof *report - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

int SpawnProgram(const InputFile& program, const std::vector<std::string>& arguments) {
  if (int fault = InjectedFault(FaultPoint::kSpawn)) {
    SetLastError(fault);
    return -1;
  }
  // Everything the children use is made before the fork.
  std::string path = "/proc/self/fd/" + std::to_string(program.descriptor());
  std::vector<char*> argv = NullTerminated(arguments);
  int inherited = StartsWithInterpreterLine(program) ? program.descriptor() : -1;

  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
    SetLastErrorFromSystem();
    return -1;
  }
  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  pid_t intermediate = fork();
  if (intermediate == 0) {
    close(pipe_fds[0]);
    StartAndLeave(path.c_str(), argv.data(), inherited, previous, pipe_fds[1]);
  }
  int fork_error = errno;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  close(pipe_fds[1]);
  if (intermediate < 0) {
    close(pipe_fds[0]);
    SetLastError(fork_error);
    return -1;
  }

  // The pipe ends when the intermediate child has exited and the program's
  // process has either executed the program (the pipe is close-on-exec) or
  // reported why it could not.
  int pid = -1;
  int error = 0;
  StartReport report{};
  while (ReadReport(pipe_fds[0], &report)) {
    if (report.kind == StartReport::kStarted) {
      pid = report.value;
    } else {
      error = report.value;
    }
  }
  close(pipe_fds[0]);
  // Collects the intermediate child, and only it. ECHILD means the host
  // collects children itself (or ignores SIGCHLD); either way it is gone.
  while (waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
  }
  if (error != 0 || pid <= 0) {
    SetLastError(error != 0 ? error : ECHILD);
    return -1;
  }
  SetLastError(0);
  return pid;
}

}  // namespace devedu::framework
