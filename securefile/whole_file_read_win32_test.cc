// Reading whole files on Windows: failures carry the system's own error
// numbers, and a device or a folder is no file to read.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "devedu/tq_ut.h"
#include "framework/testing/test_support.h"
#include "securefile/testing/whole_file_read_fixture.h"

namespace {

using devedu::testing::Result;
using devedu::testing::WholeFileReadTest;

TEST_F(WholeFileReadTest, FailuresGiveTheSystemsErrorNumbers) {
  const std::string empty = folder_ / "empty.dat";
  const std::string huge = folder_ / "huge.dat";
  devedu::testing::WriteBytes(empty, "");
  devedu::testing::WriteBytes(huge, "");
  std::filesystem::resize_file(huge, std::uintmax_t{1} << 31);
  const struct {
    std::string path;
    int attempts;
    int status;
    std::string error;  // its start: the system's text follows the number
  } cases[] = {
      {folder_ / "missing.dat", 3, -1, "open error(2:"},  // ERROR_FILE_NOT_FOUND
      {"NUL", 2, -1, "open error(87:"},                   // a device: ERROR_INVALID_PARAMETER
      {folder_.path(), 2, -1, "open error(267:"},         // ERROR_DIRECTORY
      {empty, 1, 0, "data empty"},
      {huge, 1, -999, "too big data "},
  };
  for (const auto& c : cases) {
    Result result = Read(c.path, c.attempts, 0, 0, 0);
    EXPECT_FALSE(result.buffer) << c.path;
    EXPECT_EQ(result.status, c.status) << c.path;
    EXPECT_EQ(std::string(result.error.GetString()).substr(0, c.error.size()), c.error) << c.path;
    EXPECT_EQ(result.attempts, c.attempts) << c.path;
  }
}

}  // namespace
