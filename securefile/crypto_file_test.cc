#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "devedu/securefile.h"
#include "devedu/tq_ut.h"
#include "framework/base/fault_injection.h"
#include "framework/testing/test_support.h"
#include "securefile/testing/container_reference.h"

namespace {

using devedu::framework::FaultPoint;
using devedu::framework::ScopedFault;
using devedu::testing::ContainerHeaderText;
using devedu::testing::MessageBoxCapture;
using devedu::testing::ReadBytes;
using devedu::testing::ReferenceContainer;
using devedu::testing::ScratchFolder;
using devedu::testing::WriteBytes;
using Texts = std::vector<std::string>;

class CryptoFileTest : public ::testing::Test {
 protected:
  CryptoFileTest() : path_(folder_ / "settings.ini") {}

  std::vector<std::string> FolderEntries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  unsigned Permissions() const {
    struct stat info {};
    stat(path_.c_str(), &info);
    return info.st_mode & 07777;
  }

  ScratchFolder folder_;
  std::string path_;
  MessageBoxCapture boxes_;
};

TEST_F(CryptoFileTest, EncipherThenDecipherRestoresTheFileAndItsPermissions) {
  std::string plain("[Main]\r\nKey=Value\r\n\0\xFF tail", 26);
  WriteBytes(path_, plain);
  chmod(path_.c_str(), 0640);
  ASSERT_EQ(TQ_UT_CC_EncryptFile(path_.c_str(), 0), 1);
  EXPECT_EQ(ReadBytes(path_), ReferenceContainer(plain));
  EXPECT_EQ(Permissions(), 0640u);
  ASSERT_EQ(TQ_UT_CC_DecryptFile(path_.c_str(), 0), 1);
  EXPECT_EQ(ReadBytes(path_), plain);
  EXPECT_EQ(Permissions(), 0640u);
  EXPECT_EQ(FolderEntries(), Texts{"settings.ini"});
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(CryptoFileTest, AlreadyEncipheredFileIsLeftAloneAndQuietSaysNothing) {
  WriteBytes(path_, "text");
  ASSERT_EQ(TQ_UT_CC_EncryptFile(path_.c_str(), 1), 1);
  const std::string sealed = ReadBytes(path_);
  EXPECT_EQ(TQ_UT_CC_EncryptFile(path_.c_str(), 1), 0);
  EXPECT_TRUE(boxes_.texts().empty());
  EXPECT_EQ(TQ_UT_CC_EncryptFile(path_.c_str(), 0), 0);
  EXPECT_EQ(boxes_.texts(), Texts{"Already encrypted [" + path_ + "]"});
  EXPECT_EQ(ReadBytes(path_), sealed);
  EXPECT_EQ(FolderEntries(), Texts{"settings.ini"});
}

TEST_F(CryptoFileTest, HeaderAloneIsNotTakenForAnEncipheredFile) {
  WriteBytes(path_, ContainerHeaderText());
  ASSERT_EQ(TQ_UT_CC_EncryptFile(path_.c_str(), 0), 1);
  EXPECT_EQ(ReadBytes(path_).size(), 68u);
  ASSERT_EQ(TQ_UT_CC_DecryptFile(path_.c_str(), 0), 1);
  EXPECT_EQ(ReadBytes(path_), ContainerHeaderText());
}

TEST_F(CryptoFileTest, DecipheringAPlainFileFailsAndLeavesIt) {
  WriteBytes(path_, "plain text, not a container at all");
  EXPECT_EQ(TQ_UT_CC_DecryptFile(path_.c_str(), 1), 0);
  EXPECT_TRUE(boxes_.texts().empty());
  EXPECT_EQ(TQ_UT_CC_DecryptFile(path_.c_str(), 0), 0);
  EXPECT_EQ(boxes_.texts(), Texts{"security error [" + path_ + "]"});
  EXPECT_EQ(ReadBytes(path_), "plain text, not a container at all");
  EXPECT_EQ(FolderEntries(), Texts{"settings.ini"});
}

TEST_F(CryptoFileTest, MissingFileOrFolderShowTheirMessages) {
  const std::string no_folder = folder_ / "no/settings.ini";
  EXPECT_EQ(TQ_UT_CC_EncryptFile(no_folder.c_str(), 1), 0);
  EXPECT_EQ(TQ_UT_CC_DecryptFile(path_.c_str(), 1), 0);  // quiet does not cover these
  EXPECT_EQ(boxes_.texts(),
            (Texts{"CTQCommonCrypto::CryptoFile():GetTempFileName() error[" + no_folder + "]",
                   "system error:CTQCommonCrypto::ReadFile():open error[" + path_ + "]"}));
  EXPECT_TRUE(FolderEntries().empty());
}

// The steps after the conversion can fail too; the original must survive
// each of them untouched and no temporary file may stay behind.
TEST_F(CryptoFileTest, FailedSyncOrRenameLeavesTheOriginalAndNoTemporaryFile) {
  WriteBytes(path_, "original");
  const std::string temp_pattern =
      std::regex_replace(folder_.path(), std::regex("[.]"), "\\.") + "/ZRC[0-9A-F]+\\.TMP";
  {
    ScopedFault fault(FaultPoint::kSync, EIO);
    EXPECT_EQ(TQ_UT_CC_EncryptFile(path_.c_str(), 0), 0);
  }
  {
    ScopedFault fault(FaultPoint::kRename, EBUSY);
    EXPECT_EQ(TQ_UT_CC_EncryptFile(path_.c_str(), 0), 0);
  }
  ASSERT_EQ(boxes_.texts().size(), 2u);
  EXPECT_TRUE(std::regex_match(
      boxes_.texts()[0],
      std::regex("CTQCommonCrypto::WriteFile\\(\\):write error\\[" + temp_pattern + "\\]")))
      << boxes_.texts()[0];
  EXPECT_TRUE(std::regex_match(
      boxes_.texts()[1], std::regex("CTQCommonCrypto::CryptoFile\\(\\):MoveFile\\(\\) error\\[" +
                                    temp_pattern + ":" + path_ + "\\]")))
      << boxes_.texts()[1];
  EXPECT_EQ(ReadBytes(path_), "original");
  EXPECT_EQ(FolderEntries(), Texts{"settings.ini"});
}

TEST_F(CryptoFileTest, BareNameConvertsInTheCurrentFolder) {
  WriteBytes(path_, "relative");
  std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder_.path());
  EXPECT_EQ(TQ_UT_CC_EncryptFile("settings.ini", 0), 1);
  std::filesystem::current_path(previous);
  EXPECT_EQ(ReadBytes(path_), ReferenceContainer("relative"));
  EXPECT_EQ(FolderEntries(), Texts{"settings.ini"});
}

}  // namespace
