// The INI file tests that need POSIX files: FIFOs and devices, permission
// bits, the umask and symbolic links.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/testing/describe_document.h"
#include "config/testing/ini_file_fixture.h"
#include "devedu/config.h"
#include "framework/testing/child_process.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::config::testing::Describe;
using devedu::config::testing::IniFile;
using devedu::testing::EntriesOf;
using devedu::testing::PermissionsOf;
using devedu::testing::ReadBytes;
using devedu::testing::WriteBytes;

// A FIFO or a device is no INI file: reading it is an open error, and
// neither reading nor writing waits for a FIFO's other end. Each runs in a
// child process, so waiting fails the test by the alarm.
TEST_F(IniFile, AFifoOrADeviceIsAnOpenErrorAndNothingWaits) {
  const std::string fifo = folder_ / "pipe.ini";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    devedu::testing::ChildOutcome read = devedu::testing::RunInChild(
        [&] {
          CTQMemoryIni doc;
          doc.Path(path);
          const bool result = doc.ReadFile();
          return std::string(result ? "true" : "false") + " " +
                 (boxes_.texts().empty() ? "" : boxes_.texts()[0]);
        },
        5);
    EXPECT_TRUE(read.finished) << path << ": " << read.ending;
    EXPECT_EQ(read.result, "false CTQMemoryIni::open error[" + path + "]");
  }
  devedu::testing::ChildOutcome write = devedu::testing::RunInChild(
      [&] {
        CTQMemoryIni doc;
        doc.SetValue("A", "x", "1");
        doc.Path(fifo);
        return std::string(doc.WriteFile() ? "true" : "false") +
               (boxes_.texts().empty() ? "" : " box");
      },
      5);
  EXPECT_TRUE(write.finished) << write.ending;
  EXPECT_EQ(write.result, "false") << "a FIFO without a reader";
}

// A link is followed: the file it names gets the new text and keeps its
// permission bits, and the link stays a link. A new file gets the
// permissions a plain create gives.
TEST_F(IniFile, WriteReplacesTheFileALinkNamesAndKeepsItsPermissions) {
  std::filesystem::create_directory(folder_ / "real");
  const std::string real = folder_ / "real/out.ini";
  WriteBytes(real, "old");
  chmod(real.c_str(), 0640);
  std::filesystem::create_symlink("real/out.ini", folder_ / "link.ini");
  CTQMemoryIni doc;
  doc.SetValue("A", "x", "1");
  doc.Path(folder_ / "link.ini");
  ASSERT_TRUE(doc.WriteFile());
  EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "link.ini"));
  EXPECT_EQ(ReadBytes(real), "[A]\r\nx=1\r\n\r\n");
  EXPECT_EQ(PermissionsOf(real), 0640u);
  EXPECT_EQ(EntriesOf(folder_ / "real"), std::vector<std::string>{"out.ini"});

  const mode_t previous_mask = umask(027);
  doc.Path(folder_ / "new.ini");
  const bool written = doc.WriteFile();
  umask(previous_mask);
  ASSERT_TRUE(written);
  EXPECT_EQ(PermissionsOf(folder_ / "new.ini"), 0640u);
  EXPECT_EQ(ReadBytes(folder_ / "new.ini"), "[A]\r\nx=1\r\n\r\n");
  EXPECT_TRUE(boxes_.texts().empty());
}

TEST_F(IniFile, ADeviceThatRefusesTheBytesIsAWriteError) {
  CTQMemoryIni doc;
  doc.SetValue("A", "x", "1");
  doc.Path("/dev/full");
  EXPECT_FALSE(doc.WriteFile());
  EXPECT_TRUE(boxes_.texts().empty());
}

}  // namespace
