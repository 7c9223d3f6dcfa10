/*
 * Tests the module settings: where "_system.dat" is looked for beside an executable, the module
 * path, the process-wide builder mode and script path, and the 64-bit flag. It also tests the log
 * level that a separate probe host picks up while the library loads. Because the level is read
 * once at load, before the probe's main, only the digits in the probe's log files reveal which
 * level it got.
 */
#include "foundation/module_settings.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "devedu/tq_ut.h"
#include "foundation/testing/probe_runner.h"
#include "framework/base/shell_path.h"
#include "framework/files/profile.h"
#include "framework/process/module_path.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::testing::ReadBytes;
using devedu::testing::ScratchFolder;
using devedu::testing::WriteBytes;

struct SettingsPathCase {
  const char* executable;
  const char* settings;
};

#if defined(_WIN32)
constexpr SettingsPathCase kSettingsPaths[] = {
    {"C:\\client\\bin\\host.exe", "C:\\client\\bin\\_system.dat"},
    {"C:\\host.exe", "C:\\_system.dat"},
    {"host.exe", "\\_system.dat"},
};
#else
// An executable path without a folder maps to the root, e.g. "host" to "/_system.dat".
constexpr SettingsPathCase kSettingsPaths[] = {
    {"/opt/client/bin/host", "/opt/client/bin/_system.dat"},
    {"/host", "/_system.dat"},
    {"host", "/_system.dat"},
};
#endif

TEST(ModuleSettingsTest, SettingsFileSitsBesideTheExecutable) {
  for (const SettingsPathCase& c : kSettingsPaths) {
    EXPECT_EQ(devedu::foundation::SettingsFilePath(c.executable), c.settings) << c.executable;
  }
}

TEST(ModuleSettingsTest, ModulePathIsTheExecutableFolderWithASlash) {
  char buffer[260];
  // TQ_UT_GetModulePath writes at most 260 bytes, the size of this buffer.
  TQ_UT_GetModulePath(buffer);
  std::string expected = devedu::framework::PathAddSeparator(
      devedu::framework::PathRemoveFileSpec(devedu::framework::ExecutablePath()));
  EXPECT_EQ(std::string(buffer), expected);
}

TEST(ModuleSettingsTest, SharedSlotsKeepTheLastValue) {
  // The slots are shared by the whole process, so these first values hold only while no earlier
  // test in it has set them. Starting from "stale" shows that the getter overwrites its argument.
  EXPECT_EQ(TQ_UT_GetBuilderMode(), 0);
  TQ_UT_SetBuilderMode(3);
  EXPECT_EQ(TQ_UT_GetBuilderMode(), 3);
  CString path("stale");
  TQ_UT_GetRunTimeCommonScriptPath(path);
  EXPECT_EQ(path, "");
  TQ_UT_SetRunTimeCommonScriptPath("/srv/scripts");
  TQ_UT_GetRunTimeCommonScriptPath(path);
  EXPECT_EQ(path, "/srv/scripts");
}

TEST(ModuleSettingsTest, SixtyFourBitFlagIsClearForANativeProcess) {
  // On a 64-bit build a native process must report 0; on any other build the call is only compared
  // with itself.
  EXPECT_EQ(TQ_UT_Is64BitOS(), sizeof(void*) == 8 ? 0 : TQ_UT_Is64BitOS());
}

// Which probe levels reached the log, as a string of digits.
std::string LevelsWritten(const std::string& log_folder) {
  std::vector<std::string> logs;
  TQ_UT_SearchFile(logs, log_folder, "log", false);
  std::string levels;
  for (const std::string& log : logs) {
    std::string text = ReadBytes(log);
    // Each log file adds, in ascending order, every digit N for which "probe level N" appears;
    // e.g. level 3 gives "0123".
    for (char level = '0'; level <= '7'; ++level) {
      if (text.find(std::string("probe level ") + level) != std::string::npos) levels += level;
    }
  }
  return levels;
}

struct LogLevelCase {
  const char* settings;  // null: no settings file
  const char* levels;
};

// gtest prints each case with this: the settings text quoted, or "no settings file".
void PrintTo(const LogLevelCase& c, std::ostream* out) {
  *out << (c.settings ? ::testing::PrintToString(std::string(c.settings)) : "no settings file");
}

class LogLevelAtLoadTest : public ::testing::TestWithParam<LogLevelCase> {};

TEST_P(LogLevelAtLoadTest, HostSeesTheLevelOfItsSettingsFile) {
  ScratchFolder host, logs;
  if (GetParam().settings) WriteBytes(host / "_system.dat", GetParam().settings);
  ASSERT_EQ(devedu::testing::RunLogLevelProbe(host.path(), logs.path()), 0);
  EXPECT_EQ(LevelsWritten(logs.path()), GetParam().levels);
}

// A missing file, a missing [System] section and a non-numeric LogLevel all leave level 0, so the
// expected digits are just "0".
INSTANTIATE_TEST_SUITE_P(Cases, LogLevelAtLoadTest,
                         ::testing::Values(LogLevelCase{nullptr, "0"},
                                           LogLevelCase{"[System]\r\nLogLevel=5\r\n", "012345"},
                                           LogLevelCase{"[System]\r\nLogLevel=3\r\n", "0123"},
                                           LogLevelCase{"[Other]\r\nLogLevel=5\r\n", "0"},
                                           LogLevelCase{"[System]\r\nLogLevel=high\r\n", "0"}));

// A "_system.dat" that must not be read, planted beside the probe; each
// would give level 5 or hang the load if it were read like a settings file.
struct UnreadableSettingsCase {
  const char* what;
  void (*plant)(const std::string& path);
};

void PrintTo(const UnreadableSettingsCase& c, std::ostream* out) { *out << c.what; }

class UnreadableSettingsTest : public ::testing::TestWithParam<UnreadableSettingsCase> {};

TEST_P(UnreadableSettingsTest, HostLoadsAtOnceWithLevelZero) {
  ScratchFolder host, logs;
  GetParam().plant(host / "_system.dat");
  // Loading reads the settings before the probe's main; a load that waits or
  // reads without end is killed here instead of hanging the test.
  ASSERT_EQ(devedu::testing::RunLogLevelProbe(host.path(), logs.path(), std::chrono::seconds(5)),
            0);
  // Level 0 shows that the planted file was treated as missing.
  EXPECT_EQ(LevelsWritten(logs.path()), "0");
}

const UnreadableSettingsCase kUnreadableSettings[] = {
#if !defined(_WIN32)
    // Only POSIX systems let a test plant these without privileges.
    {"FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }},
    {"link to /dev/zero",
     [](const std::string& path) { ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); }},
#endif
    {"larger than 1 MiB",
     [](const std::string& path) {
       std::string text = "[System]\r\nLogLevel=5\r\n";
       // Padding with newlines past kProfileSizeLimit keeps LogLevel=5 in the first bytes, so a
       // reader that took only a prefix would give level 5 instead of 0.
       text.resize(devedu::framework::kProfileSizeLimit + 1, '\n');
       WriteBytes(path, text);
     }},
};

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableSettingsTest, ::testing::ValuesIn(kUnreadableSettings));

}  // namespace
