// What converting a file in place keeps on POSIX systems: its permission
// bits, and symbolic links that lead to it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "devedu/tq_ut.h"
#include "framework/testing/test_support.h"
#include "securefile/testing/container_reference.h"
#include "securefile/testing/crypto_file_fixture.h"

namespace {

using devedu::testing::ReadBytes;
using devedu::testing::ReferenceContainer;
using devedu::testing::WriteBytes;
using Texts = std::vector<std::string>;
using CryptoFileTest = devedu::testing::CryptoFileTest;

TEST_F(CryptoFileTest, EncipherThenDecipherKeepsThePermissions) {
  WriteBytes(path_, "[Main]\r\nKey=Value\r\n");
  chmod(path_.c_str(), 0640);
  ASSERT_EQ(TQ_UT_CC_EncryptFile(path_.c_str(), 0), 1);
  EXPECT_EQ(Permissions(), 0640u);
  ASSERT_EQ(TQ_UT_CC_DecryptFile(path_.c_str(), 0), 1);
  EXPECT_EQ(Permissions(), 0640u);
}

// Converting through a link converts the file it names, in that file's
// folder; the link stays a link.
TEST_F(CryptoFileTest, ALinkStaysALinkToTheConvertedFile) {
  std::filesystem::create_directory(folder_ / "real");
  const std::string real = folder_ / "real/settings.ini";
  WriteBytes(real, "linked text");
  chmod(real.c_str(), 0640);
  std::filesystem::create_symlink("real/settings.ini", path_);
  ASSERT_EQ(TQ_UT_CC_EncryptFile(path_.c_str(), 0), 1);
  EXPECT_TRUE(std::filesystem::is_symlink(path_));
  EXPECT_EQ(ReadBytes(real), ReferenceContainer("linked text"));
  ASSERT_EQ(TQ_UT_CC_DecryptFile(path_.c_str(), 0), 1);
  EXPECT_TRUE(std::filesystem::is_symlink(path_));
  EXPECT_EQ(ReadBytes(real), "linked text");
  EXPECT_EQ(Permissions(), 0640u);
  EXPECT_EQ(FolderEntries(), (Texts{"real", "settings.ini"}));
  EXPECT_EQ(FolderEntries("real"), Texts{"settings.ini"});
  EXPECT_TRUE(boxes_.texts().empty());
}

}  // namespace
