/*
 * Tests the secure container end to end through the exports and the CTQCommonCrypto methods. They
 * cover the exact bytes written, round trips, refusal of any damaged byte, the file reader against
 * the memory reader, the message for each failure, size limits, file conversions and failed write
 * steps. The ContainerTest fixture supplies folder_, Path, WriteContainer, ReadContainer, Writers
 * and boxes_, which captures the messages shown; most tests end by comparing that capture, so each
 * failure path is held to exactly the messages it shows. ScopedFault makes a chosen read or write
 * step fail with a given errno for its scope.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devedu/securefile.h"
#include "devedu/tq_ut.h"
#include "framework/base/fault_injection.h"
#include "framework/testing/test_support.h"
#include "securefile/testing/container_fixture.h"
#include "securefile/testing/container_reference.h"

namespace {

using devedu::framework::FaultPoint;
using devedu::framework::ScopedFault;
using devedu::testing::EntriesOf;
using devedu::testing::ReadBytes;
using devedu::testing::ReferenceContainer;
using devedu::testing::WriteBytes;
using Texts = std::vector<std::string>;

// Turns each pair of hex digits into one byte; an odd trailing digit is dropped.
std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return bytes;
}

using devedu::testing::Bytes;
using ContainerTest = devedu::testing::ContainerTest;

TEST_F(ContainerTest, WritesExactlyTheDefinedBytes) {
  // An empty payload gives a container of exactly the 38 framing bytes.
  EXPECT_EQ(
      WriteContainer("empty", ""),
      FromHex("4e657750656c6d617246696c652076657220312e301a0000000000000000000000004107feb3"));
  EXPECT_EQ(
      WriteContainer("hello", "Hello, container!"),
      FromHex("4e657750656c6d617246696c652076657220312e301a000000000000000069352e0e485b0230421220"
              "19430e4112199862ca1c1a0cf85e"));
  // 300000 bytes span five 64 KiB blocks, so this case is checked against ReferenceContainer
  // instead of a literal.
  std::string large(300000, '\0');
  for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i * 131 + i / 977);
  EXPECT_EQ(WriteContainer("large", large), ReferenceContainer(large));
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(ContainerTest, ReadsBackWhatWasWritten) {
  // An empty payload, one byte, an embedded zero, and a 200001-byte payload spanning several
  // blocks.
  for (const std::string& plain :
       {std::string(""), std::string("a"), std::string("x\0y", 3), std::string(200001, 'q')}) {
    WriteContainer("c", plain);
    // The nonzero start shows that the length is overwritten.
    DWORD length = 12345;
    EXPECT_EQ(ReadContainer("c", &length), plain);
    EXPECT_EQ(length, plain.size());
  }
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(ContainerTest, CallersBufferIsLeftEnciphered) {
  std::string buffer = "configuration text";
  const std::string plain = buffer;
  // A successful write leaves the caller's buffer enciphered.
  ASSERT_EQ(TQ_UT_CC_WriteFile(Path("first"), Bytes(buffer), static_cast<int>(buffer.size())), 1);
  const std::string enciphered = buffer;
  EXPECT_NE(enciphered, plain);
  // Writing the enciphered buffer applies the XOR a second time and restores the plain text, so
  // the second file's payload is the first file's ciphertext.
  ASSERT_EQ(TQ_UT_CC_WriteFile(Path("second"), Bytes(buffer), static_cast<int>(buffer.size())), 1);
  EXPECT_EQ(buffer, plain);
  DWORD length = 0;
  EXPECT_EQ(ReadContainer("second", &length), enciphered);
}

// Flipping one bit anywhere in header, payload or trailer must be refused with one security error,
// while the length still reports the whole file size.
TEST_F(ContainerTest, EveryDamagedByteIsRefused) {
  const std::string good = WriteContainer("good", "payload of some length");
  for (size_t at = 0; at < good.size(); ++at) {
    std::string bad = good;
    bad[at] = static_cast<char>(bad[at] ^ 0x01);
    WriteBytes(folder_ / "bad", bad);
    boxes_.clear();
    DWORD length = 0;
    EXPECT_EQ(ReadContainer("bad", &length), "<null>") << at;
    EXPECT_EQ(length, good.size()) << "the length keeps the file's size";
    EXPECT_EQ(boxes_.texts(), Texts{"security error [" + folder_ / "bad" + "]"}) << at;
  }
}

TEST_F(ContainerTest, FileAndMemoryReadersRefuseDamageInAnyBlock) {
  // The file reader checks the payload block by block (64 KiB each), the
  // memory reader in one piece: three blocks, damaged at every seam.
  std::string plain(2 * 65536 + 1234, '\0');
  for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<char>(i * 7 + i / 251);
  const std::string good = WriteContainer("good", plain);
  // Offset of the trailer: the first of the eight CRC and Adler bytes.
  const size_t payload_end = 30 + plain.size();
  struct Damage {
    const char* where;
    size_t at;
  };
  const Damage damages[] = {
      {"header, first byte", 0},
      {"header, last byte", 29},
      {"payload, first byte", 30},
      {"first block, last byte", 30 + 65535},
      {"second block, first byte", 30 + 65536},
      {"third block, first byte", 30 + 2 * 65536},
      {"payload, last byte", payload_end - 1},
      {"stored CRC-32", payload_end},
      {"stored Adler-32", payload_end + 7},
  };
  for (const Damage& damage : damages) {
    std::string bad = good;
    bad[damage.at] = static_cast<char>(bad[damage.at] ^ 0x40);
    WriteBytes(folder_ / "bad", bad);
    DWORD length = 0;
    EXPECT_EQ(ReadContainer("bad", &length), "<null>") << damage.where;
    int payload = 99;
    // The same damaged bytes must also fail in memory with the payload length zeroed, and the
    // message count below shows DecryptData adds no message.
    EXPECT_EQ(CTQCommonCrypto::DecryptData(Bytes(bad), static_cast<int>(bad.size()), &payload), 0)
        << damage.where;
    EXPECT_EQ(payload, 0) << damage.where;
  }
  EXPECT_EQ(boxes_.texts(), Texts(std::size(damages), "security error [" + folder_ / "bad" + "]"));

  DWORD length = 0;
  EXPECT_EQ(ReadContainer("good", &length), plain);
  std::string in_memory = good;
  int payload = 0;
  ASSERT_EQ(
      CTQCommonCrypto::DecryptData(Bytes(in_memory), static_cast<int>(in_memory.size()), &payload),
      1);
  // After success, the payload region from offset 30 holds the plain text.
  EXPECT_EQ(in_memory.substr(30, static_cast<size_t>(payload)), plain);
}

TEST_F(ContainerTest, DecryptDataChecksWithoutReadingPastTheEnd) {
  std::string good = WriteContainer("good", "0123456789");
  // Each truncation of the 48-byte container is refused. The vector is sized exactly, so nothing
  // past the given length is available to read.
  for (size_t length = 0; length < good.size(); ++length) {
    std::vector<BYTE> exact(good.begin(), good.begin() + static_cast<long>(length));
    int payload = 99;
    EXPECT_EQ(CTQCommonCrypto::DecryptData(exact.data(), static_cast<int>(length), &payload), 0)
        << length;
    EXPECT_EQ(payload, 0);
  }
  int payload = 0;
  ASSERT_EQ(CTQCommonCrypto::DecryptData(Bytes(good), static_cast<int>(good.size()), &payload), 1);
  EXPECT_EQ(payload, 10);
  EXPECT_EQ(good.substr(30, 10), "0123456789");
}

TEST_F(ContainerTest, AlteredCrcWithRecomputedAdlerIsStillReadable) {
  std::string file = WriteContainer("c", "program bytes");
  // The payload is 13 bytes, so offset 43 is the first byte of the stored CRC.
  file[30 + 13] = static_cast<char>(file[30 + 13] ^ 0xFF);
  DWORD adler = 0x00010000;
  // Recomputes the sum as the container does, from 0x00010000 over everything before the last four
  // bytes, then stores it little-endian.
  TQ_UT_GetAdler32(Bytes(file), static_cast<int>(file.size() - 4), &adler);
  for (int i = 0; i < 4; ++i)
    file[file.size() - 4 + static_cast<size_t>(i)] = static_cast<char>(adler >> (8 * i));
  WriteBytes(folder_ / "c", file);
  DWORD length = 0;
  // The read succeeds because only the Adler sum is compared, never the CRC.
  EXPECT_EQ(ReadContainer("c", &length), "program bytes");
  EXPECT_EQ(CTQCommonCrypto::DecryptFileTo(Path("c"), Path("plain"), 0), 1);
  EXPECT_EQ(ReadBytes(folder_ / "plain"), "program bytes");
}

TEST_F(ContainerTest, ReadFileGivesTheBytesAndATerminatingZero) {
  WriteBytes(folder_ / "f", "abc");
  BYTE* data = nullptr;
  int length = 0;
  ASSERT_EQ(CTQCommonCrypto::ReadFile(Path("f"), &data, &length), 1);
  std::unique_ptr<BYTE[]> owned(data);
  EXPECT_EQ(length, 3);
  // Four bytes are compared to include the terminating zero after the three file bytes.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 4), std::string("abc\0", 4));

  WriteBytes(folder_ / "empty", "");
  BYTE sentinel = 0;
  BYTE* untouched = &sentinel;
  // An empty file returns 0 without touching *data, leaves length at 0 and shows no message.
  EXPECT_EQ(CTQCommonCrypto::ReadFile(Path("empty"), &untouched, &length), 0);
  EXPECT_EQ(untouched, &sentinel);
  EXPECT_EQ(length, 0);
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(ContainerTest, NullResultPointersAreRefused) {
  WriteContainer("c", "payload");
  BYTE* data = nullptr;
  int length = 0;
  EXPECT_EQ(CTQCommonCrypto::ReadFile(Path("c"), nullptr, &length), 0);
  EXPECT_EQ(CTQCommonCrypto::ReadFile(Path("c"), &data, nullptr), 0);
  EXPECT_EQ(CTQCommonCrypto::DecryptReadFile(Path("c"), nullptr, &length), 0);
  EXPECT_EQ(CTQCommonCrypto::DecryptReadFile(Path("c"), &data, nullptr), 0);
  std::string file = ReadBytes(Path("c"));
  // DecryptData must return before deciphering when its out-pointer is null.
  EXPECT_EQ(CTQCommonCrypto::DecryptData(Bytes(file), static_cast<int>(file.size()), nullptr), 0);
  EXPECT_EQ(file, ReadBytes(Path("c"))) << "nothing deciphered";
  EXPECT_EQ(data, nullptr);
}

TEST_F(ContainerTest, ReadAndWriteFailuresShowTheirMessages) {
  DWORD length = 7;
  WriteBytes(folder_ / "empty", "");
  EXPECT_EQ(ReadContainer("empty", &length), "<null>");
  EXPECT_TRUE(boxes_.texts().empty()) << "an empty file fails silently";
  EXPECT_EQ(length, 0u);

  EXPECT_EQ(ReadContainer("missing", &length), "<null>");
  WriteContainer("good", "x");
  {
    // Every read fails with EIO inside this scope, which gives the read error.
    ScopedFault fault(FaultPoint::kRead, EIO);
    EXPECT_EQ(ReadContainer("good", &length), "<null>");
    // A read failure leaves the length at 0, unlike a rejected container.
    EXPECT_EQ(length, 0u);
  }
  std::string payload = "data";
  EXPECT_EQ(TQ_UT_CC_WriteFile(Path("no/such/folder"), Bytes(payload), 4), 0);
  EXPECT_EQ(
      boxes_.texts(),
      (Texts{"system error:CTQCommonCrypto::ReadFile():open error[" + folder_ / "missing" + "]",
             "system error:CTQCommonCrypto::ReadFile():read error[" + folder_ / "good" + "]",
             "CTQCommonCrypto::WriteFile():open error[" + folder_ / "no/such/folder" + "]"}));
}

TEST_F(ContainerTest, FilesOfTwoGibibytesAreRefusedWithTheReadError) {
  std::string path = folder_ / "huge";
  WriteBytes(path, "");
  // 2^31 bytes is one past INT_MAX, the smallest size refused.
  std::filesystem::resize_file(path, std::uintmax_t{1} << 31);  // sparse: takes no space
  DWORD length = 7;
  EXPECT_EQ(ReadContainer("huge", &length), "<null>");
  EXPECT_EQ(length, 0u);
  BYTE* data = nullptr;
  int size = 7;
  EXPECT_EQ(CTQCommonCrypto::ReadFile(path.c_str(), &data, &size), 0);
  EXPECT_EQ(size, 0);
  const std::string message = "system error:CTQCommonCrypto::ReadFile():read error[" + path + "]";
  EXPECT_EQ(boxes_.texts(), (Texts{message, message}));
}

TEST_F(ContainerTest, LengthsNoContainerCanHoldAreRefusedBeforeTouchingTheBuffer) {
  std::string buffer = "untouched";
  EXPECT_EQ(TQ_UT_CC_WriteFile(Path("c"), Bytes(buffer), -1), 0);
  // 0x7FFFFFFF - 37 is one more than the largest length allowed, INT_MAX - 38.
  EXPECT_EQ(TQ_UT_CC_WriteFile(Path("c"), Bytes(buffer), 0x7FFFFFFF - 37), 0);
  // Both lengths are refused before enciphering, so the buffer is unchanged and no file is made.
  EXPECT_EQ(buffer, "untouched");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "c"));
  const std::string message = "CTQCommonCrypto::EncryptWriteFile():pWrData == NULL";
  EXPECT_EQ(boxes_.texts(), (Texts{message, message}));
}

TEST_F(ContainerTest, FileConversionsWriteTheirTargets) {
  WriteBytes(folder_ / "plain", "some plain text");
  ASSERT_EQ(CTQCommonCrypto::EncryptFileTo(Path("plain"), Path("sealed"), 0), 1);
  EXPECT_EQ(ReadBytes(folder_ / "sealed"), ReferenceContainer("some plain text"));
  ASSERT_EQ(CTQCommonCrypto::DecryptFileTo(Path("sealed"), Path("opened"), 0), 1);
  EXPECT_EQ(ReadBytes(folder_ / "opened"), "some plain text");

  // Encrypting a file that is already a container is refused for either last argument, yet the
  // pair adds only one message; the two DecryptFileTo calls on plain also add one.
  EXPECT_EQ(CTQCommonCrypto::EncryptFileTo(Path("sealed"), Path("twice"), 0), 0);
  EXPECT_EQ(CTQCommonCrypto::EncryptFileTo(Path("sealed"), Path("twice"), 1), 0);
  WriteContainer("empty", "");
  EXPECT_EQ(CTQCommonCrypto::DecryptFileTo(Path("empty"), Path("out"), 0), 0);  // needs 39 bytes
  EXPECT_EQ(CTQCommonCrypto::DecryptFileTo(Path("plain"), Path("out"), 0), 0);
  EXPECT_EQ(CTQCommonCrypto::DecryptFileTo(Path("plain"), Path("out"), 1), 0);
  // Refused conversions leave no target behind.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "twice"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "out"));
  EXPECT_EQ(boxes_.texts(), (Texts{"Already encrypted [" + folder_ / "sealed" + "]",
                                   "security error [" + folder_ / "empty" + "]",
                                   "security error [" + folder_ / "plain" + "]"}));
}

// Each writer puts the new bytes in a temporary file beside the target and
// renames it over the target only when every step before succeeded. When a
// step fails (a full disk while creating, writing or flushing, a failed
// flush, a refused rename), the target keeps its old bytes and no temporary
// file stays in the folder.
TEST_F(ContainerTest, FailedWriteStepsLeaveTheOldTargetAndNoTemporaryFile) {
  const std::string target = folder_ / "target";
  const std::string write_error = "CTQCommonCrypto::WriteFile():write error[" + target + "]";
  for (const Writer& writer : Writers()) {
    // The conversions open their source first: an open fault stops them
    // there.
    const std::string open_error = std::string(writer.name).ends_with("FileTo")
                                       ? "system error:CTQCommonCrypto::ReadFile():open error["
                                       : "CTQCommonCrypto::WriteFile():open error[";
    // For each writer, every injected failure point from kWriteStepFaults is run against a fresh
    // target.
    for (const devedu::testing::WriteStepFault& fault : devedu::testing::kWriteStepFaults) {
      WriteBytes(target, "old target");
      boxes_.clear();
      {
        ScopedFault failing(fault.point, fault.error);
        EXPECT_EQ(writer.write(target), 0) << writer.name << ": " << fault.what;
      }
      // The target keeps its old bytes, and the folder holds no temporary file.
      EXPECT_EQ(ReadBytes(target), "old target") << writer.name << ": " << fault.what;
      EXPECT_EQ(EntriesOf(folder_.path()), (Texts{"plain", "sealed", "target"}))
          << writer.name << ": " << fault.what;
      ASSERT_EQ(boxes_.texts().size(), 1u) << writer.name << ": " << fault.what;
      // An open failure shows the matching open error (ReadFile's for the conversions, WriteFile's
      // for the others); a failure at any other step shows the write error.
      EXPECT_TRUE(boxes_.texts()[0].starts_with(fault.point == FaultPoint::kOpen ? open_error
                                                                                 : write_error))
          << writer.name << ": " << fault.what << ": " << boxes_.texts()[0];
    }
  }
}

}  // namespace
