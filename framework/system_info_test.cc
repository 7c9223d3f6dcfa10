/*
 * Tests the POSIX queries in a scratch folder: KindOfPath tells a file, a folder and a missing
 * name apart, RemoveFile fails on a second removal, and both failures leave ENOENT as the last
 * error.
 */
#include "framework/system_info.h"

#include <gtest/gtest.h>

#include "framework/last_error.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::framework::KindOfPath;
using devedu::framework::PathKind;

TEST(SystemInfoTest, KindOfPathTellsFilesFromFolders) {
  devedu::testing::ScratchFolder folder;
  devedu::testing::WriteBytes(folder / "f", "x");
  EXPECT_EQ(KindOfPath(folder / "f"), PathKind::kFile);
  EXPECT_EQ(KindOfPath(folder.path()), PathKind::kDirectory);
  EXPECT_EQ(KindOfPath(folder / "none"), PathKind::kMissing);
  EXPECT_EQ(devedu::framework::GetLastError(), ENOENT);
}

TEST(SystemInfoTest, RemoveFileReportsFailure) {
  devedu::testing::ScratchFolder folder;
  devedu::testing::WriteBytes(folder / "f", "x");
  EXPECT_TRUE(devedu::framework::RemoveFile(folder / "f"));
  // The first call removed the file, so unlink fails and RemoveFile reports it.
  EXPECT_FALSE(devedu::framework::RemoveFile(folder / "f"));
  EXPECT_EQ(devedu::framework::GetLastError(), ENOENT);
}

TEST(SystemInfoTest, NativeProcessIsNotThirtyTwoBitOnSixtyFour) {
  // Other builds are skipped, since a 32-bit build may rightly answer true.
  if (sizeof(void*) != 8) GTEST_SKIP() << "only meaningful for a 64-bit build";
  EXPECT_FALSE(devedu::framework::Is32BitProcessOn64BitSystem());
}

}  // namespace
