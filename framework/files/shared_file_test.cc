/*
 * Checks SharedFile on POSIX against a five-byte scratch file. It covers how generic rights become
 * the access the file reports and the mode its descriptor is opened with, the errors a failed open
 * leaves, share claims between opens, and exact reads at an offset. A FIFO and /dev/null must be
 * refused with EINVAL, each tried in a child process, so an open that blocks shows up as an
 * unfinished child. Read-only files still take share claims: one made read-only with chmod, and
 * the running program itself.
 */
#include "framework/files/shared_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/files/share_mode.h"
#include "framework/testing/child_process.h"
#include "framework/testing/test_support.h"

namespace {

using namespace devedu::framework;

class SharedFileTest : public ::testing::Test {
 protected:
  // folder_ and path_ are initialised in declaration order before this body runs, so the five
  // bytes go into the scratch folder. The size and read tests rely on those bytes.
  SharedFileTest() { devedu::testing::WriteBytes(path_, "12345"); }
  devedu::testing::ScratchFolder folder_;
  std::string path_ = folder_ / "data.bin";
};

TEST_F(SharedFileTest, OpensWithTheAccessAskedForAndTellsTheSize) {
  // Read and write rights map to kAccessRead | kAccessWrite, with no execute. The size comes from
  // fstat and is five.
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
  // The writer shares reading and writing. A reader that shares only reading would deny the
  // writer's write access, so it is refused with kSharingViolation; one that also shares writing
  // gets in.
  auto writer = SharedFile::OpenExisting(path_, kGenericWrite, kFileShareRead | kFileShareWrite);
  ASSERT_TRUE(writer);
  EXPECT_FALSE(SharedFile::OpenExisting(path_, kGenericRead, kFileShareRead));
  EXPECT_EQ(GetLastError(), kSharingViolation);
  EXPECT_TRUE(SharedFile::OpenExisting(path_, kGenericRead, kFileShareRead | kFileShareWrite));
}

// Run in a child: an open that waits for a FIFO's writer fails the test.
TEST_F(SharedFileTest, OnlyARegularFileOpensAndNothingWaits) {
  const std::string fifo = folder_ / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A FIFO and a character device are each opened read-only and read-write. All four opens must
  // end in the child with EINVAL rather than block or succeed.
  for (const std::string& path : {fifo, std::string("/dev/null")}) {
    for (std::uint32_t access : {kGenericRead, kGenericRead | kGenericWrite}) {
      devedu::testing::ChildOutcome outcome = devedu::testing::RunInChild(
          [&] {
            auto file = SharedFile::OpenExisting(path, access, kFileShareRead);
            return file ? std::string("opened") : std::to_string(GetLastError());
          },
          5);
      EXPECT_TRUE(outcome.finished) << path << ": " << outcome.ending;
      EXPECT_EQ(outcome.result, std::to_string(EINVAL)) << path;
    }
  }
}

// The flags the system records for the descriptor.
int OpenFlags(int fd) {
  // Linux lists a descriptor's flags in octal after the "flags:" field. The result is -1 when that
  // field is not found.
  std::ifstream info("/proc/self/fdinfo/" + std::to_string(fd));
  for (std::string field; info >> field;) {
    if (field == "flags:") {
      std::string octal;
      info >> octal;
      return static_cast<int>(std::stol(octal, nullptr, 8));
    }
  }
  return -1;
}

TEST_F(SharedFileTest, OpensReadOnlyUnlessWritingIsAskedFor) {
  struct {
    std::uint32_t access;
    int mode;
  } cases[] = {{kGenericRead, O_RDONLY},
               {kGenericExecute, O_RDONLY},
               {kGenericWrite, O_RDWR},
               {kGenericRead | kGenericWrite, O_RDWR},
               {kGenericAll, O_RDWR}};
  // O_ACCMODE drops flags such as O_CLOEXEC. Execute alone opens read-only, while kGenericAll
  // includes writing and opens read-write.
  for (const auto& c : cases) {
    auto file = SharedFile::OpenExisting(path_, c.access, kFileShareRead | kFileShareWrite);
    ASSERT_TRUE(file) << std::hex << c.access;
    EXPECT_EQ(OpenFlags(file->descriptor()) & O_ACCMODE, c.mode) << std::hex << c.access;
  }
}

// Files this process may only read: one without write permission (for a
// user other than the superuser) and the running program (for anyone). They
// are read, and their share claims hold as on any other file.
TEST_F(SharedFileTest, AFileThatMayOnlyBeReadIsReadWithItsShareModes) {
  ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  for (const std::string& path : {path_, program}) {
    auto first = SharedFile::OpenExisting(path, kGenericRead, kFileShareRead);
    ASSERT_TRUE(first) << path << ": " << GetLastError();
    char byte = 0;
    EXPECT_TRUE(first->ReadAt(0, &byte, 1)) << path;
    // Sharing nothing would deny the first open's reading, so this open is refused. Sharing
    // reading, as in the next open, matches the first and gets in.
    EXPECT_FALSE(SharedFile::OpenExisting(path, kGenericRead, 0)) << path;
    EXPECT_EQ(GetLastError(), kSharingViolation) << path;
    EXPECT_TRUE(SharedFile::OpenExisting(path, kGenericRead, kFileShareRead)) << path;
  }
}

TEST_F(SharedFileTest, ReadsExactlyOrFailsWhenTheFileEndsFirst) {
  auto file = SharedFile::OpenExisting(path_, kGenericRead, kFileShareRead | kFileShareWrite);
  ASSERT_TRUE(file);
  char bytes[5] = {};
  EXPECT_TRUE(file->ReadAt(1, bytes, 4));
  EXPECT_EQ(std::string(bytes, 4), "2345");
  // Offset 1 with 4 bytes reads "2345". With 5 bytes the range runs one past the end of the
  // five-byte file, and that short read is reported as EIO.
  EXPECT_FALSE(file->ReadAt(1, bytes, 5));
  EXPECT_EQ(GetLastError(), EIO);
}

}  // namespace
