/*
 * Checks DirectoryReader on POSIX. It lists every entry with "." and ".." and whether each is a
 * folder, then ends with last error 0. It fails on a missing folder with ENOENT, and it identifies
 * the folder it reads by device and inode whatever path reached it.
 */
#include "framework/files/directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>

#include "framework/base/last_error.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::framework::DirectoryEntry;
using devedu::framework::DirectoryReader;

TEST(DirectoryReaderTest, ListsFilesAndFoldersThenEndsCleanly) {
  devedu::testing::ScratchFolder folder;
  devedu::testing::WriteBytes(folder / "a.txt", "x");
  mkdir((folder / "sub").c_str(), 0755);
  DirectoryReader reader(folder.path());
  ASSERT_TRUE(reader.ok());
  // Entries come in file system order, so they are compared as a set.
  std::set<std::pair<std::string, bool>> seen;
  DirectoryEntry entry;
  while (reader.Next(entry)) seen.emplace(entry.name, entry.is_directory);
  EXPECT_EQ(devedu::framework::GetLastError(), 0);
  EXPECT_EQ(seen, (std::set<std::pair<std::string, bool>>{
                      {".", true}, {"..", true}, {"a.txt", false}, {"sub", true}}));
}

TEST(DirectoryReaderTest, MissingFolderIsNotOk) {
  DirectoryReader reader("/nonexistent/devedu");
  EXPECT_FALSE(reader.ok());
  EXPECT_EQ(devedu::framework::GetLastError(), ENOENT);
  DirectoryEntry entry;
  // A reader that failed to open yields no entries.
  EXPECT_FALSE(reader.Next(entry));
}

TEST(DirectoryReaderTest, NamesTheFolderItReadsByDeviceAndInode) {
  devedu::testing::ScratchFolder folder;
  mkdir((folder / "sub").c_str(), 0755);
  ASSERT_EQ(symlink("sub", (folder / "link").c_str()), 0);
  // The link and sub/.. paths reach sub and the scratch folder by other names, so their ids must
  // match those folders.
  DirectoryReader sub(folder / "sub"), link(folder / "link"), up(folder / "sub/.."),
      top(folder.path());
  struct stat info {};
  ASSERT_EQ(stat((folder / "sub").c_str(), &info), 0);
  EXPECT_EQ(sub.folder_id(), (devedu::framework::FileId{info.st_dev, info.st_ino}));
  EXPECT_EQ(link.folder_id(), sub.folder_id());
  EXPECT_EQ(up.folder_id(), top.folder_id());
  EXPECT_NE(top.folder_id(), sub.folder_id());
}

}  // namespace
