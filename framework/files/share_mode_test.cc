#include "framework/files/share_mode_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "framework/base/last_error.h"
#include "framework/testing/child_process.h"
#include "framework/testing/test_support.h"

namespace {

using namespace devedu::framework;

class ShareModeTest : public ::testing::Test {
 protected:
  int Open(int mode = O_RDWR) {
    int fd = open(path_.c_str(), mode | O_CREAT | O_CLOEXEC, 0644);
    fds_.push_back(fd);
    return fd;
  }
  ~ShareModeTest() override {
    for (int fd : fds_) close(fd);
  }
  devedu::testing::ScratchFolder folder_;
  std::string path_ = folder_ / "shared.log";
  std::vector<int> fds_;
};

TEST_F(ShareModeTest, SecondWriterIsRefusedWhileTheFirstSharesReadingOnly) {
  ASSERT_TRUE(ClaimShareMode(Open(), kAccessWrite, kShareRead));
  EXPECT_FALSE(ClaimShareMode(Open(), kAccessWrite, kShareRead));
  EXPECT_EQ(GetLastError(), kSharingViolation);
  EXPECT_TRUE(ClaimShareMode(Open(), kAccessRead, kShareRead | kShareWrite));
}

TEST_F(ShareModeTest, AReaderThatDeniesWritingKeepsWritersOut) {
  ASSERT_TRUE(ClaimShareMode(Open(), kAccessRead, kShareRead));
  EXPECT_FALSE(ClaimShareMode(Open(), kAccessWrite, kShareRead | kShareWrite));
}

TEST_F(ShareModeTest, ClaimEndsWhenTheFileIsClosed) {
  int first = Open();
  ASSERT_TRUE(ClaimShareMode(first, kAccessWrite, kShareRead));
  close(first);
  fds_.erase(fds_.begin());
  EXPECT_TRUE(ClaimShareMode(Open(), kAccessWrite, kShareRead));
}

TEST_F(ShareModeTest, HoldsAcrossProcesses) {
  ASSERT_TRUE(ClaimShareMode(Open(), kAccessWrite, kShareRead));
  pid_t child = fork();
  if (child == 0) {
    int fd = open(path_.c_str(), O_RDWR);
    _exit(ClaimShareMode(fd, kAccessWrite, kShareRead) ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the child process was let in";
}

TEST_F(ShareModeTest, ClaimsWorkOnReadOnlyDescriptors) {
  ASSERT_TRUE(ClaimShareMode(Open(O_RDONLY), kAccessRead, kShareNone)) << GetLastError();
  EXPECT_FALSE(ClaimShareMode(Open(O_RDONLY), kAccessRead, kShareRead | kShareWrite));
  EXPECT_EQ(GetLastError(), kSharingViolation);
  EXPECT_FALSE(ClaimShareMode(Open(), kAccessWrite, kShareRead | kShareWrite));
  EXPECT_EQ(GetLastError(), kSharingViolation);
}

TEST_F(ShareModeTest, ARefusedClaimLeavesNothingBehind) {
  int reader = Open(O_RDONLY);
  ASSERT_TRUE(ClaimShareMode(reader, kAccessRead, kShareRead | kShareWrite));
  EXPECT_FALSE(ClaimShareMode(Open(), kAccessWrite, kShareNone));  // it denies the reader
  close(reader);
  fds_.erase(fds_.begin());
  EXPECT_TRUE(ClaimShareMode(Open(O_RDONLY), kAccessRead, kShareRead | kShareWrite))
      << "the refused open's denials outlived it";
}

// Another process holds locks on every byte the claims use: read locks,
// which anyone who may read the file can take, or write locks, which anyone
// who may write it can. A claim is refused at once rather than waiting for
// that process to let go; run in a child so that waiting fails the test.
TEST_F(ShareModeTest, AnotherProcessHoldingLocksNeverMakesAClaimWait) {
  struct {
    const char* what;
    int mode;
    short type;
  } holders[] = {{"reader", O_RDONLY, F_RDLCK}, {"writer", O_RDWR, F_WRLCK}};
  for (const auto& holder : holders) {
    int ours = Open();
    struct flock lock {};
    lock.l_type = holder.type;
    lock.l_whence = SEEK_SET;
    lock.l_start = off_t{1} << 62;
    lock.l_len = 0;  // to the end of the largest file
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t holder_pid = fork();
    if (holder_pid == 0) {
      // A process of its own: only its locks are the other process's.
      close(ready[0]);
      int fd = open(path_.c_str(), holder.mode | O_CLOEXEC);
      bool locked = fd >= 0 && fcntl(fd, F_OFD_SETLK, &lock) == 0;
      char byte = locked ? 'y' : 'n';
      [[maybe_unused]] ssize_t w = write(ready[1], &byte, 1);
      pause();
      _exit(0);
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    ASSERT_EQ(byte, 'y') << holder.what;
    devedu::testing::ChildOutcome outcome = devedu::testing::RunInChild(
        [ours] {
          bool claimed = ClaimShareMode(ours, kAccessRead | kAccessWrite, kShareRead | kShareWrite);
          return claimed ? std::string("claimed") : std::to_string(GetLastError());
        },
        5);
    kill(holder_pid, SIGKILL);
    waitpid(holder_pid, nullptr, 0);
    EXPECT_TRUE(outcome.finished) << holder.what << ": " << outcome.ending;
    EXPECT_EQ(outcome.result, std::to_string(kSharingViolation)) << holder.what;
  }
}

// Of two conflicting claims made at the same moment, at most one is
// granted, however their steps interleave.
TEST_F(ShareModeTest, TwoRacingWritersAreNeverBothLetIn) {
  for (int round = 0; round < 200; ++round) {
    int first = Open(), second = Open();
    std::atomic<int> ready{0};
    bool granted[2] = {};
    auto claim = [&](int fd, bool* result) {
      ++ready;
      while (ready.load() < 2) {
      }
      *result = ClaimShareMode(fd, kAccessWrite, kShareRead);
    };
    std::thread a(claim, first, &granted[0]), b(claim, second, &granted[1]);
    a.join();
    b.join();
    ASSERT_FALSE(granted[0] && granted[1]) << "round " << round;
    for (int fd : fds_) close(fd);
    fds_.clear();
  }
}

}  // namespace
