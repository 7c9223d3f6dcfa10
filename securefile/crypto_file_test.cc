/*
 * Tests converting a file in place through TQ_UT_CC_EncryptFile and TQ_UT_CC_DecryptFile in the
 * CryptoFileTest fixture, which provides path_, folder_, the shown messages in boxes_, and
 * FolderEntries. Each test checks the file's bytes against the original or ReferenceContainer,
 * checks the exact messages, and checks that the folder holds no stray temporary file. The failure
 * cases arm a ScopedFault at one FaultPoint with an errno and match the message against a pattern.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "devedu/securefile.h"
#include "devedu/tq_ut.h"
#include "framework/base/fault_injection.h"
#include "framework/testing/link_count.h"
#include "framework/testing/test_support.h"
#include "securefile/testing/container_reference.h"
#include "securefile/testing/crypto_file_fixture.h"

namespace {

using devedu::framework::FaultPoint;
using devedu::framework::ScopedFault;
using devedu::testing::ContainerHeaderText;
using devedu::testing::ReadBytes;
using devedu::testing::ReferenceContainer;
using devedu::testing::WriteBytes;
using Texts = std::vector<std::string>;

using CryptoFileTest = devedu::testing::CryptoFileTest;

// A pattern that matches exactly `text` (a path, with its dots and, on
// Windows, its backslashes).
std::string Literal(const std::string& text) {
  // Puts a backslash before every regex special character, with $& standing for the whole match:
  // "a.ini" becomes "a\.ini".
  return std::regex_replace(text, std::regex(R"([\\^$.|?*+()\[\]{}])"), R"(\$&)");
}

TEST_F(CryptoFileTest, EncipherThenDecipherRestoresTheFile) {
  // The length 26 keeps the embedded NUL and 0xFF byte, which a plain C string would cut at the
  // NUL: 19 text bytes, the NUL, 0xFF and " tail".
  std::string plain("[Main]\r\nKey=Value\r\n\0\xFF tail", 26);
  WriteBytes(path_, plain);
  ASSERT_EQ(TQ_UT_CC_EncryptFile(path_.c_str(), 0), 1);
  EXPECT_EQ(ReadBytes(path_), ReferenceContainer(plain));
  ASSERT_EQ(TQ_UT_CC_DecryptFile(path_.c_str(), 0), 1);
  EXPECT_EQ(ReadBytes(path_), plain);
  EXPECT_EQ(FolderEntries(), Texts{"settings.ini"});
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(CryptoFileTest, AlreadyEncipheredFileIsLeftAloneAndQuietSaysNothing) {
  WriteBytes(path_, "text");
  ASSERT_EQ(TQ_UT_CC_EncryptFile(path_.c_str(), 1), 1);
  const std::string sealed = ReadBytes(path_);
  // The second call finds the container header and fails; quiet keeps it silent, while the loud
  // call after it shows the message.
  EXPECT_EQ(TQ_UT_CC_EncryptFile(path_.c_str(), 1), 0);
  EXPECT_TRUE(boxes_.texts().empty());
  EXPECT_EQ(TQ_UT_CC_EncryptFile(path_.c_str(), 0), 0);
  EXPECT_EQ(boxes_.texts(), Texts{"Already encrypted [" + path_ + "]"});
  EXPECT_EQ(ReadBytes(path_), sealed);
  EXPECT_EQ(FolderEntries(), Texts{"settings.ini"});
}

TEST_F(CryptoFileTest, HeaderAloneIsNotTakenForAnEncipheredFile) {
  WriteBytes(path_, ContainerHeaderText());
  // The file equals the header but is no longer than it, so it is enciphered and later deciphers
  // back to the same bytes.
  ASSERT_EQ(TQ_UT_CC_EncryptFile(path_.c_str(), 0), 1);
  EXPECT_EQ(ReadBytes(path_).size(), 68u);
  ASSERT_EQ(TQ_UT_CC_DecryptFile(path_.c_str(), 0), 1);
  EXPECT_EQ(ReadBytes(path_), ContainerHeaderText());
}

TEST_F(CryptoFileTest, DecipheringAPlainFileFailsAndLeavesIt) {
  WriteBytes(path_, "plain text, not a container at all");
  EXPECT_EQ(TQ_UT_CC_DecryptFile(path_.c_str(), 1), 0);
  EXPECT_TRUE(boxes_.texts().empty());
  // Only the loud call shows the security error, and the file stays unchanged.
  EXPECT_EQ(TQ_UT_CC_DecryptFile(path_.c_str(), 0), 0);
  EXPECT_EQ(boxes_.texts(), Texts{"security error [" + path_ + "]"});
  EXPECT_EQ(ReadBytes(path_), "plain text, not a container at all");
  EXPECT_EQ(FolderEntries(), Texts{"settings.ini"});
}

TEST_F(CryptoFileTest, MissingFileOrFolderShowTheirMessages) {
  const std::string no_folder = folder_ / "no/settings.ini";
  EXPECT_EQ(TQ_UT_CC_EncryptFile(no_folder.c_str(), 1), 0);
  // A missing folder fails while creating the temporary file; a missing file and a folder fail on
  // reading.
  EXPECT_EQ(TQ_UT_CC_DecryptFile(path_.c_str(), 1), 0);  // quiet does not cover these
  EXPECT_EQ(TQ_UT_CC_EncryptFile(folder_.path().c_str(), 1), 0);
  EXPECT_EQ(boxes_.texts(),
            (Texts{"CTQCommonCrypto::CryptoFile():GetTempFileName() error[" + no_folder + "]",
                   "system error:CTQCommonCrypto::ReadFile():open error[" + path_ + "]",
                   "system error:CTQCommonCrypto::ReadFile():open error[" + folder_.path() + "]"}));
  // path_ was never written and nothing was created.
  EXPECT_TRUE(FolderEntries().empty());
}

// Every step of writing the converted file can fail; the original must
// survive each of them untouched and no temporary file may stay behind.
TEST_F(CryptoFileTest, FailedSyncOrRenameLeavesTheOriginalAndNoTemporaryFile) {
  // Temporary files are named ZRC, then hex digits, then .TMP, in the file's folder.
  const std::string temp_pattern = Literal(folder_.path()) + "/ZRC[0-9A-F]+\\.TMP";
  const std::string write_error =
      "CTQCommonCrypto::WriteFile\\(\\):write error\\[" + temp_pattern + "\\]";
  const std::string move_error = "CTQCommonCrypto::CryptoFile\\(\\):MoveFile\\(\\) error\\[" +
                                 temp_pattern + ":" + Literal(path_) + "\\]";
  struct Case {
    const char* what;
    FaultPoint point;
    int error;
    std::string message;  // a pattern
  } cases[] = {
      {"full disk creating the temporary file", FaultPoint::kOpen, ENOSPC,
       "CTQCommonCrypto::CryptoFile\\(\\):GetTempFileName\\(\\) error\\[" + Literal(path_) + "\\]"},
      {"full disk writing", FaultPoint::kWrite, ENOSPC, write_error},
      {"full disk flushing", FaultPoint::kSync, ENOSPC, write_error},
      {"flush fails", FaultPoint::kSync, EIO, write_error},
      {"full disk renaming", FaultPoint::kRename, ENOSPC, move_error},
      {"rename refused", FaultPoint::kRename, EBUSY, move_error},
  };
  for (const Case& c : cases) {
    for (int direction : {1, 0}) {
      // Deciphering starts from a container of the same text, so both directions run each fault.
      const std::string original = direction == 1 ? "original" : ReferenceContainer("original");
      WriteBytes(path_, original);
      // Cleared on each run so that the single expected message is this run's.
      boxes_.clear();
      {
        // The fault ends with this scope, so the reads and listing below run normally.
        ScopedFault fault(c.point, c.error, 1);
        EXPECT_EQ(direction == 1 ? TQ_UT_CC_EncryptFile(path_.c_str(), 0)
                                 : TQ_UT_CC_DecryptFile(path_.c_str(), 0),
                  0)
            << c.what << ", direction " << direction;
      }
      ASSERT_EQ(boxes_.texts().size(), 1u) << c.what;
      EXPECT_TRUE(std::regex_match(boxes_.texts()[0], std::regex(c.message)))
          << c.what << ": " << boxes_.texts()[0];
      EXPECT_EQ(ReadBytes(path_), original) << c.what;
      // Only the original remains; no temporary file survived the failure.
      EXPECT_EQ(FolderEntries(), Texts{"settings.ini"}) << c.what;
    }
  }
}

// A file with other names is not converted in place: the new file would
// take only this name, and the other names would keep the old bytes (the
// plain text, after enciphering).
TEST_F(CryptoFileTest, AFileWithOtherHardLinksIsRefused) {
  const std::string other = folder_ / "other-name.ini";
  const std::string refused =
      "CTQCommonCrypto::CryptoFile():file has other hard links[" + path_ + "]";
  for (int direction : {1, 0}) {
    const std::string original = direction == 1 ? "plain" : ReferenceContainer("plain");
    // Drops the link left by the previous direction, so creating it again does not fail.
    std::filesystem::remove(other);
    WriteBytes(path_, original);
    std::filesystem::create_hard_link(path_, other);
    boxes_.clear();
    // Quiet is set, yet the refusal is still shown.
    EXPECT_EQ(direction == 1 ? TQ_UT_CC_EncryptFile(path_.c_str(), 1)
                             : TQ_UT_CC_DecryptFile(path_.c_str(), 1),
              0)
        << direction;
    EXPECT_EQ(boxes_.texts(), Texts{refused}) << direction;
    EXPECT_EQ(ReadBytes(path_), original) << direction;
    // Both names still lead to the one file.
    EXPECT_EQ(devedu::testing::LinkCount(path_), 2u) << direction;
    EXPECT_EQ(FolderEntries().size(), 2u) << direction;
  }
}

TEST_F(CryptoFileTest, BareNameConvertsInTheCurrentFolder) {
  WriteBytes(path_, "relative");
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder_.path());
  // EXPECT does not return early, so the working folder is restored even when the call fails; the
  // messages are printed on failure.
  EXPECT_EQ(TQ_UT_CC_EncryptFile("settings.ini", 0), 1) << ::testing::PrintToString(boxes_.texts());
  std::filesystem::current_path(previous);
  EXPECT_EQ(ReadBytes(path_), ReferenceContainer("relative"));
  EXPECT_EQ(FolderEntries(), Texts{"settings.ini"});
}

}  // namespace
