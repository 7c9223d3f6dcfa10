#include <gtest/gtest.h>

#include "devedu/host.h"
#include "framework/testing/test_support.h"

namespace {

TEST(MessageBoxTest, DefaultWritesToStandardErrorAndAnswersOk) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(devedu::ShowMessageBox("read error [x.dat]"), devedu::IDOK);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "read error [x.dat]\n");
}

TEST(MessageBoxTest, InstalledHandlerReceivesTextsAndIsRemovedAgain) {
  {
    devedu::testing::MessageBoxCapture capture;
    devedu::ShowMessageBox("first");
    devedu::ShowMessageBox(std::string_view("with\0nul", 8));
    ASSERT_EQ(capture.texts().size(), 2u);
    EXPECT_EQ(capture.texts()[1], std::string("with\0nul", 8));
  }
  ::testing::internal::CaptureStderr();
  devedu::ShowMessageBox("after");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "after\n");
}

}  // namespace
