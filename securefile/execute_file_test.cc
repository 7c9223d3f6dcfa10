#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "devedu/securefile.h"
#include "devedu/tq_ut.h"
#include "framework/base/fault_injection.h"
#include "framework/testing/file_rights.h"
#include "framework/testing/test_support.h"
#include "securefile/testing/container_reference.h"
#include "securefile/testing/execute_file_fixture.h"

namespace {

using devedu::framework::FaultPoint;
using devedu::framework::ScopedFault;
using devedu::testing::ReadBytes;
using devedu::testing::ReferenceContainer;
using devedu::testing::WriteBytes;
using Texts = std::vector<std::string>;

// The CRC-32 the container stores for a program (start 0, no inversion).
DWORD ContainerCrc(const std::string& bytes) {
  DWORD crc = 0;
  TQ_UT_GetCRC32(bytes.data(), static_cast<DWORD>(bytes.size()), &crc);
  return crc;
}

// `bytes` followed by four bytes chosen so that the whole has the CRC
// `target`, as anyone can do who reads the CRC from a container: the CRC is
// linear in the appended bits, so they are solved for over GF(2).
std::string WithCrc(const std::string& bytes, DWORD target) {
  auto crc_with_tail = [&](DWORD tail) {
    std::string whole = bytes;
    devedu::testing::AppendLittleEndian(whole, tail);
    return ContainerCrc(whole);
  };
  const DWORD base = crc_with_tail(0);
  std::array<DWORD, 32> basis{};    // basis[b]: a CRC change whose top bit is b
  std::array<DWORD, 32> made_of{};  // the tail bits that make basis[b]
  for (int bit = 0; bit < 32; ++bit) {
    DWORD change = crc_with_tail(DWORD{1} << bit) ^ base;
    DWORD tail = DWORD{1} << bit;
    for (int top = 31; top >= 0 && change != 0; --top) {
      if (((change >> top) & 1) == 0) continue;
      if (basis[top] == 0) {
        basis[top] = change;
        made_of[top] = tail;
        break;
      }
      change ^= basis[top];
      tail ^= made_of[top];
    }
  }
  DWORD wanted = target ^ base;
  DWORD tail = 0;
  for (int top = 31; top >= 0; --top) {
    if (((wanted >> top) & 1) == 0) continue;
    wanted ^= basis[top];
    tail ^= made_of[top];
  }
  std::string forged = bytes;
  devedu::testing::AppendLittleEndian(forged, tail);
  return forged;
}

using ExecuteFileTest = devedu::testing::ExecuteFileTest;

TEST_F(ExecuteFileTest, WritesTheCopyAndStartsItWithoutAShell) {
  ASSERT_EQ(TQ_UT_CC_ExecuteFile(nullptr, program_.c_str(), "one \"two words\" $HOME;`id`"), 1);
  EXPECT_EQ(WaitForOutput(), "one|two words|$HOME;`id`|");
  EXPECT_EQ(ReadBytes(copy_), Program());
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(ExecuteFileTest, ExtensionIsMatchedWithoutCaseAndAnExistingCopyIsReplaced) {
  const std::string upper = folder_ / "PROG.EXE";
  std::filesystem::rename(program_, upper);
  WriteBytes(folder_ / "PROG.com", "stale copy");
  ASSERT_EQ(TQ_UT_CC_ExecuteFile(nullptr, upper.c_str(), nullptr), 1);
  EXPECT_EQ(WaitForOutput(), "|");  // printf with no arguments still prints the format once
  EXPECT_EQ(ReadBytes(folder_ / "PROG.com"), Program());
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

TEST_F(ExecuteFileTest, CopyMustEqualTheProgramAndTheContainersCrc) {
  WriteBytes(copy_, Program() + "# changed\n");
  EXPECT_EQ(CTQCommonCrypto::ExecuteEncryptedFile(nullptr, program_.c_str(), copy_.c_str(), ""), 0);

  // Other bytes with the CRC the container stores.
  const std::string planted =
      WithCrc("#!/bin/sh\necho planted > '" + out_ + "'\n#", ContainerCrc(Program()));
  ASSERT_EQ(ContainerCrc(planted), ContainerCrc(Program()));
  WriteBytes(copy_, planted);
  std::filesystem::permissions(copy_, std::filesystem::perms::owner_all);
  EXPECT_EQ(CTQCommonCrypto::ExecuteEncryptedFile(nullptr, program_.c_str(), copy_.c_str(), ""), 0);

  // A container whose CRC was altered and whose Adler-32 was made to fit.
  std::string forged = ReferenceContainer(Program());
  forged.resize(forged.size() - 8);
  devedu::testing::AppendLittleEndian(forged, 0x12345678);
  DWORD adler = 0x00010000;
  TQ_UT_GetAdler32(forged.c_str(), static_cast<int>(forged.size()), &adler);
  devedu::testing::AppendLittleEndian(forged, adler);
  WriteBytes(program_, forged);
  WriteBytes(copy_, Program());
  EXPECT_EQ(CTQCommonCrypto::ExecuteEncryptedFile(nullptr, program_.c_str(), copy_.c_str(), ""), 0);
  EXPECT_EQ(boxes_.texts(), Texts(3, "Abnormal execute files[" + copy_ + "]"));
  EXPECT_FALSE(std::filesystem::exists(out_));
}

// Bytes others could change between the comparison and the start are not
// started, even when they are right at the moment of the comparison.
TEST_F(ExecuteFileTest, ACopyOthersCanChangeIsNotRun) {
  WriteBytes(copy_, Program());
  ASSERT_TRUE(devedu::testing::LetEveryoneWrite(copy_, true));
  EXPECT_EQ(CTQCommonCrypto::ExecuteEncryptedFile(nullptr, program_.c_str(), copy_.c_str(), ""), 0);
  EXPECT_EQ(boxes_.texts(), Texts{"Abnormal execute files[" + copy_ + "]"});
  ASSERT_TRUE(devedu::testing::LetEveryoneWrite(copy_, false));
  EXPECT_EQ(CTQCommonCrypto::ExecuteEncryptedFile(nullptr, program_.c_str(), copy_.c_str(), "a b"),
            1);
  EXPECT_EQ(WaitForOutput(), "a|b|");
}

// A copy someone else left under the copy's name (here with the CRC the
// container stores) is replaced; when it cannot be, the call fails and
// leaves it alone rather than running it.
TEST_F(ExecuteFileTest, ACopyThatCannotBeReplacedIsNotRun) {
  const std::string planted =
      WithCrc("#!/bin/sh\necho planted > '" + out_ + "'\n#", ContainerCrc(Program()));
  const struct {
    FaultPoint point;
    int error;
    std::string message;
  } cases[] = {
      {FaultPoint::kRename, EPERM, "CTQCommonCrypto::WriteFile():open error[" + copy_ + "]"},
      {FaultPoint::kWrite, ENOSPC, "CTQCommonCrypto::WriteFile():write error[" + copy_ + "]"},
  };
  for (const auto& [point, error, message] : cases) {
    SCOPED_TRACE(message);
    WriteBytes(copy_, planted);
    std::filesystem::permissions(copy_, std::filesystem::perms::owner_all);
    boxes_.clear();
    {
      ScopedFault fault(point, error);
      EXPECT_EQ(TQ_UT_CC_ExecuteFile(nullptr, program_.c_str(), ""), 0);
    }
    EXPECT_EQ(boxes_.texts(), Texts{message});
    EXPECT_EQ(ReadBytes(copy_), planted);
    EXPECT_EQ(FolderNames(), (Texts{"prog.com", "prog.exe"}));  // no half-made copy is left
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(std::filesystem::exists(out_));

  // Once it can be replaced, the program itself runs.
  ASSERT_EQ(TQ_UT_CC_ExecuteFile(nullptr, program_.c_str(), "x"), 1);
  EXPECT_EQ(WaitForOutput(), "x|");
  EXPECT_EQ(ReadBytes(copy_), Program());
}

TEST_F(ExecuteFileTest, DamagedOrEmptyContainersAreAbnormal) {
  WriteBytes(copy_, Program());
  std::string damaged = ReferenceContainer(Program());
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
  WriteBytes(program_, ReferenceContainer(Program()));
  {
    ScopedFault fault(FaultPoint::kSpawn, EAGAIN);
    EXPECT_EQ(TQ_UT_CC_ExecuteFile(nullptr, program_.c_str(), ""), 0);
  }
  EXPECT_EQ(boxes_.texts(), Texts(2, "system error:can't execute file[" + program_ + "]"));
}

}  // namespace
