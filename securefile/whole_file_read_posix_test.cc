/*
 * Exercises the POSIX side of the whole-file read: the status, error text and number of opens each
 * failure gives, refusal while another process writes or holds locks, a file shortened mid-read,
 * and what file watchers see. Each case reads through the fixture's Read, which counts opens with
 * a fault point that fails nothing. Child processes hold the file from outside, or take a crash or
 * a hang so that it fails only the test.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "devedu/tq_ut.h"
#include "framework/base/fault_injection.h"
#include "framework/files/shared_file.h"
#include "framework/testing/child_process.h"
#include "framework/testing/test_support.h"
#include "securefile/testing/whole_file_read_fixture.h"

namespace {

using devedu::testing::kReadOnlyWriteView;
using devedu::testing::kReadSharingAll;
using devedu::testing::kReadWriteMapping;
using devedu::testing::Result;
using devedu::testing::WholeFileReadTest;

using devedu::framework::FaultPoint;
using devedu::framework::ScopedFault;
using devedu::framework::ScopedFaultAction;

// The iterator's own descriptor is counted alike on every call, so two counts compare fairly.
size_t OpenDescriptors() {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                           std::filesystem::directory_iterator()));
}

TEST_F(WholeFileReadTest, AReadWriteMappingOfAFileOpenedForReadingIsRefused) {
  devedu::testing::WriteBytes(path_, "quotes");
  int status = 0;
  CString error;
  std::unique_ptr<BYTE[]> raw(
      TQ_UT_RawOpenReadFile(path_.c_str(), &status, error, kReadSharingAll, kReadWriteMapping, 0));
  EXPECT_FALSE(raw) << "a read-write mapping of a file opened for reading";
  EXPECT_EQ(status, -1);
  // The file is opened for reading only, so asking for a read-write mapping fails at the mapping
  // with EACCES.
  EXPECT_EQ(error, "CreateFileMapping(13:Permission denied) error");
}

struct FailureCase {
  const char* what;
  int tries;
  DWORD mapping;
  int mode;
  int expected_attempts;
  int status;
  const char* error;
};

TEST_F(WholeFileReadTest, FailuresGiveTheirStatusTextAndNumberOfAttempts) {
  const std::string empty = folder_ / "empty.dat";
  const std::string fifo = folder_ / "pipe";
  const std::string huge = folder_ / "huge.dat";
  devedu::testing::WriteBytes(empty, "");
  devedu::testing::WriteBytes(path_, "abc");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  devedu::testing::WriteBytes(huge, "");
  // 2^31 bytes is one more than the largest size the read accepts, 0x7FFFFFFF.
  std::filesystem::resize_file(huge, std::uint64_t{1} << 31);  // sparse
  const std::string missing = folder_ / "missing.dat";
  const std::string device = "/dev/zero";
  // Tries of zero or less still make one attempt; an empty or too big file ends the loop at its
  // first attempt whatever the tries; other failures use every try.
  struct {
    const std::string& path;
    FailureCase c;
  } cases[] = {
      {missing, {"missing", 4, 0, 0, 4, -1, "open error(2:No such file or directory)"}},
      {missing, {"missing, threaded", 3, 0, -1, 3, -1, "open error(2:No such file or directory)"}},
      {missing, {"tries 0", 0, 0, 0, 1, -1, "open error(2:No such file or directory)"}},
      {missing, {"tries negative", -5, 0, 0, 1, -1, "open error(2:No such file or directory)"}},
      {empty, {"empty", 5, 0, 0, 1, 0, "data empty"}},
      {huge, {"2 GiB", 5, 0, 0, 1, -999, "too big data "}},
      {fifo, {"FIFO", 2, 0, 0, 2, -1, "open error(22:Invalid argument)"}},
      {device, {"device", 2, 0, 0, 2, -1, "open error(22:Invalid argument)"}},
      {path_,
       {"view", 2, kReadOnlyWriteView, 0, 2, -1, "MapViewOfFile(13:Permission denied) error"}},
  };
  // Taken once before all cases: every failed read must close whatever it opened, or later counts
  // drift.
  const size_t descriptors = OpenDescriptors();
  for (const auto& [path, c] : cases) {
    Result result = Read(path, c.tries, 0, c.mapping, c.mode);
    EXPECT_EQ(OpenDescriptors(), descriptors) << c.what;
    EXPECT_FALSE(result.buffer) << c.what;
    EXPECT_EQ(result.status, c.status) << c.what;
    EXPECT_EQ(result.error, c.error) << c.what;
    EXPECT_EQ(result.attempts, c.expected_attempts) << c.what;
  }
}

TEST_F(WholeFileReadTest, AFileAnotherProcessWritesIsRetriedUnlessReadersShareWriting) {
  const std::string content = "held by the writer";
  devedu::testing::WriteBytes(path_, content);
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  // The child opens the file for writing, sharing reading and writing, and keeps it open until the
  // parent releases it.
  pid_t child = fork();
  if (child == 0) {
    close(ready[0]);
    close(release[1]);
    namespace fw = devedu::framework;
    auto writer = fw::SharedFile::OpenExisting(path_, fw::kGenericWrite,
                                               fw::kFileShareRead | fw::kFileShareWrite);
    char byte = writer ? 'y' : 'n';
    [[maybe_unused]] ssize_t w = write(ready[1], &byte, 1);
    // Returns only at end of file, when the parent closes release[1], so the writer stays open
    // through both reads.
    [[maybe_unused]] ssize_t r = read(release[0], &byte, 1);  // until the parent closes it
    _exit(0);
  }
  ASSERT_GT(child, 0);
  close(ready[1]);
  close(release[0]);
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');

  // The default open shares reading only, so it is refused on each of the three tries while a
  // writer holds the file.
  Result refused = Read(path_, 3);
  EXPECT_FALSE(refused.buffer);
  EXPECT_EQ(refused.status, -1);
  EXPECT_EQ(refused.error, "open error(16:Device or resource busy)");
  EXPECT_EQ(refused.attempts, 3);
  // Sharing writing as well lets the first try through.
  Result shared = Read(path_, 3, kReadSharingAll);
  EXPECT_EQ(shared.bytes(), content);
  EXPECT_EQ(shared.attempts, 1);

  close(release[1]);
  close(ready[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // The writer never wrote, so the file still holds what it was given.
  EXPECT_EQ(devedu::testing::ReadBytes(path_), content);
}

// Another process cuts the file short after its size was taken. Copying
// from a view of it would fault (SIGBUS) and end the host; the read fails
// like a view that cannot be read and is retried. In a child process, so a
// fault fails the test instead of ending the run.
TEST_F(WholeFileReadTest, AFileShortenedDuringTheReadFailsWithoutAFault) {
  // More than three 4096-byte pages; mode -1 sends the second attempt to the worker thread.
  const std::string content(3 * 4096 + 100, 'q');
  for (int mode : {0, -1}) {
    devedu::testing::WriteBytes(path_, content);
    devedu::testing::ChildOutcome outcome = devedu::testing::RunInChild(
        [&] {
          ScopedFaultAction shorten(FaultPoint::kRead, [&] {
            std::filesystem::resize_file(path_, std::filesystem::file_size(path_) / 2);
          });
          Result result = Read(path_, 2, 0, 0, mode);
          return std::to_string(result.attempts) + " " + std::to_string(result.status) + " " +
                 result.error.GetString() + (result.buffer ? " buffer" : "");
        },
        10);
    EXPECT_TRUE(outcome.finished) << "mode " << mode << ": " << outcome.ending;
    // Both attempts fail with the view's error text and status -1, and no buffer comes back.
    EXPECT_EQ(outcome.result, "2 -1 MapViewOfFile(5:Input/output error) error") << "mode " << mode;
  }
}

// File watchers see a read, not a write: the file is opened read-only, and
// read permission is all it needs.
TEST_F(WholeFileReadTest, AReadIsNoWriteToFileWatchers) {
  devedu::testing::WriteBytes(path_, "watched");
  // Without write permission an open that asked to write would fail, so a successful read shows
  // that only read access is asked for.
  ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
  int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watcher, 0);
  ASSERT_GE(inotify_add_watch(watcher, path_.c_str(), IN_ALL_EVENTS), 0);
  for (DWORD access : {DWORD{0}, kReadSharingAll}) {
    Result result = Read(path_, 1, access);
    EXPECT_EQ(result.bytes(), "watched");
  }
  uint32_t seen = 0;
  alignas(inotify_event) char events[4096];
  // The watcher is non-blocking, so read fails once the queue is empty and ends the loop; each
  // event is followed by a name of len bytes.
  for (ssize_t got; (got = read(watcher, events, sizeof events)) > 0;) {
    for (char* at = events; at < events + got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(at);
      seen |= event->mask;
      at += sizeof(inotify_event) + event->len;
    }
  }
  close(watcher);
  EXPECT_TRUE(seen & IN_CLOSE_NOWRITE) << std::hex << seen;
  // Closing a read-only descriptor gives IN_CLOSE_NOWRITE; a write, a change or an attribute
  // change would set the other bits.
  EXPECT_FALSE(seen & (IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB)) << std::hex << seen;
}

// Anyone who may read the file can hold locks on it. The read is refused
// at once with the sharing violation, and retried; it never waits for that
// process. In a child process, so waiting fails the test.
TEST_F(WholeFileReadTest, AnotherProcessHoldingLocksNeverMakesAReadWait) {
  devedu::testing::WriteBytes(path_, "locked");
  devedu::testing::ReadLockHolder holder(path_);
  ASSERT_TRUE(holder.holding());
  devedu::testing::ChildOutcome outcome = devedu::testing::RunInChild(
      [&] {
        Result result = Read(path_, 2);
        return std::to_string(result.attempts) + " " + result.error.GetString();
      },
      10);
  EXPECT_TRUE(outcome.finished) << outcome.ending;
  // Both tries are refused at once with EBUSY instead of waiting for the holder.
  EXPECT_EQ(outcome.result, "2 open error(16:Device or resource busy)");
}

TEST_F(WholeFileReadTest, NullArgumentsGiveAClearFailure) {
  CString error;
  // A null path is opened as an empty one, which does not exist; a null status is replaced by a
  // local.
  EXPECT_EQ(TQ_UT_RawOpenReadFile(nullptr, nullptr, error, 0, 0, 0), nullptr);
  EXPECT_EQ(error, "open error(2:No such file or directory)");
  // With mode -1 the second try runs on the worker thread and gets the same null path and status.
  EXPECT_EQ(TQ_UT_OpeReadFile(nullptr, 2, 0, nullptr, error, 0, 0, -1), nullptr);
}

}  // namespace
