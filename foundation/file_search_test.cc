/*
 * Checks that TQ_UT_SearchFile matches file names by extension, can recurse, and appends to the
 * caller's list. It also checks that TQ_UT_FileExists reports 1 only for an existing file, never
 * for a folder, a missing path or null.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devedu/tq_ut.h"
#include "foundation/testing/file_search_fixture.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::testing::FileSearchTest;
using devedu::testing::ScratchFolder;
using devedu::testing::WriteBytes;

TEST_F(FileSearchTest, MatchesTheLastExtensionWithoutRegardToCase) {
  // The list is compared exactly, so "A.INI" and "b.tar.ini" matching "ini" shows that case is
  // ignored and only the last extension counts.
  EXPECT_EQ(Search(false), Paths({"A.INI", "b.tar.ini", "ini"}));
}

TEST_F(FileSearchTest, RecursiveSearchSkipsFoldersStartingWithADot) {
  EXPECT_EQ(Search(true), Paths({"A.INI", "b.tar.ini", "ini", "sub/d.Ini"}));
}

TEST_F(FileSearchTest, KeepsEarlierEntriesAndIgnoresAMissingFolder) {
  std::vector<std::string> found{"kept"};
  // A missing folder is not an error: the list keeps "kept" and gains nothing.
  EXPECT_EQ(TQ_UT_SearchFile(found, folder_ / "missing", "ini", true), 0);
  EXPECT_EQ(found, std::vector<std::string>{"kept"});
  EXPECT_EQ(TQ_UT_SearchFile(found, folder_.path(), "TXT", false), 0);
  // Matches are appended after the existing entries as full paths, and "TXT" finds "c.txt".
  EXPECT_EQ(found, (std::vector<std::string>{"kept", folder_ / "c.txt"}));
}

TEST(FileExistsTest, OnlyExistingFilesCount) {
  ScratchFolder folder;
  WriteBytes(folder / "f", "");
  EXPECT_EQ(TQ_UT_FileExists((folder / "f").c_str()), 1);
  EXPECT_EQ(TQ_UT_FileExists(folder.path().c_str()), 0);
  EXPECT_EQ(TQ_UT_FileExists((folder / "none").c_str()), 0);
  EXPECT_EQ(TQ_UT_FileExists(nullptr), 0);
}

}  // namespace
