#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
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
using devedu::testing::MessageBoxCapture;
using devedu::testing::ReadBytes;
using devedu::testing::ReferenceContainer;
using devedu::testing::ScratchFolder;
using devedu::testing::WriteBytes;
using Texts = std::vector<std::string>;

class ExecuteFileTest : public ::testing::Test {
 protected:
  ExecuteFileTest()
      : program_(folder_ / "prog.exe"), copy_(folder_ / "prog.com"), out_(folder_ / "out") {
    WriteBytes(program_, ReferenceContainer(Script()));
  }

  // A program that writes its arguments to `out_`.
  std::string Script() const { return "#!/bin/sh\nprintf '%s|' \"$@\" > '" + out_ + "'\n"; }

  // Collects the started program and returns what it wrote.
  std::string WaitForOutput() const {
    int status = 0;
    wait(&status);
    return ReadBytes(out_);
  }

  static unsigned Permissions(const std::string& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
  }

  ScratchFolder folder_;
  std::string program_;
  std::string copy_;
  std::string out_;
  MessageBoxCapture boxes_;
};

TEST_F(ExecuteFileTest, WritesAnOwnerOnlyCopyAndStartsItWithoutAShell) {
  mode_t previous_mask = umask(0);
  int started = TQ_UT_CC_ExecuteFile(nullptr, program_.c_str(), "one \"two words\" $HOME;`id`");
  umask(previous_mask);
  ASSERT_EQ(started, 1);
  EXPECT_EQ(WaitForOutput(), "one|two words|$HOME;`id`|");
  EXPECT_EQ(ReadBytes(copy_), Script());
  EXPECT_EQ(Permissions(copy_), 0700u);
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(ExecuteFileTest, ExtensionIsMatchedWithoutCaseAndAnExistingCopyIsReplaced) {
  const std::string upper = folder_ / "PROG.EXE";
  std::filesystem::rename(program_, upper);
  WriteBytes(folder_ / "PROG.com", "stale copy");
  ASSERT_EQ(TQ_UT_CC_ExecuteFile(nullptr, upper.c_str(), nullptr), 1);
  EXPECT_EQ(WaitForOutput(), "|");  // printf with no arguments still prints the format once
  EXPECT_EQ(ReadBytes(folder_ / "PROG.com"), Script());
}

TEST_F(ExecuteFileTest, OnlyExeNamesAreStarted) {
  EXPECT_EQ(TQ_UT_CC_ExecuteFile(nullptr, (folder_ / "prog.bat").c_str(), ""), 0);
  EXPECT_EQ(TQ_UT_CC_ExecuteFile(nullptr, "exe", ""), 0);
  EXPECT_EQ(boxes_.texts(), (Texts{"can't execute file[" + folder_ / "prog.bat" + "]:not exe file",
                                   "can't execute file[exe]:not exe file"}));
}

TEST_F(ExecuteFileTest, CopyIsNotWrittenOverAFolderOrFromABadContainer) {
  std::filesystem::create_directory(copy_);
  EXPECT_EQ(TQ_UT_CC_ExecuteFile(nullptr, program_.c_str(), ""), 0);
  std::filesystem::remove(copy_);
  WriteBytes(program_, ReferenceContainer(""));  // 38 bytes: no program in it
  EXPECT_EQ(TQ_UT_CC_ExecuteFile(nullptr, program_.c_str(), ""), 0);
  EXPECT_EQ(boxes_.texts(), (Texts{"CTQCommonCrypto::WriteFile():open error[" + copy_ + "]",
                                   "security error [" + program_ + "]"}));
  EXPECT_FALSE(std::filesystem::exists(copy_));
}

TEST_F(ExecuteFileTest, CopyMustMatchTheContainersCrc) {
  WriteBytes(copy_, Script() + "# changed\n");
  EXPECT_EQ(CTQCommonCrypto::ExecuteEncryptedFile(nullptr, program_.c_str(), copy_.c_str(), ""), 0);

  // A container whose CRC was altered and whose Adler-32 was made to fit.
  std::string forged = ReferenceContainer(Script());
  forged.resize(forged.size() - 8);
  devedu::testing::AppendLittleEndian(forged, 0x12345678);
  DWORD adler = 0x00010000;
  TQ_UT_GetAdler32(forged.c_str(), static_cast<int>(forged.size()), &adler);
  devedu::testing::AppendLittleEndian(forged, adler);
  WriteBytes(program_, forged);
  WriteBytes(copy_, Script());
  EXPECT_EQ(CTQCommonCrypto::ExecuteEncryptedFile(nullptr, program_.c_str(), copy_.c_str(), ""), 0);
  EXPECT_EQ(boxes_.texts(), (Texts{"Abnormal execute files[" + copy_ + "]",
                                   "Abnormal execute files[" + copy_ + "]"}));
  EXPECT_FALSE(std::filesystem::exists(out_));
}

TEST_F(ExecuteFileTest, DamagedOrEmptyContainersAreAbnormal) {
  WriteBytes(copy_, Script());
  std::string damaged = ReferenceContainer(Script());
  damaged[40] = static_cast<char>(damaged[40] ^ 0x20);
  for (const std::string& bytes : {ReferenceContainer(""), damaged, std::string("short")}) {
    WriteBytes(program_, bytes);
    EXPECT_EQ(CTQCommonCrypto::ExecuteEncryptedFile(nullptr, program_.c_str(), copy_.c_str(), ""),
              0);
  }
  EXPECT_EQ(boxes_.texts(), Texts(3, "Abnormal files[" + program_ + "]"));
}

TEST_F(ExecuteFileTest, ProgramThatCannotStartIsReported) {
  WriteBytes(program_, ReferenceContainer(std::string(100, '\x07')));  // not a program
  EXPECT_EQ(TQ_UT_CC_ExecuteFile(nullptr, program_.c_str(), ""), 0);
  WriteBytes(program_, ReferenceContainer(Script()));
  {
    ScopedFault fault(FaultPoint::kSpawn, EAGAIN);
    EXPECT_EQ(TQ_UT_CC_ExecuteFile(nullptr, program_.c_str(), ""), 0);
  }
  EXPECT_EQ(boxes_.texts(), Texts(2, "system error:can't execute file[" + program_ + "]"));
}

}  // namespace
