/*
 * Tests TextFile: appended text has each line feed stored as carriage return and line feed, it
 * reaches the file before the object is destroyed, and opening fails for a missing folder or for a
 * second writer.
 */
#include "framework/text_file.h"

#include <gtest/gtest.h>

#include "framework/last_error.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::framework::TextFile;

TEST(TextFileTest, StoresLineFeedsAsCarriageReturnLineFeedAndAppends) {
  devedu::testing::ScratchFolder folder;
  std::string path = folder / "a.log";
  devedu::testing::WriteBytes(path, "old\r\n");
  {
    auto file = TextFile::OpenForAppend(path, devedu::framework::kShareRead);
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->Write("one\ntwo\r\n\n"));
    // The "\r\n" given in the text becomes "\r\r\n", because conversion puts '\r' before each '\n'
    // without looking at the byte before it.
    EXPECT_EQ(devedu::testing::ReadBytes(path), "old\r\none\r\ntwo\r\r\n\r\n");  // current at once
  }
  EXPECT_EQ(devedu::testing::ReadBytes(path), "old\r\none\r\ntwo\r\r\n\r\n");
}

TEST(TextFileTest, MissingFolderAndShareConflictFail) {
  devedu::testing::ScratchFolder folder;
  EXPECT_FALSE(TextFile::OpenForAppend(folder / "no/such.log", devedu::framework::kShareRead));
  EXPECT_EQ(devedu::framework::GetLastError(), ENOENT);
  auto first = TextFile::OpenForAppend(folder / "a.log", devedu::framework::kShareRead);
  ASSERT_TRUE(first);
  // With kShareRead others may only read, so a second opening for writing fails while the first is
  // still open.
  EXPECT_FALSE(TextFile::OpenForAppend(folder / "a.log", devedu::framework::kShareRead));
  EXPECT_EQ(devedu::framework::GetLastError(), devedu::framework::kSharingViolation);
}

}  // namespace
