#include "framework/files/profile.h"

#include <gtest/gtest.h>

#include "framework/testing/test_support.h"

namespace {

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
  EXPECT_EQ(devedu::framework::GetPrivateProfileInt("System", "LogLevel", 0, path),
            GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileTest,
    ::testing::Values(
        ProfileCase{"[System]\r\nLogLevel=3\r\n", 3}, ProfileCase{"[system]\nloglevel = 5\n", 5},
        ProfileCase{"[Other]\nLogLevel=3\n[System]\nX=1\n", 0},
        ProfileCase{"[Other]\nLogLevel=3\n", 0}, ProfileCase{"[System]\nLogLevel=abc\n", 0},
        ProfileCase{"[System]\nLogLevel=5x\n", 0}, ProfileCase{"[System]\nLogLevel=-2\n", -2},
        ProfileCase{"[System]\nLogLevel=99999999999\n", 0},
        ProfileCase{"[System]\n;LogLevel=7\nLogLevel=4\nLogLevel=8\n", 4}, ProfileCase{"", 0}));

TEST(ProfileMissingTest, MissingFileOrKeyGivesTheDefault) {
  EXPECT_EQ(devedu::framework::GetPrivateProfileInt("System", "LogLevel", 7, "/nonexistent/x.dat"),
            7);
  devedu::testing::ScratchFolder folder;
  devedu::testing::WriteBytes(folder / "a.dat", "[System]\nOther=1\n");
  EXPECT_EQ(devedu::framework::GetPrivateProfileInt("System", "LogLevel", 7, folder / "a.dat"), 7);
}

}  // namespace
