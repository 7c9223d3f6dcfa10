/*
 * Tests TextFile on POSIX: line feeds are stored as "\r\n" and appended after existing contents,
 * and data is visible before the file closes. It also tests texts on both sides of the stack
 * buffer, failures for a missing folder and for a share conflict, a new file's mode, and refusal
 * of links, a FIFO, a device and a folder, each with its expected error.
 */
#include "framework/files/text_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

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
    // Each "\n" gains a "\r" even when one is already there, so "two\r\n" becomes "two\r\r\n".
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
  // 2079 line feeds plus "x" are 2080 bytes; doubled, that is 4160, exactly the 2*2048+64 stack
  // buffer. 5001 bytes double to 10002 and take the heap path.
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
  // The file is reopened while the first handle, open for writing and sharing only reading, is
  // still held; this claim must fail with kSharingViolation.
  EXPECT_FALSE(TextFile::OpenForAppend(folder / "a.log", devedu::framework::kShareRead));
  EXPECT_EQ(devedu::framework::GetLastError(), devedu::framework::kSharingViolation);
}

TEST(TextFileTest, CreatesAFileForItsOwnerAndGroupOnly) {
  devedu::testing::ScratchFolder folder;
  // The umask is restored right after the open, so that later tests create files as usual.
  mode_t previous = umask(0);  // so the mode is the one the open asks for
  auto file = TextFile::OpenForAppend(folder / "a.log", devedu::framework::kShareRead);
  umask(previous);
  ASSERT_TRUE(file);
  struct stat info {};
  ASSERT_EQ(stat((folder / "a.log").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

// A path that names something other than a regular file, and the error
// its open fails with.
struct RefusedCase {
  const char* what;
  std::string (*make)(const devedu::testing::ScratchFolder& folder);
  // The value GetLastError must hold after the refused open.
  int error;
};

// Lets gtest name a failing case by its `what` instead of printing the struct's raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.what; }

class TextFileRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(TextFileRefusedTest, OpensOnlyARegularFile) {
  devedu::testing::ScratchFolder folder;
  devedu::testing::WriteBytes(folder / "target", "theirs");
  std::string path = GetParam().make(folder);
  EXPECT_FALSE(TextFile::OpenForAppend(path, devedu::framework::kShareRead));
  EXPECT_EQ(devedu::framework::GetLastError(), GetParam().error);
  // The link's target was neither appended to nor truncated.
  EXPECT_EQ(devedu::testing::ReadBytes(folder / "target"), "theirs");
  // A link to a missing name must not create its target.
  EXPECT_FALSE(std::filesystem::exists(folder / "absent"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextFileRefusedTest,
    ::testing::Values(
        RefusedCase{"link to a file",
                    [](const devedu::testing::ScratchFolder& folder) {
                      symlink((folder / "target").c_str(), (folder / "a.log").c_str());
                      return folder / "a.log";
                    },
                    ELOOP},
        RefusedCase{"link to a missing name",
                    [](const devedu::testing::ScratchFolder& folder) {
                      symlink((folder / "absent").c_str(), (folder / "a.log").c_str());
                      return folder / "a.log";
                    },
                    ELOOP},
        RefusedCase{"FIFO",
                    [](const devedu::testing::ScratchFolder& folder) {
                      mkfifo((folder / "a.log").c_str(), 0600);
                      return folder / "a.log";
                    },
                    EINVAL},
        RefusedCase{"device",
                    [](const devedu::testing::ScratchFolder&) { return std::string("/dev/null"); },
                    EINVAL},
        RefusedCase{"folder",
                    [](const devedu::testing::ScratchFolder& folder) { return folder.path(); },
                    EISDIR}));

}  // namespace
