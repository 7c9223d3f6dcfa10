// The plain copy of a program on POSIX systems: only its owner may read,
// change or run it, whatever the process's umask lets new files have.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "devedu/tq_ut.h"
#include "framework/testing/test_support.h"
#include "securefile/testing/execute_file_fixture.h"

namespace {

using ExecuteFileTest = devedu::testing::ExecuteFileTest;

TEST_F(ExecuteFileTest, WritesAnOwnerOnlyCopyWhateverTheUmask) {
  mode_t previous_mask = umask(0);
  int started = TQ_UT_CC_ExecuteFile(nullptr, program_.c_str(), "x");
  umask(previous_mask);
  ASSERT_EQ(started, 1);
  EXPECT_EQ(WaitForOutput(), "x|");
  EXPECT_EQ(devedu::testing::PermissionsOf(copy_), 0700u);
}

}  // namespace
