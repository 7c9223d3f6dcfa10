/*
 * Tests ReadProfileInt and ReadProfileText on files written into scratch folders: parsing cases,
 * missing files and keys, the size limit, paths that are not regular files, links and injected
 * faults. The not-a-file cases read while a helper thread stands ready to write to a FIFO, so a
 * read that wrongly waits returns instead of hanging. Where the error matters, cases check the
 * last error as well as the value.
 */
#include "framework/files/profile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <stop_token>
#include <string>
#include <thread>

#include "framework/base/fault_injection.h"
#include "framework/base/last_error.h"
#include "framework/testing/test_support.h"

namespace {

// One parsing case: the file's whole text and the value ReadProfileInt should give with a default
// of 0.
struct ProfileCase {
  const char* file;
  int expected;
};

void PrintTo(const ProfileCase& c, std::ostream* out) {
  *out << ::testing::PrintToString(std::string(c.file));
}

class ProfileTest : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileTest, ReadsLogLevel) {
  devedu::testing::ScratchFolder folder;
  std::string path = folder / "_system.dat";
  devedu::testing::WriteBytes(path, GetParam().file);
  EXPECT_EQ(devedu::framework::ReadProfileInt("System", "LogLevel", 0, path), GetParam().expected);
}

// The default is 0 here, so a case expecting 0 covers both a missing section or key and a value
// that fails to parse. "99999999999" does not fit 32 bits. Of the two LogLevel lines after the
// commented one, the first (4) wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileTest,
    ::testing::Values(
        ProfileCase{"[System]\r\nLogLevel=3\r\n", 3}, ProfileCase{"[system]\nloglevel = 5\n", 5},
        ProfileCase{"[Other]\nLogLevel=3\n[System]\nX=1\n", 0},
        ProfileCase{"[Other]\nLogLevel=3\n", 0}, ProfileCase{"[System]\nLogLevel=abc\n", 0},
        ProfileCase{"[System]\nLogLevel=5x\n", 0}, ProfileCase{"[System]\nLogLevel=-2\n", -2},
        ProfileCase{"[System]\nLogLevel=99999999999\n", 0},
        ProfileCase{"[System]\n;LogLevel=7\nLogLevel=4\nLogLevel=8\n", 4}, ProfileCase{"", 0}));

// A default of 7 tells a missing file or key apart from a parsed 0.
TEST(ProfileMissingTest, MissingFileOrKeyGivesTheDefault) {
  EXPECT_EQ(devedu::framework::ReadProfileInt("System", "LogLevel", 7, "/nonexistent/x.dat"), 7);
  devedu::testing::ScratchFolder folder;
  devedu::testing::WriteBytes(folder / "a.dat", "[System]\nOther=1\n");
  EXPECT_EQ(devedu::framework::ReadProfileInt("System", "LogLevel", 7, folder / "a.dat"), 7);
}

constexpr char kLevelFive[] = "[System]\nLogLevel=5\n";

// kLevelFive followed by blank lines up to `size` bytes.
std::string LevelFiveOfSize(size_t size) {
  // resize pads with '\n' to exactly `size` bytes, so only the size differs between cases.
  std::string text = kLevelFive;
  text.resize(size, '\n');
  return text;
}

struct SizeCase {
  size_t size;
  int expected;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.size << " bytes"; }

class ProfileSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ProfileSizeTest, AFileOverTheLimitReadsAsMissing) {
  devedu::testing::ScratchFolder folder;
  devedu::testing::WriteBytes(folder / "a.dat", LevelFiveOfSize(GetParam().size));
  EXPECT_EQ(devedu::framework::ReadProfileInt("System", "LogLevel", 7, folder / "a.dat"),
            GetParam().expected);
  std::optional<std::string> text = devedu::framework::ReadProfileText(folder / "a.dat");
  EXPECT_EQ(text.has_value(), GetParam().expected == 5);
  EXPECT_EQ(devedu::framework::GetLastError(), text ? 0 : EFBIG);
}

// Exactly kProfileSizeLimit bytes still reads. One byte more, or four times the limit, reads as
// missing with EFBIG and gives the default 7.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileSizeTest,
                         ::testing::Values(SizeCase{devedu::framework::kProfileSizeLimit, 5},
                                           SizeCase{devedu::framework::kProfileSizeLimit + 1, 7},
                                           SizeCase{4 * devedu::framework::kProfileSizeLimit, 7}));

