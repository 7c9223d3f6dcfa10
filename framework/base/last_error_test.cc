#include "framework/base/last_error.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using devedu::framework::GetLastError;
using devedu::framework::SetLastError;

TEST(LastErrorTest, IsPerThread) {
  SetLastError(2);
  int other = -1;
  std::thread([&] { other = GetLastError(); }).join();
  EXPECT_EQ(other, 0);
  EXPECT_EQ(GetLastError(), 2);
}

TEST(LastErrorTest, TextsComeFromTheSystem) {
  EXPECT_EQ(devedu::framework::SystemErrorText(2), "No such file or directory");
  EXPECT_EQ(devedu::framework::SystemErrorText(0), "Success");
  EXPECT_EQ(devedu::framework::SystemErrorText(123456), "");  // no sentence of its own
  EXPECT_EQ(devedu::framework::SystemErrorText(-1), "");
}

}  // namespace
