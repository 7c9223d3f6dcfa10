/*
 * Tests replacing a file through a temporary file. Begin makes the temporary file, Write and
 * Finish fill it, and Commit puts it in the target's place, so the target keeps its old bytes
 * until the commit. The tests check that the target's permissions carry over and that links are
 * followed to the file they name. They check that a failed step, or a replacement dropped before
 * Commit, leaves the old bytes and no extra entry. They also check which error GetLastError
 * reports for folders, empty names, missing folders, link loops and device files, which are
 * written in place.
 */
#include "framework/files/file_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::framework::FaultPoint;
using devedu::framework::FileReplacement;
using devedu::framework::GetLastError;
using devedu::framework::ScopedFault;
using devedu::testing::EntriesOf;
using devedu::testing::PermissionsOf;
using devedu::testing::ReadBytes;
using devedu::testing::ScratchFolder;
using devedu::testing::WriteBytes;
using Names = std::vector<std::string>;

// Writes `text` through a replacement of `path`; false at the first step
// that fails.
bool Replace(const std::string& path, const std::string& text) {
  auto replacement = FileReplacement::Begin(path, "TST");
  // The && chain stops at the first false, so a failed step skips the later ones. The replacement
  // is dropped when it leaves scope, and the failure test then expects no temporary file in the
  // folder.
  return replacement && replacement->Write(text.data(), text.size()) && replacement->Finish() &&
         replacement->Commit();
}

TEST(FileReplacementTest, ReplacesTheFileKeepingItsPermissionsAndLeavesNothingElse) {
  ScratchFolder folder;
  const std::string path = folder / "f";
  WriteBytes(path, "old contents");
  // The mode is set after writing so that 0640 can only come from Begin copying the existing
  // file's mode.
  chmod(path.c_str(), 0640);
  auto replacement = FileReplacement::Begin(path, "TST");
  ASSERT_TRUE(replacement);
  EXPECT_EQ(replacement->target(), path);
  EXPECT_EQ(replacement->links(), 1u);
  // The temporary file has the target's mode before it holds any byte, so the new contents are
  // never written under other permissions.
  EXPECT_EQ(PermissionsOf(replacement->temp_name()), 0640u) << "before any byte is written";
  EXPECT_TRUE(replacement->Write("new", 3));
  EXPECT_EQ(ReadBytes(path), "old contents") << "untouched until the commit";
  EXPECT_TRUE(replacement->Finish());
  EXPECT_TRUE(replacement->Commit());
  // Dropping the replacement after a successful Commit must remove nothing; the entry check below
  // then finds only "f".
  replacement.reset();
  EXPECT_EQ(ReadBytes(path), "new");
  EXPECT_EQ(PermissionsOf(path), 0640u);
  EXPECT_EQ(EntriesOf(folder.path()), Names{"f"});
}

