// Running a piece of a test in a child process under a time limit, so that
// a regression that hangs (an open waiting on a FIFO or a lock) or crashes
// (a fault on a shortened mapping) fails that test instead of stopping the
// whole run.
#ifndef DEVEDU_FRAMEWORK_TESTING_CHILD_PROCESS_H_
#define DEVEDU_FRAMEWORK_TESTING_CHILD_PROCESS_H_

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>

namespace devedu::testing {

struct ChildOutcome {
  bool finished = false;  // the body returned within the time limit
  std::string result;     // what it returned
  std::string ending;     // how the child ended otherwise
};

// Runs `body` in a forked child that the alarm ends after `seconds`.
inline ChildOutcome RunInChild(const std::function<std::string()>& body, unsigned seconds = 10) {
  ChildOutcome outcome;
  int channel[2];
  if (pipe(channel) != 0) {
    outcome.ending = "no pipe";
    return outcome;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    alarm(seconds);
    const std::string result = body();
    size_t sent = 0;
    while (sent < result.size()) {
      const ssize_t n = write(channel[1], result.data() + sent, result.size() - sent);
      if (n <= 0) _exit(2);
      sent += static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(channel[1]);
  char chunk[256];
  for (ssize_t n; (n = read(channel[0], chunk, sizeof chunk)) != 0;) {
    if (n > 0) outcome.result.append(chunk, static_cast<size_t>(n));
    if (n < 0 && errno != EINTR) break;
  }
  close(channel[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) {
    outcome.ending = "no child";
  } else if (WIFSIGNALED(status)) {
    outcome.ending = std::string("killed by ") + strsignal(WTERMSIG(status));
  } else {
    outcome.finished = WEXITSTATUS(status) == 0;
    if (!outcome.finished) outcome.ending = "exit status " + std::to_string(WEXITSTATUS(status));
  }
  return outcome;
}

// Another process that holds read locks on every byte of a file, data and
// beyond, as any process that may read the file can; ended when this object
// goes. `holding()` is false when the child could not take them.
class ReadLockHolder {
 public:
  explicit ReadLockHolder(const std::string& path) {
    int ready[2];
    if (pipe(ready) != 0) return;
    child_ = fork();
    if (child_ == 0) {
      close(ready[0]);
      const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
      struct flock lock {};
      lock.l_type = F_RDLCK;
      lock.l_whence = SEEK_SET;
      lock.l_len = 0;
      const char byte = fd >= 0 && fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 'y' : 'n';
      [[maybe_unused]] ssize_t written = write(ready[1], &byte, 1);
      for (;;) pause();
    }
    close(ready[1]);
    char byte = 0;
    holding_ = child_ > 0 && read(ready[0], &byte, 1) == 1 && byte == 'y';
    close(ready[0]);
  }
  ~ReadLockHolder() {
    if (child_ <= 0) return;
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  ReadLockHolder(const ReadLockHolder&) = delete;
  ReadLockHolder& operator=(const ReadLockHolder&) = delete;

  bool holding() const { return holding_; }

 private:
  pid_t child_ = -1;
  bool holding_ = false;
};

}  // namespace devedu::testing

#endif  // DEVEDU_FRAMEWORK_TESTING_CHILD_PROCESS_H_
