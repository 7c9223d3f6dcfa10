/*
 * Checks that a 64-bit build never reports itself as a 32-bit process on a 64-bit system.
 */
#include "framework/process/system_info.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemInfoTest, NativeProcessIsNotThirtyTwoBitOnSixtyFour) {
  if (sizeof(void*) != 8) GTEST_SKIP() << "only meaningful for a 64-bit build";
  EXPECT_FALSE(devedu::framework::Is32BitProcessOn64BitSystem());
}

}  // namespace
