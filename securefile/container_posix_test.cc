// The secure container on POSIX systems: FIFOs and devices, a full disk
// device, and symbolic links at the target of a write.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devedu/securefile.h"
#include "devedu/tq_ut.h"
#include "framework/testing/child_process.h"
#include "framework/testing/test_support.h"
#include "securefile/testing/container_fixture.h"
#include "securefile/testing/container_reference.h"

namespace {

using devedu::testing::Bytes;
using devedu::testing::EntriesOf;
using devedu::testing::MessageBoxCapture;
using devedu::testing::ReadBytes;
using devedu::testing::WriteBytes;
using ContainerTest = devedu::testing::ContainerTest;
using Texts = std::vector<std::string>;

TEST_F(ContainerTest, AFullDiskIsAWriteError) {
  std::string payload = "data";
  EXPECT_EQ(TQ_UT_CC_WriteFile("/dev/full", Bytes(payload), 4), 0);
  EXPECT_EQ(CTQCommonCrypto::WriteFile("/dev/full", Bytes(payload), 4), 0);
  EXPECT_EQ(boxes_.texts(), Texts(2, "CTQCommonCrypto::WriteFile():write error[/dev/full]"));
}

// The messages a body run in a child process showed, after its result.
std::string WithMessages(int result, const MessageBoxCapture& boxes) {
  std::string text = std::to_string(result);
  for (const std::string& box : boxes.texts()) text += " | " + box;
  return text;
}

// A FIFO or a device is no container: reading it is an open error, and no
// reader or writer waits for a FIFO's other end. Each runs in a child
// process, so waiting fails the test by the alarm.
TEST_F(ContainerTest, AFifoOrADeviceIsAnOpenErrorAndNothingWaits) {
  const std::string fifo = folder_ / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    const std::string open_error =
        "0 | system error:CTQCommonCrypto::ReadFile():open error[" + path + "]";
    const std::function<int()> readers[] = {
        [&] {
          DWORD length = 0;
          std::unique_ptr<BYTE[]> data(TQ_UT_CC_ReadFile(path.c_str(), &length));
          return data ? 1 : 0;
        },
        [&] {
          BYTE* data = nullptr;
          int length = 0;
          return CTQCommonCrypto::DecryptReadFile(path.c_str(), &data, &length);
        },
        [&] { return CTQCommonCrypto::EncryptFileTo(path.c_str(), Path("out"), 0); },
    };
    for (const auto& read : readers) {
      devedu::testing::ChildOutcome outcome =
          devedu::testing::RunInChild([&] { return WithMessages(read(), boxes_); }, 5);
      EXPECT_TRUE(outcome.finished) << path << ": " << outcome.ending;
      EXPECT_EQ(outcome.result, open_error);
    }
  }
  for (const Writer& writer : Writers()) {
    devedu::testing::ChildOutcome outcome =
        devedu::testing::RunInChild([&] { return WithMessages(writer.write(fifo), boxes_); }, 5);
    EXPECT_TRUE(outcome.finished) << writer.name << ": " << outcome.ending;
    EXPECT_EQ(outcome.result, "0 | CTQCommonCrypto::WriteFile():open error[" + fifo + "]")
        << writer.name << ", a FIFO without a reader";
  }
}

// A target that is a link: the file it names gets the new bytes and keeps
// its permission bits, the link stays a link, and no temporary file stays
// beside either.
TEST_F(ContainerTest, WritersReplaceTheFileALinkNames) {
  std::filesystem::create_directory(folder_ / "real");
  const std::string real = folder_ / "real/target";
  const std::string link = folder_ / "link";
  std::filesystem::create_symlink("real/target", link);
  for (const Writer& writer : Writers()) {
    WriteBytes(real, "old target");
    chmod(real.c_str(), 0640);
    EXPECT_EQ(writer.write(link), 1) << writer.name;
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << writer.name;
    EXPECT_EQ(ReadBytes(real), writer.written) << writer.name;
    EXPECT_EQ(devedu::testing::PermissionsOf(real), 0640u) << writer.name;
    EXPECT_EQ(EntriesOf(folder_ / "real"), Texts{"target"}) << writer.name;
    EXPECT_EQ(EntriesOf(folder_.path()), (Texts{"link", "plain", "real", "sealed"})) << writer.name;
  }
  EXPECT_TRUE(boxes_.texts().empty());
}

}  // namespace
