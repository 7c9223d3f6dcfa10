/*
 * Checks where a message box's text ends up. While a MessageBoxCapture is in scope its handler
 * gets the text; otherwise the text goes to standard error followed by a newline, and the answer
 * is IDOK. The signal-handler path reaches the same places, trying a titled handler first.
 */
#include <gtest/gtest.h>

#include "devedu/host.h"
#include "framework/base/signal_safe_message_box.h"
#include "framework/testing/test_support.h"

namespace devedu {
namespace {

TEST(MessageBoxTest, DefaultWritesToStandardErrorAndAnswersOk) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(devedu::ShowMessageBox("read error [x.dat]"), IDOK);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "read error [x.dat]\n");
}

TEST(MessageBoxTest, InstalledHandlerReceivesTextsAndIsRemovedAgain) {
  {
    devedu::testing::MessageBoxCapture capture;
    devedu::ShowMessageBox("first");
    // Length 8 with a NUL inside: the handler must get all eight bytes, not a text cut short at
    // the NUL.
    devedu::ShowMessageBox(std::string_view("with\0nul", 8));
    ASSERT_EQ(capture.texts().size(), 2u);
    EXPECT_EQ(capture.texts()[1], std::string("with\0nul", 8));
  }
  ::testing::internal::CaptureStderr();
  // The capture has left scope, so its handler is gone and the text falls back to standard error.
  devedu::ShowMessageBox("after");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "after\n");
}

// The box of a dying process goes where an ordinary box would: the titled
// handler, else the plain one with the text alone, else standard error.
TEST(MessageBoxTest, FromASignalHandlerReachesTheSameHandlers) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(devedu::ShowMessageBoxFromSignalHandler("title", "no handler"), IDOK);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "no handler\n");
  {
    devedu::testing::MessageBoxCapture capture;
    devedu::ShowMessageBoxFromSignalHandler("title", "plain");
    // The plain handler gets the text alone; the title is dropped.
    EXPECT_EQ(capture.texts(), std::vector<std::string>{"plain"});
  }
  std::string seen;
  devedu::TitledMessageBoxHandler previous =
      devedu::SetTitledMessageBoxHandler([&seen](std::string_view title, std::string_view text) {
        seen = std::string(title) + "|" + std::string(text);
        // An answer other than IDOK shows that the handler's return value is passed back to the
        // caller.
        return 7;
      });
  EXPECT_EQ(devedu::ShowMessageBoxFromSignalHandler("title", "titled"), 7);
  EXPECT_EQ(seen, "title|titled");
  // Putting the previous handler back keeps this titled handler, and the reference to `seen` it
  // holds, from outliving the test.
  devedu::SetTitledMessageBoxHandler(std::move(previous));
}

}  // namespace
}  // namespace devedu
