/*
 * Exercises the binary input and output files against real scratch files, a FIFO, devices and
 * injected faults. The last error is checked after each failure.
 */
#include "framework/files/binary_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <string>

#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/testing/child_process.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::framework::CreateMode;
using devedu::framework::FaultPoint;
using devedu::framework::GetLastError;
using devedu::framework::InputFile;
using devedu::framework::OutputFile;
using devedu::framework::ScopedFault;
using devedu::testing::PermissionsOf;
using devedu::testing::ReadBytes;
using devedu::testing::ScratchFolder;
using devedu::testing::WriteBytes;

TEST(InputFileTest, ReadsAtOffsetsAndRefusesToReadPastTheEnd) {
  ScratchFolder folder;
  // The length constructor keeps the embedded NUL, so the file holds 7 bytes.
  WriteBytes(folder / "f", std::string("ab\0cdef", 7));
  auto file = InputFile::Open(folder / "f");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->size(), 7);
  char part[4] = {};
  ASSERT_TRUE(file->ReadAt(1, part, 3));
  EXPECT_EQ(std::string(part, 3), std::string("b\0c", 3));
  // Offset 5 plus 3 bytes needs byte 8 of a 7-byte file; only 2 bytes arrive, so the read fails
  // with EIO.
  EXPECT_FALSE(file->ReadAt(5, part, 3));
  EXPECT_EQ(GetLastError(), EIO);
}

TEST(InputFileTest, MissingFileAndFolderCannotBeOpened) {
  ScratchFolder folder;
  EXPECT_FALSE(InputFile::Open(folder / "missing"));
  EXPECT_EQ(GetLastError(), ENOENT);
  // Opening a folder is refused with EISDIR rather than succeeding.
  EXPECT_FALSE(InputFile::Open(folder.path()));
  EXPECT_EQ(GetLastError(), EISDIR);
}

// Each open runs in a child: one that waits for a FIFO's other end fails
// the test by the alarm instead of hanging it.
TEST(BinaryFileTest, NeitherKindOfOpenWaitsForAFifo) {
  ScratchFolder folder;
  const std::string fifo = folder / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct {
    const char* what;
    std::function<bool()> open;
    int error;
  } cases[] = {
      {"read", [&] { return InputFile::Open(fifo) != nullptr; }, EINVAL},
      {"read a device", [] { return InputFile::Open("/dev/null") != nullptr; }, EINVAL},
      {"create", [&] { return OutputFile::Create(fifo, CreateMode::kTruncate) != nullptr; }, ENXIO},
  };
  // The child's result is "opened" or the last error as a number, so each case compares it with
  // its expected errno.
  for (const auto& c : cases) {
    devedu::testing::ChildOutcome outcome = devedu::testing::RunInChild(
        [&] { return c.open() ? std::string("opened") : std::to_string(GetLastError()); }, 5);
    EXPECT_TRUE(outcome.finished) << c.what << ": " << outcome.ending;
    EXPECT_EQ(outcome.result, std::to_string(c.error)) << c.what;
  }
}

TEST(BinaryFileTest, InjectedOpenFaultRefusesBothKindsOfOpen) {
  ScratchFolder folder;
  WriteBytes(folder / "f", "abc");
  // An open refused by the injected fault never reaches the system, so the truncating create below
  // empties nothing.
  ScopedFault fault(FaultPoint::kOpen, EACCES, 2);
  EXPECT_FALSE(InputFile::Open(folder / "f"));
  EXPECT_EQ(GetLastError(), EACCES);
  EXPECT_FALSE(OutputFile::Create(folder / "f", CreateMode::kTruncate));
  EXPECT_EQ(GetLastError(), EACCES);
  EXPECT_EQ(ReadBytes(folder / "f"), "abc");  // the refused create truncated nothing
}

TEST(InputFileTest, InjectedReadFaultFailsTheRead) {
  ScratchFolder folder;
  WriteBytes(folder / "f", "abc");
  auto file = InputFile::Open(folder / "f");
  ASSERT_TRUE(file);
  char byte = 0;
  {
    ScopedFault fault(FaultPoint::kRead, EIO);
    EXPECT_FALSE(file->ReadAt(0, &byte, 1));
  }
  EXPECT_TRUE(file->ReadAt(0, &byte, 1));
  EXPECT_EQ(byte, 'a');
}

TEST(OutputFileTest, TruncatesOrRefusesAnExistingFile) {
  ScratchFolder folder;
  std::string path = folder / "f";
  WriteBytes(path, "old contents");
  // The exclusive mode refuses an existing name with EEXIST and leaves its contents alone.
  EXPECT_FALSE(OutputFile::Create(path, CreateMode::kExclusive));
  EXPECT_EQ(GetLastError(), EEXIST);
  auto file = OutputFile::Create(path, CreateMode::kTruncate);
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->Write("new", 3));
  // A zero-length write succeeds without calling the system, since the write loop never runs.
  ASSERT_TRUE(file->Write("", 0));
  EXPECT_TRUE(file->Sync());
  EXPECT_TRUE(file->Close());
  // The truncating create dropped "old contents", so only the new bytes remain.
  EXPECT_EQ(ReadBytes(path), "new");
}

TEST(OutputFileTest, NewFileGetsTheRequestedPermissions) {
  ScratchFolder folder;
  // A umask of 022 clears no bit of 0700, so the file must get exactly 0700. The mask is restored
  // at once so later tests see the old one.
  mode_t old_mask = umask(022);
  auto file = OutputFile::Create(folder / "prog", CreateMode::kExclusive, 0700);
  umask(old_mask);
  ASSERT_TRUE(file);
  EXPECT_EQ(PermissionsOf(folder / "prog"), 0700u);
}

TEST(OutputFileTest, FullDeviceAndInjectedFaultsFail) {
  // /dev/full opens normally, but every write to it fails with ENOSPC.
  auto full = OutputFile::Create("/dev/full", CreateMode::kTruncate);
  ASSERT_TRUE(full);
  EXPECT_FALSE(full->Write("x", 1));
  EXPECT_EQ(GetLastError(), ENOSPC);

  ScratchFolder folder;
  auto file = OutputFile::Create(folder / "f", CreateMode::kTruncate);
  ASSERT_TRUE(file);
  // Both faults are live at once; each call fails with its own error, and the last error holds the
  // latest, Sync's EIO.
  ScopedFault write_fault(FaultPoint::kWrite, ENOSPC);
  ScopedFault sync_fault(FaultPoint::kSync, EIO);
  EXPECT_FALSE(file->Write("x", 1));
  EXPECT_FALSE(file->Sync());
  EXPECT_EQ(GetLastError(), EIO);
}

TEST(OutputFileTest, TakesThePermissionsOfTheOriginal) {
  ScratchFolder folder;
  WriteBytes(folder / "original", "x");
  // The copy is created with 0600 and must end with the original's 0640.
  chmod((folder / "original").c_str(), 0640);
  auto original = InputFile::Open(folder / "original");
  auto copy = OutputFile::Create(folder / "copy", CreateMode::kExclusive, 0600);
  ASSERT_TRUE(original && copy);
  EXPECT_TRUE(copy->TakeAttributesOf(*original));
  EXPECT_EQ(PermissionsOf(folder / "copy"), 0640u);
}

}  // namespace
