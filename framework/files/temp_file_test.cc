/*
 * Tests CreateTempFile's naming, uniqueness, mode and failure on a missing folder, and tests that
 * RenameOverFile either replaces the target or leaves both files untouched, using an injected
 * fault and a missing source.
 */
#include "framework/files/temp_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <regex>

#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::framework::CreateTempFile;
using devedu::framework::FaultPoint;
using devedu::framework::GetLastError;
using devedu::framework::RenameOverFile;
using devedu::framework::ScopedFault;
using devedu::testing::ReadBytes;
using devedu::testing::ScratchFolder;
using devedu::testing::WriteBytes;

TEST(TempFileTest, CreatesDistinctOwnerOnlyFilesNamedFromThePrefix) {
  ScratchFolder folder;
  std::string first;
  std::string second;
  auto a = CreateTempFile(folder.path(), "ZRCC", &first);
  // A folder ending in "/" must not give a doubled separator: both names match the same pattern,
  // which has one "/".
  auto b = CreateTempFile(folder.path() + "/", "ZRCC", &second);
  ASSERT_TRUE(a && b);
  EXPECT_NE(first, second);
  // Dots in the scratch path are escaped to match literally; "ZRC" is the prefix cut to three
  // characters, and 1 to 4 hex digits cover numbers below 0x10000.
  std::regex name(std::regex_replace(folder.path(), std::regex("[.]"), "\\.") +
                  "/ZRC[0-9A-F]{1,4}\\.TMP");
  EXPECT_TRUE(std::regex_match(first, name)) << first;
  EXPECT_TRUE(std::regex_match(second, name)) << second;
  struct stat info {};
  ASSERT_EQ(stat(first.c_str(), &info), 0);
  // The default permissions of 0600 survive only if the umask keeps the owner's bits; the file is
  // created empty.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(info.st_size, 0);
}

TEST(TempFileTest, MissingFolderFails) {
  ScratchFolder folder;
  std::string name = "unchanged";
  EXPECT_FALSE(CreateTempFile(folder / "missing", "ZRCC", &name));
  EXPECT_EQ(GetLastError(), ENOENT);
  // On failure the output name is left as it was.
  EXPECT_EQ(name, "unchanged");
}

TEST(ReplaceFileTest, RenamesOverTheTargetOrLeavesBothAsTheyWere) {
  ScratchFolder folder;
  WriteBytes(folder / "target", "old");
  WriteBytes(folder / "new", "new");
  {
    // The fault makes RenameOverFile fail with EBUSY before any rename is tried, so both files are
    // still as they were afterwards.
    ScopedFault fault(FaultPoint::kRename, EBUSY);
    EXPECT_FALSE(RenameOverFile(folder / "new", folder / "target"));
    EXPECT_EQ(GetLastError(), EBUSY);
  }
  EXPECT_EQ(ReadBytes(folder / "target"), "old");
  EXPECT_EQ(ReadBytes(folder / "new"), "new");
  EXPECT_TRUE(RenameOverFile(folder / "new", folder / "target"));
  EXPECT_EQ(ReadBytes(folder / "target"), "new");
  EXPECT_FALSE(std::filesystem::exists(folder / "new"));
  // "new" was moved by the rename before, so a third try finds no source and reports ENOENT.
  EXPECT_FALSE(RenameOverFile(folder / "new", folder / "target"));
  EXPECT_EQ(GetLastError(), ENOENT);
}

}  // namespace
