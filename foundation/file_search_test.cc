#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "devedu/tq_ut.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::testing::ScratchFolder;
using devedu::testing::WriteBytes;

class FileSearchTest : public ::testing::Test {
 protected:
  FileSearchTest() {
    for (const char* name : {"A.INI", "a.ini.bak", "b.tar.ini", "ini", ".ini", "c.txt"}) {
      WriteBytes(folder_ / name, "x");
    }
    mkdir((folder_ / "sub").c_str(), 0755);
    mkdir((folder_ / ".hidden").c_str(), 0755);
    WriteBytes(folder_ / "sub/d.Ini", "x");
    WriteBytes(folder_ / ".hidden/e.ini", "x");
  }

  std::vector<std::string> Search(bool recursive) {
    std::vector<std::string> found;
    EXPECT_EQ(TQ_UT_SearchFile(found, folder_.path(), "ini", recursive), 0);
    std::sort(found.begin(), found.end());
    return found;
  }

  std::vector<std::string> Paths(std::initializer_list<const char*> names) {
    std::vector<std::string> paths;
    for (const char* name : names) paths.push_back(folder_ / name);
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  ScratchFolder folder_;
};

TEST_F(FileSearchTest, MatchesTheLastExtensionWithoutRegardToCase) {
  EXPECT_EQ(Search(false), Paths({"A.INI", "b.tar.ini", "ini"}));
}

TEST_F(FileSearchTest, RecursiveSearchSkipsFoldersStartingWithADot) {
  EXPECT_EQ(Search(true), Paths({"A.INI", "b.tar.ini", "ini", "sub/d.Ini"}));
}

TEST_F(FileSearchTest, KeepsEarlierEntriesAndIgnoresAMissingFolder) {
  std::vector<std::string> found{"kept"};
  EXPECT_EQ(TQ_UT_SearchFile(found, folder_ / "missing", "ini", true), 0);
  EXPECT_EQ(found, std::vector<std::string>{"kept"});
  EXPECT_EQ(TQ_UT_SearchFile(found, folder_.path(), "TXT", false), 0);
  EXPECT_EQ(found, (std::vector<std::string>{"kept", folder_ / "c.txt"}));
}

// Symbolic links to folders planted in the fixture's tree: each is a name
// relative to the searched folder and the target it points to.
struct LinkCase {
  const char* what;
  std::vector<std::pair<const char*, const char*>> links;
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.what; }

class FileSearchLinkTest : public FileSearchTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(FileSearchLinkTest, EntersEachFolderOnceAndReportsEachFileOnce) {
  for (const auto& [name, target] : GetParam().links) {
    ASSERT_EQ(symlink(target, (folder_ / name).c_str()), 0) << name;
  }
  // The search runs in a child with an alarm set: links that loop, followed
  // blindly, run a search for as long as the system lets a path grow, and
  // two of them for good. The child writes the result and the names found
  // (which path reaches a file depends on the enumeration order).
  EXPECT_EXIT(
      {
        alarm(10);
        std::vector<std::string> found;
        int error = TQ_UT_SearchFile(found, folder_.path(), "ini", true);
        std::vector<std::string> names;
        for (const std::string& path : found) {
          names.push_back(std::filesystem::path(path).filename().string());
        }
        std::sort(names.begin(), names.end());
        std::string report = "result " + std::to_string(error) + ":";
        for (const std::string& name : names) report += " " + name;
        std::fputs(report.c_str(), stderr);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^result 0: A\\.INI b\\.tar\\.ini d\\.Ini ini$");
}

INSTANTIATE_TEST_SUITE_P(Cases, FileSearchLinkTest,
                         ::testing::Values(LinkCase{"link to itself", {{"loop", "."}}},
                                           LinkCase{"link to an ancestor", {{"sub/up", ".."}}},
                                           LinkCase{"second way into a folder", {{"again", "sub"}}},
                                           LinkCase{"two links to itself",
                                                    {{"x", "."}, {"y", "."}}}));

TEST(FileExistsTest, OnlyExistingFilesCount) {
  ScratchFolder folder;
  WriteBytes(folder / "f", "");
  EXPECT_EQ(TQ_UT_FileExists((folder / "f").c_str()), 1);
  EXPECT_EQ(TQ_UT_FileExists(folder.path().c_str()), 0);
  EXPECT_EQ(TQ_UT_FileExists((folder / "none").c_str()), 0);
  EXPECT_EQ(TQ_UT_FileExists(nullptr), 0);
}

}  // namespace
