// The system's own share modes, as the file services ask for them: between
// two opens in this process and between this process and another.
#include <gtest/gtest.h>

#include <memory>

#include "framework/base/last_error.h"
#include "framework/files/shared_file.h"
#include "framework/files/text_file.h"
#include "framework/files/win32_child_test_support.h"
#include "framework/testing/test_support.h"

namespace {

namespace fw = devedu::framework;
using devedu::testing::ChildAction;
using devedu::testing::ChildProcess;
using devedu::testing::ScratchFolder;

// These are the generic access rights and share flags of shared_file.h, the values
// SharedFile::OpenExisting takes. The Win32 open passes them to the system with
// FILE_READ_ATTRIBUTES added.
constexpr std::uint32_t kRead = fw::kGenericRead;
constexpr std::uint32_t kWrite = fw::kGenericWrite;
constexpr std::uint32_t kShareRead = fw::kFileShareRead;
constexpr std::uint32_t kShareWrite = fw::kFileShareWrite;

// One open's access rights, and the access it lets other opens have.
struct Open {
  std::uint32_t access;
  std::uint32_t share;
};

// A first open, a second one, and whether the second gets in.
struct ShareCase {
  Open first;
  Open second;
  bool second_opens;
};

// A second open is refused when it asks for access the first does not share, or when it shares
// less than the first already uses. In the last case the first shares only reading and the second
// asks to write, so it fails. With write access and kShareWrite on both opens, each lets the other
// write, and both get in.
constexpr ShareCase kShareCases[] = {
    {{kRead, kShareRead}, {kRead, kShareRead}, true},
    {{kRead, kShareRead}, {kWrite, kShareRead}, false},  // first denies writing
    {{kRead, kShareRead | kShareWrite}, {kWrite, kShareRead}, true},
    {{kWrite, kShareRead}, {kRead, kShareRead}, false},  // second denies the first's write
    {{kWrite, kShareRead}, {kRead, kShareRead | kShareWrite}, true},
    {{kRead, 0}, {kRead, kShareRead | kShareWrite}, false},  // first denies everything
    {{kWrite, kShareWrite}, {kWrite, kShareWrite}, true},
    {{kRead | kWrite, kShareRead}, {kRead | kWrite, kShareRead | kShareWrite}, false},
};

// The second open lives only until this call returns, so it never outlasts its case. The error is
// checked only for a refusal, because OpenExisting clears it on success.
void ExpectSecondOpen(const std::string& path, const ShareCase& c, const char* where) {
  auto second = fw::SharedFile::OpenExisting(path, c.second.access, c.second.share);
  EXPECT_EQ(second != nullptr, c.second_opens)
      << where << ": " << c.first.access << "/" << c.first.share << " then " << c.second.access
      << "/" << c.second.share;
  if (!c.second_opens) {
    EXPECT_EQ(fw::GetLastError(), fw::kSharingViolation) << where;
  }
}

TEST(ShareModeWin32Test, TheSystemKeepsOpensInOneProcessApart) {
  ScratchFolder folder;
  const std::string path = folder / "data.bin";
  devedu::testing::WriteBytes(path, "bytes");
  // Each case's first open ends with its pass through the loop, so the next case meets no earlier
  // open.
  for (const ShareCase& c : kShareCases) {
    auto first = fw::SharedFile::OpenExisting(path, c.first.access, c.first.share);
    ASSERT_TRUE(first) << fw::GetLastError();
    ExpectSecondOpen(path, c, "same process");
  }
}

TEST(ShareModeWin32Test, TheSystemKeepsOpensOfTwoProcessesApart) {
  ScratchFolder folder;
  const std::string path = folder / "data.bin";
  devedu::testing::WriteBytes(path, "bytes");
  for (const ShareCase& c : kShareCases) {
    // The child holds the first open. The second open is tried only once the child reports ready,
    // so the conflict is in place, and Finish must return 0.
    ChildProcess child(ChildAction{"hold-file", path, c.first.access, c.first.share, ""});
    ASSERT_TRUE(child.ready());
    ExpectSecondOpen(path, c, "other process");
    EXPECT_EQ(child.Finish(), 0u);
  }
}

TEST(ShareModeWin32Test, ALogOpenedWithoutSharingKeepsOtherWritersOut) {
  ScratchFolder folder;
  const std::string path = folder / "log.txt";
  // This log shares only reading, so a second appender's write access is refused even though that
  // appender shares everything.
  auto only = fw::TextFile::OpenForAppend(path, fw::kShareRead);
  ASSERT_TRUE(only) << fw::GetLastError();
  EXPECT_FALSE(fw::TextFile::OpenForAppend(path, fw::kShareRead | fw::kShareWrite));
  EXPECT_EQ(fw::GetLastError(), fw::kSharingViolation);
  // Reading is shared: a reader that lets the log be written gets in.
  EXPECT_TRUE(fw::SharedFile::OpenExisting(path, kRead, kShareRead | kShareWrite));
}

TEST(ShareModeWin32Test, LogsThatShareWritingAppendInTurnInTextMode) {
  ScratchFolder folder;
  const std::string path = folder / "log.txt";
  const unsigned share = fw::kShareRead | fw::kShareWrite;
  // Both share writing, so both opens get in. Each Write lands in call order, and text mode turns
  // each newline into CR LF, as the expected bytes show.
  auto one = fw::TextFile::OpenForAppend(path, share);
  auto two = fw::TextFile::OpenForAppend(path, share);
  ASSERT_TRUE(one && two) << fw::GetLastError();
  ASSERT_TRUE(one->Write("first\n"));
  ASSERT_TRUE(two->Write("second\n"));
  ASSERT_TRUE(one->Write("third\n"));
  // Both opens are released before the file is read back.
  one.reset();
  two.reset();
  EXPECT_EQ(devedu::testing::ReadBytes(path), "first\r\nsecond\r\nthird\r\n");
}

}  // namespace
