// The file search's test fixture: a folder of files whose names end in
// "ini" or not, a subfolder and a folder whose name starts with a dot.
#ifndef DEVEDU_FOUNDATION_TESTING_FILE_SEARCH_FIXTURE_H_
#define DEVEDU_FOUNDATION_TESTING_FILE_SEARCH_FIXTURE_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "devedu/tq_ut.h"
#include "framework/testing/test_support.h"

namespace devedu::testing {

class FileSearchTest : public ::testing::Test {
 protected:
  FileSearchTest() {
    for (const char* name : {"A.INI", "a.ini.bak", "b.tar.ini", "ini", ".ini", "c.txt"}) {
      WriteBytes(folder_ / name, "x");
    }
    std::filesystem::create_directory(folder_ / "sub");
    std::filesystem::create_directory(folder_ / ".hidden");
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

}  // namespace devedu::testing

#endif  // DEVEDU_FOUNDATION_TESTING_FILE_SEARCH_FIXTURE_H_
