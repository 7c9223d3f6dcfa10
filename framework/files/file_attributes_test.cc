/*
 * Checks the POSIX path queries: a file, a folder, and a missing path with ENOENT. It also covers
 * an injected fault that precedes the real query, which errors count as transient, and RemoveFile
 * failing on a file already gone.
 */
#include "framework/files/file_attributes.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/testing/test_support.h"

namespace devedu::framework {
namespace {

TEST(FileAttributesTest, KindOfPathTellsFilesFromFolders) {
  testing::ScratchFolder folder;
  testing::WriteBytes(folder / "f", "x");
  EXPECT_EQ(KindOfPath(folder / "f"), PathKind::kFile);
  EXPECT_EQ(KindOfPath(folder.path()), PathKind::kDirectory);
  EXPECT_EQ(KindOfPath(folder / "none"), PathKind::kMissing);
  EXPECT_EQ(GetLastError(), ENOENT);
}

TEST(FileAttributesTest, InjectedQueryFailuresComeFirst) {
  testing::ScratchFolder folder;
  {
    // With a count of 1, only the first KindOfPath fails with EAGAIN; the second reaches stat and
    // resets the last error to 0.
    ScopedFault fault(FaultPoint::kPathQuery, EAGAIN, 1);
    EXPECT_EQ(KindOfPath(folder.path()), PathKind::kMissing);
    EXPECT_EQ(GetLastError(), EAGAIN);
    EXPECT_EQ(KindOfPath(folder.path()), PathKind::kDirectory);
    EXPECT_EQ(GetLastError(), 0);
  }
}

TEST(FileAttributesTest, OnlyConflictLikeErrorsAreTransient) {
  EXPECT_TRUE(IsTransientPathError(EAGAIN));
  EXPECT_TRUE(IsTransientPathError(EINTR));
  // Failures such as a missing, denied or overlong name are lasting and must not be retried, and 0
  // is no error at all.
  for (int error : {0, ENOENT, EACCES, ENOTDIR, ENAMETOOLONG, ELOOP}) {
    EXPECT_FALSE(IsTransientPathError(error)) << error;
  }
}

TEST(FileAttributesTest, RemoveFileReportsFailure) {
  testing::ScratchFolder folder;
  testing::WriteBytes(folder / "f", "x");
  EXPECT_TRUE(RemoveFile(folder / "f"));
  EXPECT_FALSE(RemoveFile(folder / "f"));
  EXPECT_EQ(GetLastError(), ENOENT);
}

}  // namespace
}  // namespace devedu::framework
