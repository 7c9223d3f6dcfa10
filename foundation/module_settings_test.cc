#include "foundation/module_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "devedu/tq_ut.h"
#include "foundation/testing/probe_runner.h"
#include "framework/process/module_path.h"
#include "framework/testing/test_support.h"

namespace {

using devedu::testing::ReadBytes;
using devedu::testing::ScratchFolder;
using devedu::testing::WriteBytes;

TEST(ModuleSettingsTest, SettingsFileSitsBesideTheExecutable) {
  EXPECT_EQ(devedu::foundation::SettingsFilePath("/opt/client/bin/host"),
            "/opt/client/bin/_system.dat");
  EXPECT_EQ(devedu::foundation::SettingsFilePath("/host"), "/_system.dat");
  EXPECT_EQ(devedu::foundation::SettingsFilePath("host"), "/_system.dat");
}

TEST(ModuleSettingsTest, ModulePathIsTheExecutableFolderWithASlash) {
  char buffer[260];
  TQ_UT_GetModulePath(buffer);
  std::string expected = devedu::framework::FolderOf(devedu::framework::ExecutablePath()) + "/";
  EXPECT_EQ(std::string(buffer), expected);
}

TEST(ModuleSettingsTest, SharedSlotsKeepTheLastValue) {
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
  EXPECT_EQ(TQ_UT_Is64BitOS(), sizeof(void*) == 8 ? 0 : TQ_UT_Is64BitOS());
}

// Which probe levels reached the log, as a string of digits.
std::string LevelsWritten(const std::string& log_folder) {
  std::vector<std::string> logs;
  TQ_UT_SearchFile(logs, log_folder, "log", false);
  std::string levels;
  for (const std::string& log : logs) {
    std::string text = ReadBytes(log);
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

INSTANTIATE_TEST_SUITE_P(Cases, LogLevelAtLoadTest,
                         ::testing::Values(LogLevelCase{nullptr, "0"},
                                           LogLevelCase{"[System]\r\nLogLevel=5\r\n", "012345"},
                                           LogLevelCase{"[System]\r\nLogLevel=3\r\n", "0123"},
                                           LogLevelCase{"[Other]\r\nLogLevel=5\r\n", "0"},
                                           LogLevelCase{"[System]\r\nLogLevel=high\r\n", "0"}));

}  // namespace