// ReadProfileInt of `path` while a helper thread stands ready to be a
// FIFO's writer: should the read wait for one, the helper hands it
// kLevelFive and closes, so a read that waits gives 5 instead of hanging the
// test.
int ReadWithAWriterStandingBy(const std::string& path) {
  // Stopped and joined when the read returns or throws.
  std::jthread writer([&](std::stop_token stop) {
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);  // a reader that left makes write fail, not kill
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
    // Retries every 10 ms for up to 1000 tries, or until the jthread is stopped. The nonblocking
    // open fails with ENXIO until a reader has the FIFO open.
    for (int tries = 0; tries < 1000 && !stop.stop_requested(); ++tries) {
      int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);  // ENXIO: no reader
      if (fd >= 0) {
        // Writes kLevelFive without its terminating null, so a read that waited parses 5, which
        // the caller's expectation of 7 rejects.
        [[maybe_unused]] ssize_t ignored = write(fd, kLevelFive, sizeof kLevelFive - 1);
        close(fd);
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  // If the read never waits, the jthread's destructor requests stop and joins, so the helper ends
  // within one sleep.
  return devedu::framework::ReadProfileInt("System", "LogLevel", 7, path);
}

struct NotAFileCase {
  const char* what;
  std::string (*make)(const devedu::testing::ScratchFolder& folder);
  int error;
};

void PrintTo(const NotAFileCase& c, std::ostream* out) { *out << c.what; }

class ProfileNotAFileTest : public ::testing::TestWithParam<NotAFileCase> {};

// A path that is not a regular file must fail with the case's error, and ReadProfileInt must give
// the default 7, not the helper's 5.
TEST_P(ProfileNotAFileTest, GivesTheDefaultWithoutWaiting) {
  devedu::testing::ScratchFolder folder;
  std::string path = GetParam().make(folder);
  EXPECT_FALSE(devedu::framework::ReadProfileText(path));
  EXPECT_EQ(devedu::framework::GetLastError(), GetParam().error);
  EXPECT_EQ(ReadWithAWriterStandingBy(path), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileNotAFileTest,
    ::testing::Values(NotAFileCase{"FIFO",
                                   [](const devedu::testing::ScratchFolder& folder) {
                                     mkfifo((folder / "a.dat").c_str(), 0600);
                                     return folder / "a.dat";
                                   },
                                   EINVAL},
                      NotAFileCase{"link to a FIFO",
                                   [](const devedu::testing::ScratchFolder& folder) {
                                     mkfifo((folder / "fifo").c_str(), 0600);
                                     // The link is followed, so the FIFO behind it is still
                                     // refused with EINVAL.
                                     symlink((folder / "fifo").c_str(), (folder / "a.dat").c_str());
                                     return folder / "a.dat";
                                   },
                                   EINVAL},
                      NotAFileCase{"folder",
                                   [](const devedu::testing::ScratchFolder& folder) {
                                     return folder.path();
                                   },
                                   EISDIR}));

TEST(ProfileLinkTest, ALinkToASettingsFileIsRead) {
  devedu::testing::ScratchFolder folder;
  devedu::testing::WriteBytes(folder / "real.dat", kLevelFive);
  ASSERT_EQ(symlink((folder / "real.dat").c_str(), (folder / "a.dat").c_str()), 0);
  EXPECT_EQ(devedu::framework::ReadProfileInt("System", "LogLevel", 7, folder / "a.dat"), 5);
}

TEST(ProfileFaultTest, InjectedOpenAndReadFaultsGiveTheDefault) {
  devedu::testing::ScratchFolder folder;
  devedu::testing::WriteBytes(folder / "a.dat", kLevelFive);
  for (auto point : {devedu::framework::FaultPoint::kOpen, devedu::framework::FaultPoint::kRead}) {
    // Each point fails with EIO: the first read gives the default and leaves EIO as the last
    // error, and the test expects the next read to give 5 again.
    devedu::framework::ScopedFault fault(point, EIO, 1);
    EXPECT_EQ(devedu::framework::ReadProfileInt("System", "LogLevel", 7, folder / "a.dat"), 7);
    EXPECT_EQ(devedu::framework::GetLastError(), EIO);
    EXPECT_EQ(devedu::framework::ReadProfileInt("System", "LogLevel", 7, folder / "a.dat"), 5);
  }
}

}  // namespace
