#include "framework/files/shared_file.h"

#include <sys/stat.h>

#include <cerrno>

#include <gtest/gtest.h>

#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/files/share_mode.h"
#include "framework/testing/test_support.h"

namespace {

using namespace devedu::framework;

class SharedFileTest : public ::testing::Test {
 protected:
  SharedFileTest() { devedu::testing::WriteBytes(path_, "12345"); }
  devedu::testing::ScratchFolder folder_;
  std::string path_ = folder_ / "data.bin";
};

TEST_F(SharedFileTest, OpensWithTheAccessAskedForAndTellsTheSize) {
  auto file = SharedFile::OpenExisting(path_, kGenericRead | kGenericWrite, kFileShareRead);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->access(), kAccessRead | kAccessWrite);
  std::uint64_t size = 0;
  ASSERT_TRUE(file->GetSize(&size));
  EXPECT_EQ(size, 5u);
}

TEST_F(SharedFileTest, FailuresSetTheLastError) {
  EXPECT_FALSE(SharedFile::OpenExisting(folder_ / "missing", kGenericRead, kFileShareRead));
  EXPECT_EQ(GetLastError(), ENOENT);
  {
    ScopedFault denied(FaultPoint::kOpen, EACCES, 1);
    EXPECT_FALSE(SharedFile::OpenExisting(path_, kGenericRead, kFileShareRead));
    EXPECT_EQ(GetLastError(), EACCES);
  }
  EXPECT_FALSE(SharedFile::OpenExisting(folder_.path(), kGenericRead, kFileShareRead));
  EXPECT_EQ(GetLastError(), EISDIR);
}

TEST_F(SharedFileTest, ShareModesHoldBetweenOpens) {
  auto writer = SharedFile::OpenExisting(path_, kGenericWrite, kFileShareRead | kFileShareWrite);
  ASSERT_TRUE(writer);
  EXPECT_FALSE(SharedFile::OpenExisting(path_, kGenericRead, kFileShareRead));
  EXPECT_EQ(GetLastError(), kSharingViolation);
  EXPECT_TRUE(SharedFile::OpenExisting(path_, kGenericRead, kFileShareRead | kFileShareWrite));
}

TEST_F(SharedFileTest, AFileThatIsNotRegularHasNoSize) {
  const std::string fifo = folder_ / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto file = SharedFile::OpenExisting(fifo, kGenericRead, kFileShareRead);
  ASSERT_TRUE(file);
  std::uint64_t size = 0;
  EXPECT_FALSE(file->GetSize(&size));
  EXPECT_EQ(GetLastError(), EINVAL);
}

}  // namespace
