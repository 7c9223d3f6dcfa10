/*
 * Checks that SystemErrorText returns the system's sentences for known codes, and an empty string
 * for codes without one, including negative codes.
 */
#include <gtest/gtest.h>

#include "framework/base/last_error.h"

namespace {

TEST(LastErrorTest, TextsComeFromTheSystem) {
  EXPECT_EQ(devedu::framework::SystemErrorText(2), "No such file or directory");
  EXPECT_EQ(devedu::framework::SystemErrorText(0), "Success");
  EXPECT_EQ(devedu::framework::SystemErrorText(123456), "");  // no sentence of its own
  EXPECT_EQ(devedu::framework::SystemErrorText(-1), "");
}

}  // namespace
