/*
 * Tests ReplaceOwnRegularFile and CurrentFolderName in a scratch folder. One test writes a new
 * report and then replaces an own file. A parameterized test plants a link, dangling link, FIFO,
 * folder, device or another user's file at the report's name, and checks that each is refused and
 * left as it was. A last test compares the folder name with std::filesystem and tries a buffer
 * that is too small.
 */
#include "framework/files/signal_safe_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "framework/testing/test_support.h"

namespace {

using devedu::testing::EntriesOf;
using devedu::testing::ReadBytes;
using devedu::testing::ScratchFolder;
using devedu::testing::WriteBytes;

// Eight bytes, which is why each call passes 8 as the size.
constexpr char kReport[] = "report\r\n";

TEST(SignalSafeFileTest, NewAndOwnFilesAreReplacedWholeWithoutLeftovers) {
  ScratchFolder folder;
  std::string path = folder / "crash_log.txt";
  ASSERT_TRUE(devedu::framework::ReplaceOwnRegularFile(path.c_str(), kReport, 8));
  EXPECT_EQ(ReadBytes(path), kReport);
  // Mode 0640 has no bits for other users, so this holds under any umask.
  EXPECT_EQ(devedu::testing::PermissionsOf(path) & 0007, 0u) << "readable by other users";
  // The replaced file is longer than the new text, so reading back exactly "new" shows that the
  // name gets a new file and the old one is not overwritten in place, which would leave its tail.
  WriteBytes(path, "an older and longer report");
  ASSERT_TRUE(devedu::framework::ReplaceOwnRegularFile(path.c_str(), "new", 3));
  EXPECT_EQ(ReadBytes(path), "new");
  // The temporary "<path>.<pid>.<n>" was renamed into place and is not left beside it.
  EXPECT_EQ(EntriesOf(folder.path()), std::vector<std::string>{"crash_log.txt"});
}

// What a planted name may be; each is left as it was and nothing is written.
struct Planted {
  const char* name;
  // Creates the planted thing at `path`; `folder` is where a link's target lives.
  void (*plant)(const std::string& path, const std::string& folder);
};

// LinkToAFile's target is checked at the end of the test. DanglingLink points at the same name,
// but nothing may be created there.
const Planted kPlanted[] = {
    {"LinkToAFile",
     [](const std::string& path, const std::string& folder) {
       WriteBytes(folder + "/victim", "victim");
       std::filesystem::create_symlink(folder + "/victim", path);
     }},
    {"DanglingLink",
     [](const std::string& path, const std::string& folder) {
       std::filesystem::create_symlink(folder + "/victim", path);
     }},
    {"Fifo", [](const std::string& path, const std::string&) { mkfifo(path.c_str(), 0600); }},
    {"Folder",
     [](const std::string& path, const std::string&) { std::filesystem::create_directory(path); }},
    {"Device",
     [](const std::string& path, const std::string&) {
       // The null device's numbers; making a node needs privileges.
       if (mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) GTEST_SKIP() << "no mknod";
     }},
    {"AnotherUsersFile",
     [](const std::string& path, const std::string&) {
       // Written as our own file first, then given to uid geteuid()+1; without the privilege to do
       // that, chown fails and the case is skipped.
       WriteBytes(path, "theirs");
       if (chown(path.c_str(), geteuid() + 1, static_cast<gid_t>(-1)) != 0) {
         GTEST_SKIP() << "cannot give a file away";
       }
     }},
};

class PlantedNameTest : public ::testing::TestWithParam<Planted> {};

TEST_P(PlantedNameTest, GetsNoReportAndStaysAsItWas) {
  ScratchFolder folder;
  std::string path = folder / "crash_log.txt";
  // GTEST_SKIP in the plant lambda only returns from the lambda, so the test checks IsSkipped
  // itself before going on.
  GetParam().plant(path, folder.path());
  if (IsSkipped()) return;
  struct stat before {};
  ASSERT_EQ(lstat(path.c_str(), &before), 0);
  auto entries = EntriesOf(folder.path());

  EXPECT_FALSE(devedu::framework::ReplaceOwnRegularFile(path.c_str(), kReport, 8));
  struct stat after {};
  ASSERT_EQ(lstat(path.c_str(), &after), 0);
  // The same inode and mode after the call show that the name still refers to the planted thing
  // and was not renamed over.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  // No temporary file is left in the folder.
  EXPECT_EQ(EntriesOf(folder.path()), entries);
  // Only LinkToAFile makes a victim; its contents must not have been written through the link.
  if (std::filesystem::exists(folder / "victim")) {
    EXPECT_EQ(ReadBytes(folder / "victim"), "victim");
  }
}

INSTANTIATE_TEST_SUITE_P(Planted, PlantedNameTest, ::testing::ValuesIn(kPlanted),
                         [](const ::testing::TestParamInfo<Planted>& planted) {
                           // Each case is named by its `name` field, so a run shows, for example,
                           // Planted/PlantedNameTest.GetsNoReportAndStaysAsItWas/Fifo.
                           return std::string(planted.param.name);
                         });

TEST(SignalSafeFileTest, CurrentFolderNameFitsOrFails) {
  char name[4096];
  ASSERT_TRUE(devedu::framework::CurrentFolderName(name, sizeof name));
  EXPECT_EQ(std::string(name), std::filesystem::current_path().string());
  char tiny[2];
  // Two bytes hold one character and the terminator, so this expects the test's current folder
  // name to be longer than that.
  EXPECT_FALSE(devedu::framework::CurrentFolderName(tiny, sizeof tiny));
}

}  // namespace
