/*
 * Tests OpenRegularFile and ReadFullyAt on POSIX: which kinds of path open, that no open blocks,
 * that a created file gets the asked permissions less the umask, and that reading past a shortened
 * file's end fails with EIO. Opens run in a child process, so one that waits is ended by the alarm
 * rather than hanging the test.
 */
#include "framework/files/regular_file_posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "framework/base/last_error.h"
#include "framework/testing/child_process.h"
#include "framework/testing/test_support.h"

namespace {

using namespace devedu::framework;
using devedu::testing::ScratchFolder;

struct OpenCase {
  const char* what;
  std::function<std::string(const ScratchFolder&)> make;  // returns the path to open
  int flags;
  int error;  // 0: opens
};

// The outcome of the open as "error N" or "open FLAGS", in a child process
// so that an open that waits (a FIFO without a writer) ends the child by
// the alarm instead of hanging the test.
std::string OpenOutcome(const std::string& path, int flags) {
  // A child that does not finish reports how it ended instead of a result, and that text can never
  // equal an expected outcome.
  devedu::testing::ChildOutcome outcome = devedu::testing::RunInChild(
      [&] {
        struct stat info {};
        int fd = OpenRegularFile(path, flags, &info);
        if (fd < 0) return "error " + std::to_string(GetLastError());
        // A kept descriptor must have O_NONBLOCK cleared again, so the expected outcome is "open
        // blocking size 3", where 3 is the length of the "abc" each opening case writes.
        const bool blocking = (fcntl(fd, F_GETFL) & O_NONBLOCK) == 0;
        return std::string("open ") + (blocking ? "blocking" : "non-blocking") + " size " +
               std::to_string(info.st_size);
      },
      5);
  return outcome.finished ? outcome.result : outcome.ending;
}

TEST(RegularFileTest, OnlyARegularFileOpensAndNothingWaits) {
  const OpenCase cases[] = {
      {"regular file",
       [](const ScratchFolder& folder) {
         devedu::testing::WriteBytes(folder / "a", "abc");
         return folder / "a";
       },
       O_RDONLY, 0},
      {"link followed",
       [](const ScratchFolder& folder) {
         devedu::testing::WriteBytes(folder / "a", "abc");
         symlink((folder / "a").c_str(), (folder / "b").c_str());
         return folder / "b";
       },
       O_RDONLY, 0},
      {"link refused",
       [](const ScratchFolder& folder) {
         devedu::testing::WriteBytes(folder / "a", "abc");
         symlink((folder / "a").c_str(), (folder / "b").c_str());
         return folder / "b";
       },
       O_RDONLY | O_NOFOLLOW, ELOOP},
      {"missing", [](const ScratchFolder& folder) { return folder / "none"; }, O_RDONLY, ENOENT},
      {"folder", [](const ScratchFolder& folder) { return folder.path(); }, O_RDONLY, EISDIR},
      {"FIFO read",
       [](const ScratchFolder& folder) {
         mkfifo((folder / "p").c_str(), 0600);
         return folder / "p";
       },
       O_RDONLY, EINVAL},
      {"FIFO created or appended",
       [](const ScratchFolder& folder) {
         // O_CREAT without O_EXCL opens the existing FIFO, which the kind check then refuses with
         // EINVAL.
         mkfifo((folder / "p").c_str(), 0600);
         return folder / "p";
       },
       O_RDWR | O_CREAT | O_APPEND, EINVAL},
      {"device", [](const ScratchFolder&) { return std::string("/dev/null"); }, O_RDONLY, EINVAL},
  };
  for (const OpenCase& c : cases) {
    ScratchFolder folder;
    const std::string path = c.make(folder);
    const std::string outcome = OpenOutcome(path, c.flags);
    const std::string expected =
        c.error == 0 ? "open blocking size 3" : "error " + std::to_string(c.error);
    EXPECT_EQ(outcome, expected) << c.what;
  }
}

TEST(RegularFileTest, ANewFileGetsThePermissionsAskedFor) {
  ScratchFolder folder;
  // umask 022 takes nothing from 0640, so the mode must come out as exactly 0640. The old mask is
  // restored before any assertion can return.
  const mode_t old_mask = umask(022);
  struct stat info {};
  int fd = OpenRegularFile(folder / "new.log", O_RDWR | O_CREAT, &info, 0640);
  umask(old_mask);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(RegularFileTest, AReadOfAFileThatEndsFirstFailsWithEio) {
  ScratchFolder folder;
  devedu::testing::WriteBytes(folder / "a", "0123456789");
  int fd = OpenRegularFile(folder / "a", O_RDONLY);
  ASSERT_GE(fd, 0);
  char bytes[10] = {};
  EXPECT_TRUE(ReadFullyAt(fd, 4, bytes, 6));
  EXPECT_EQ(std::string(bytes, 6), "456789");
  // The file is truncated through its path while fd stays open. A 10-byte read from offset 0 then
  // gets 5 bytes and hits the end, which ReadFullyAt reports as EIO.
  ASSERT_EQ(truncate((folder / "a").c_str(), 5), 0);  // shortened by someone else
  EXPECT_FALSE(ReadFullyAt(fd, 0, bytes, 10));
  EXPECT_EQ(GetLastError(), EIO);
  close(fd);
}

}  // namespace
