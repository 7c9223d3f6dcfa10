#include "framework/files/directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "framework/base/last_error.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::framework::DirectoryEntry;
using devedu::framework::DirectoryReader;
using devedu::framework::MatchesWildcard;

TEST(DirectoryReaderTest, ListsFilesAndFoldersThenEndsCleanly) {
  devedu::testing::ScratchFolder folder;
  devedu::testing::WriteBytes(folder / "a.txt", "x");
  mkdir((folder / "sub").c_str(), 0755);
  DirectoryReader reader(folder.path());
  ASSERT_TRUE(reader.ok());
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
  EXPECT_FALSE(reader.Next(entry));
}

TEST(WildcardTest, MatchesWithoutRegardToCase) {
  EXPECT_TRUE(MatchesWildcard("TQDebug_20260101.log", "TQDebug_*.log"));
  EXPECT_TRUE(MatchesWildcard("tqdebug_x.LOG", "TQDebug_*.log"));
  EXPECT_FALSE(MatchesWildcard("TQDebug_1.log.bak", "TQDebug_*.log"));
  EXPECT_TRUE(MatchesWildcard("a1", "a?"));
}

}  // namespace
