#include "framework/debug/frame_helper.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace devedu::framework {
namespace {

constexpr size_t kArgumentSize = 2 + 2 * sizeof(ULONG_PTR) + 1;

void FormatNumber(unsigned long long number, unsigned base, char* text) {
  char digits[kArgumentSize];
  size_t count = 0;
  do {
    digits[count++] = "0123456789abcdef"[number % base];
    number /= base;
  } while (number != 0);
  while (count > 0) *text++ = digits[--count];
  *text = '\0';
}

long long MonotonicMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// In the child: standard output into the pipe, nothing to read, the
// signals the handler blocks unblocked, then the helper.
[[noreturn]] void ExecuteHelper(const char* helper, char* const* argv, int output) {
  if (dup2(output, STDOUT_FILENO) < 0) _exit(127);
  int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (nothing >= 0) dup2(nothing, STDIN_FILENO);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  execve(helper, argv, environ);
  _exit(127);
}

// Reads until the helper closes its end, `capacity` is full or time is up.
size_t ReadUntil(int input, char* out, size_t capacity, long long deadline, bool& complete) {
  size_t length = 0;
  complete = false;
  while (length < capacity) {
    long long left = deadline - MonotonicMilliseconds();
    if (left <= 0) return length;
    pollfd ready{input, POLLIN, 0};
    int polled = poll(&ready, 1, static_cast<int>(left));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return length;
    ssize_t got = read(input, out + length, capacity - length);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      complete = got == 0;
      return length;
    }
    length += static_cast<size_t>(got);
  }
  return length;
}

// True when the helper ended with status 0. A process that lets the system
// reap its children (SIGCHLD ignored) cannot learn the status: then the
// complete output counts.
bool EndedWell(pid_t child, bool kill_it) {
  if (kill_it) kill(child, SIGKILL);
  int status = 0;
  pid_t waited;
  do {
    waited = waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited < 0) return errno == ECHILD && !kill_it;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

size_t RunFrameHelper(const char* helper, const ULONG_PTR* frames, size_t count, char* out,
                      size_t capacity, int timeout_ms) {
  if (!helper || !*helper) return 0;
  if (count > kMaxHelperFrames) count = kMaxHelperFrames;
  char arguments[kMaxHelperFrames + 1][kArgumentSize];
  char* argv[kMaxHelperFrames + 3];
  argv[0] = const_cast<char*>(helper);
  FormatNumber(static_cast<unsigned long long>(getpid()), 10, arguments[0]);
  argv[1] = arguments[0];
  for (size_t i = 0; i < count; ++i) {
    FormatNumber(frames[i], 16, arguments[i + 1]);
    argv[i + 2] = arguments[i + 1];
  }
  argv[count + 2] = nullptr;

  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return 0;
  long long deadline = MonotonicMilliseconds() + timeout_ms;
  // _Fork runs no fork handlers: those take the allocator's locks.
  pid_t child = _Fork();
  if (child == 0) ExecuteHelper(helper, argv, pipe_ends[1]);
  close(pipe_ends[1]);
  if (child < 0) {
    close(pipe_ends[0]);
    return 0;
  }
  bool complete = false;
  size_t length = ReadUntil(pipe_ends[0], out, capacity, deadline, complete);
  close(pipe_ends[0]);
  return EndedWell(child, !complete) && complete ? length : 0;
}

}  // namespace devedu::framework
