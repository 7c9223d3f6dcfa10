#include "framework/files/text_file.h"

#include <gtest/gtest.h>

#include "framework/base/last_error.h"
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
    EXPECT_EQ(devedu::testing::ReadBytes(path), "old\r\none\r\ntwo\r\r\n\r\n");  // current at once
  }
  EXPECT_EQ(devedu::testing::ReadBytes(path), "old\r\none\r\ntwo\r\r\n\r\n");
}

TEST(TextFileTest, ConvertsTextsOfAnyLengthWhole) {
  devedu::testing::ScratchFolder folder;
  std::string path = folder / "a.log";
  auto file = TextFile::OpenForAppend(path, devedu::framework::kShareRead);
  ASSERT_TRUE(file);
  std::string expected;
  for (size_t lines : {2079u, 5000u}) {  // the largest that converts on the stack; longer
    std::string text;
    for (size_t i = 0; i < lines; ++i) text += "\n";
    EXPECT_TRUE(file->Write(text + "x"));
    for (size_t i = 0; i < lines; ++i) expected += "\r\n";
    expected += "x";
  }
  EXPECT_EQ(devedu::testing::ReadBytes(path), expected);
}

TEST(TextFileTest, MissingFolderAndShareConflictFail) {
  devedu::testing::ScratchFolder folder;
  EXPECT_FALSE(TextFile::OpenForAppend(folder / "no/such.log", devedu::framework::kShareRead));
  EXPECT_EQ(devedu::framework::GetLastError(), ENOENT);
  auto first = TextFile::OpenForAppend(folder / "a.log", devedu::framework::kShareRead);
  ASSERT_TRUE(first);
  EXPECT_FALSE(TextFile::OpenForAppend(folder / "a.log", devedu::framework::kShareRead));
  EXPECT_EQ(devedu::framework::GetLastError(), devedu::framework::kSharingViolation);
}

}  // namespace