TEST(FileReplacementTest, TellsWhetherTheTargetMayBeWritten) {
  ScratchFolder folder;
  WriteBytes(folder / "locked", "old");
  chmod((folder / "locked").c_str(), 0444);
  auto fresh = FileReplacement::Begin(folder / "fresh", "TST");
  ASSERT_TRUE(fresh);
  // A target that does not exist yet counts as writable.
  EXPECT_TRUE(fresh->target_writable());
  // As root a 0444 file is still writable, so the locked case could not report false.
  if (geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
  auto locked = FileReplacement::Begin(folder / "locked", "TST");
  ASSERT_TRUE(locked);
  EXPECT_FALSE(locked->target_writable());
}

TEST(FileReplacementTest, ANewFileGetsThePermissionsOfAPlainCreate) {
  ScratchFolder folder;
  // Under umask 027 a plain create loses group write and every bit for others, so the new file is
  // expected at 0640.
  const mode_t previous_mask = umask(027);
  const bool replaced = Replace(folder / "new", "text");
  // The mask is restored before any assertion can return early and leave it changed for later
  // tests.
  umask(previous_mask);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(ReadBytes(folder / "new"), "text");
  EXPECT_EQ(PermissionsOf(folder / "new"), 0640u);
  EXPECT_EQ(EntriesOf(folder.path()), Names{"new"});
}

// Full disk at every step, a failing flush, a refused rename, and a
// replacement dropped before its commit: the old file keeps its bytes and
// the temporary file is gone.
TEST(FileReplacementTest, AnyFailedStepLeavesTheOldFileAndNoTemporaryFile) {
  ScratchFolder folder;
  const std::string path = folder / "f";
  // Each case names a fault point, the error it injects and a description used in the failure
  // messages.
  for (const devedu::testing::WriteStepFault& c : devedu::testing::kWriteStepFaults) {
    WriteBytes(path, "old");
    {
      // The fault is armed only inside this block, so WriteBytes and the checks after the block
      // run without it.
      ScopedFault fault(c.point, c.error);
      EXPECT_FALSE(Replace(path, "new")) << c.what;
      // The reported error must be the injected one, not one raised while the failed replacement
      // is removed.
      EXPECT_EQ(GetLastError(), c.error) << c.what;
    }
    EXPECT_EQ(ReadBytes(path), "old") << c.what;
    EXPECT_EQ(EntriesOf(folder.path()), Names{"f"}) << c.what;
  }
  WriteBytes(path, "old");
  {
    auto replacement = FileReplacement::Begin(path, "TST");
    // Write and Finish succeed, and the block ends without Commit.
    ASSERT_TRUE(replacement && replacement->Write("new", 3) && replacement->Finish());
  }
  EXPECT_EQ(ReadBytes(path), "old") << "a replacement dropped before its commit";
  EXPECT_EQ(EntriesOf(folder.path()), Names{"f"}) << "a replacement dropped before its commit";
}

// Links are followed to the file they name, relative ones from their own
// folder: that file is replaced in its folder and every link stays a link.
TEST(FileReplacementTest, LinksAreFollowedAndStayLinks) {
  ScratchFolder folder;
  std::filesystem::create_directories(folder / "a/b");
  WriteBytes(folder / "a/b/real", "old");
  chmod((folder / "a/b/real").c_str(), 0604);
  // The relative targets resolve from each link's own folder: "b/real" from a, and "a/middle" from
  // the scratch folder.
  std::filesystem::create_symlink("b/real", folder / "a/middle");
  std::filesystem::create_symlink("a/middle", folder / "first");
  auto replacement = FileReplacement::Begin(folder / "first", "TST");
  ASSERT_TRUE(replacement);
  // target() names the file at the end of both links, not the path given.
  EXPECT_EQ(replacement->target(), folder / "a/b/real");
  replacement.reset();
  ASSERT_TRUE(Replace(folder / "first", "new"));
  EXPECT_EQ(ReadBytes(folder / "a/b/real"), "new");
  // The real file's unusual 0604 is kept, so the mode was taken from the file and not from either
  // link.
  EXPECT_EQ(PermissionsOf(folder / "a/b/real"), 0604u);
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "first"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "a/middle"));
  // Only "real" remains in its folder, so no temporary file is left beside it.
  EXPECT_EQ(EntriesOf(folder / "a/b"), Names{"real"});

  // A link to a name that does not exist yet makes the file it names.
  std::filesystem::create_symlink(folder / "a/later", folder / "dangling");
  ASSERT_TRUE(Replace(folder / "dangling", "made"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "dangling"));
  EXPECT_EQ(ReadBytes(folder / "a/later"), "made");

  std::filesystem::create_symlink("loop", folder / "loop");
  // A link that names itself must end with ELOOP rather than be followed forever.
  EXPECT_FALSE(Replace(folder / "loop", "x"));
  EXPECT_EQ(GetLastError(), ELOOP);
}

TEST(FileReplacementTest, FoldersAndEmptyNamesAreRefusedAndDevicesWrittenInPlace) {
  ScratchFolder folder;
  EXPECT_FALSE(FileReplacement::Begin(folder.path(), "TST"));
  EXPECT_EQ(GetLastError(), EISDIR);
  EXPECT_FALSE(FileReplacement::Begin("", "TST"));
  EXPECT_EQ(GetLastError(), ENOENT);
  EXPECT_FALSE(FileReplacement::Begin(folder / "missing/f", "TST"));
  EXPECT_EQ(GetLastError(), ENOENT);
  // None of the refused Begin calls left anything in the folder.
  EXPECT_TRUE(EntriesOf(folder.path()).empty());

  EXPECT_TRUE(Replace("/dev/null", "x"));
  // Every write to /dev/full fails with ENOSPC, and that error reaches the caller.
  EXPECT_FALSE(Replace("/dev/full", "x"));
  EXPECT_EQ(GetLastError(), ENOSPC);
  struct stat info {};
  ASSERT_EQ(stat("/dev/full", &info), 0);
  // The device is still a character device, so it was written in place and not renamed over.
  EXPECT_TRUE(S_ISCHR(info.st_mode)) << "the device stays a device";
}

}  // namespace
