#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/process/child_process.h"
#include "framework/process/spawn_actions_posix.h"

extern char** environ;

namespace devedu::framework {
namespace {

using Clock = std::chrono::steady_clock;

// A descriptor closed when it goes out of scope.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { Close(); }
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Descriptor& operator=(Descriptor&&) = delete;

  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  Descriptor read_end;
  Descriptor write_end;
};

std::optional<Pipe> MakePipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
  return Pipe{Descriptor(fds[0]), Descriptor(fds[1])};
}

std::string NameOf(const std::string& assignment) {
  return assignment.substr(0, assignment.find('='));
}

// This process's environment with `changes` applied.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string assignment(*entry);
    bool replaced = false;
    for (const std::string& change : changes) replaced |= NameOf(change) == NameOf(assignment);
    if (!replaced) environment.push_back(std::move(assignment));
  }
  environment.insert(environment.end(), changes.begin(), changes.end());
  return environment;
}

// Writing to a child that has stopped reading raises SIGPIPE; while alive,
// the signal is blocked on this thread and a pending one is discarded at
// the end, so the write just fails with EPIPE.
class SigpipeBlocked {
 public:
  SigpipeBlocked() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
  }
  ~SigpipeBlocked() {
    const timespec no_wait{};
    while (sigtimedwait(&pipe_, nullptr, &no_wait) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  SigpipeBlocked(const SigpipeBlocked&) = delete;
  SigpipeBlocked& operator=(const SigpipeBlocked&) = delete;

 private:
  sigset_t pipe_;
  sigset_t previous_;
};

// Appends what the pipe holds to `text`; closes it at its end.
void ReadSome(Pipe& pipe, std::string& text) {
  char buffer[4096];
  ssize_t got = read(pipe.read_end.get(), buffer, sizeof buffer);
  if (got > 0) text.append(buffer, static_cast<size_t>(got));
  if (got == 0 || (got < 0 && errno != EINTR)) pipe.read_end.Close();
}

// Moves the input to the child and its output to `outcome` until both
// output pipes close or the time limit passes. False at the time limit.
bool Exchange(Pipe& input, Pipe& output, Pipe& errors, const ChildOptions& options,
              ChildOutcome& outcome) {
  const Clock::time_point deadline = Clock::now() + options.time_limit;
  size_t written = 0;
  if (options.input.empty()) {
    input.write_end.Close();
  } else {
    // A blocking write of more than the pipe holds would wait for a child
    // that is itself waiting for us to read its output.
    fcntl(input.write_end.get(), F_SETFL, O_NONBLOCK);
  }
  SigpipeBlocked sigpipe_blocked;
  while (output.read_end.get() >= 0 || errors.read_end.get() >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd fds[] = {{output.read_end.get(), POLLIN, 0},
                    {errors.read_end.get(), POLLIN, 0},
                    {input.write_end.get(), POLLOUT, 0}};
    if (poll(fds, 3, static_cast<int>(left.count())) < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (fds[0].revents != 0) ReadSome(output, outcome.output);
    if (fds[1].revents != 0) ReadSome(errors, outcome.errors);
    if (fds[2].revents != 0) {
      ssize_t sent = write(input.write_end.get(), options.input.data() + written,
                           options.input.size() - written);
      if (sent > 0) written += static_cast<size_t>(sent);
      if ((sent < 0 && errno != EINTR && errno != EAGAIN) || written == options.input.size()) {
        input.write_end.Close();
      }
    }
  }
  return true;
}

void RecordEnd(int status, ChildOutcome& outcome) {
  if (WIFEXITED(status)) outcome.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

}  // namespace

std::optional<ChildOutcome> RunChildProcess(const std::string& program,
                                            const std::vector<std::string>& arguments,
                                            const ChildOptions& options) {
  if (int fault = InjectedFault(FaultPoint::kSpawn)) {
    SetLastError(fault);
    return std::nullopt;
  }
  std::optional<Pipe> input = MakePipe(), output = MakePipe(), errors = MakePipe();
  if (!input || !output || !errors) {
    SetLastErrorFromSystem();
    return std::nullopt;
  }
  SpawnActions actions;
  actions.Redirect(input->read_end.get(), STDIN_FILENO);
  actions.Redirect(output->write_end.get(), STDOUT_FILENO);
  actions.Redirect(errors->write_end.get(), STDERR_FILENO);
  actions.ChangeFolder(options.working_folder);

  std::vector<std::string> argv_texts = arguments.empty() ? std::vector{program} : arguments;
  std::vector<std::string> environment = ChildEnvironment(options.environment);
  pid_t pid = -1;
  int error = posix_spawn(&pid, program.c_str(), actions.get(), nullptr,
                          NullTerminated(argv_texts).data(), NullTerminated(environment).data());
  if (error != 0) {
    SetLastError(error);
    return std::nullopt;
  }
  input->read_end.Close();
  output->write_end.Close();
  errors->write_end.Close();

  ChildOutcome outcome;
  if (!Exchange(*input, *output, *errors, options, outcome)) {
    kill(pid, SIGKILL);
    outcome.timed_out = true;
  }
  RecordEnd(WaitFor(pid), outcome);
  SetLastError(0);
  return outcome;
}

}  // namespace devedu::framework
