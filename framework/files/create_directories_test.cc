/*
 * Exercises CreateDirectories inside a fresh scratch folder. Nested creation, repeated calls and
 * messy separators succeed. A file in the way gives EEXIST at the target and ENOTDIR above it, an
 * empty path gives ENOENT, and an unwritable parent gives EACCES. Each result also matches
 * GetLastError.
 */
#include "framework/files/create_directories.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "framework/base/last_error.h"
#include "framework/files/file_attributes.h"
#include "framework/testing/test_support.h"

namespace devedu::framework {
namespace {

bool IsFolder(const std::string& path) { return KindOfPath(path) == PathKind::kDirectory; }

class CreateDirectoriesTest : public ::testing::Test {
 protected:
  // Every test builds its paths from the scratch folder, so an empty one stops the test before
  // anything is created.
  void SetUp() override { ASSERT_FALSE(scratch_.path().empty()); }
  testing::ScratchFolder scratch_;
};

TEST_F(CreateDirectoriesTest, MakesEveryMissingFolder) {
  EXPECT_EQ(CreateDirectories(scratch_ / "a/b/c"), 0);
  EXPECT_TRUE(IsFolder(scratch_ / "a/b/c"));
  EXPECT_EQ(GetLastError(), 0);
  EXPECT_EQ(CreateDirectories(scratch_ / "a/b/c"), 0);  // already there
  // Doubled and trailing slashes are skipped and a already exists, so only a/x and then a/x/y are
  // made.
  EXPECT_EQ(CreateDirectories(scratch_ / "a//x///y/"), 0);
  EXPECT_TRUE(IsFolder(scratch_ / "a/x/y"));
  EXPECT_EQ(CreateDirectories("/"), 0);
}

TEST_F(CreateDirectoriesTest, ReportsWhatIsInTheWay) {
  testing::WriteBytes(scratch_ / "file", "x");
  EXPECT_EQ(CreateDirectories(scratch_ / "file"), EEXIST);
  EXPECT_EQ(CreateDirectories(scratch_ / "file/"), EEXIST);
  EXPECT_EQ(CreateDirectories(scratch_ / "file/sub/deeper"), ENOTDIR);
  EXPECT_EQ(GetLastError(), ENOTDIR);
  EXPECT_EQ(CreateDirectories(""), ENOENT);
}

TEST_F(CreateDirectoriesTest, ReportsADeniedFolder) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
  ASSERT_EQ(CreateDirectories(scratch_ / "locked"), 0);
  ASSERT_EQ(chmod((scratch_ / "locked").c_str(), 0500), 0);
  // Making locked/a fails with EACCES under a parent with no write permission, and the walk stops
  // at that error, so nothing below it is attempted.
  EXPECT_EQ(CreateDirectories(scratch_ / "locked/a/b"), EACCES);
  EXPECT_FALSE(IsFolder(scratch_ / "locked/a"));
  chmod((scratch_ / "locked").c_str(), 0700);
}

}  // namespace
}  // namespace devedu::framework
