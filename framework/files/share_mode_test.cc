#include "framework/files/share_mode.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "framework/base/last_error.h"
#include "framework/testing/test_support.h"

namespace {

using namespace devedu::framework;

class ShareModeTest : public ::testing::Test {
 protected:
  int Open() {
    int fd = open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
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

}  // namespace
