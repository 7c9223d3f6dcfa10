// The file search through symbolic links, which only POSIX systems let a
// test plant without privileges.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "devedu/tq_ut.h"
#include "foundation/testing/file_search_fixture.h"

namespace {

using devedu::testing::FileSearchTest;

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

}  // namespace
