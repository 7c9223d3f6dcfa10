/*
 * Tests for the exception classes. They check that Delete frees only auto-delete exceptions, and
 * that the non-const GetErrorMessage reaches a const override. They also check that ReportError
 * sends the message or a fallback sentence to the message box, and that the memory exception is
 * one shared object whose text is cut to the buffer. CountedException reports "disk full" with
 * help context 7, and it bumps a caller-owned counter when destroyed so each test can see exactly
 * when an object dies.
 */
#include "devedu/exception.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/testing/test_support.h"

namespace devedu {
namespace {

// Counts its destructions and carries a fixed message.
class CountedException : public CUserException {
 public:
  CountedException(BOOL auto_delete, int* destroyed)
      : CUserException(auto_delete), destroyed_(destroyed) {}
  ~CountedException() override { ++*destroyed_; }

  using CUserException::GetErrorMessage;
  BOOL GetErrorMessage(char* buffer, UINT max_error, UINT* help_context) const override {
    if (help_context) *help_context = 7;
    std::strncpy(buffer, "disk full", max_error);
    return TRUE;
  }

 private:
  int* destroyed_;
};

TEST(ExceptionTest, DeleteFreesOnlyAutoDeleteExceptions) {
  int destroyed = 0;
  CException* thrown = new CountedException(TRUE, &destroyed);
  // An object made with auto-delete TRUE is destroyed by Delete itself, so the counter reaches 1
  // here.
  thrown->Delete();
  EXPECT_EQ(destroyed, 1);

  {
    CountedException local(FALSE, &destroyed);
    // With FALSE, Delete leaves the object alone. It dies only when the scope closes, which makes
    // the count 2 afterwards.
    local.Delete();
    EXPECT_EQ(destroyed, 1);
  }
  EXPECT_EQ(destroyed, 2);
}

TEST(ExceptionTest, WritableGetErrorMessageAsksTheReadOnlyOne) {
  int destroyed = 0;
  CountedException exception(FALSE, &destroyed);
  // Calling through a non-const base reference picks the non-const overload, which must forward to
  // the const override to get "disk full" and 7.
  CException& writable = exception;
  char buffer[32] = {};
  UINT help = 0;
  EXPECT_TRUE(writable.GetErrorMessage(buffer, sizeof buffer, &help));
  EXPECT_STREQ(buffer, "disk full");
  EXPECT_EQ(help, 7u);
}

TEST(ExceptionTest, ReportErrorShowsTheMessageOrSaysThereIsNone) {
  devedu::testing::MessageBoxCapture capture;
  int destroyed = 0;
  CountedException with_message(FALSE, &destroyed);
  CUserException without_message(FALSE);
  // The expected texts show each report reaching the recorded message box in call order. A
  // CUserException with no message of its own yields the fallback sentence.
  EXPECT_EQ(with_message.ReportError(), IDOK);
  EXPECT_EQ(without_message.ReportError(), IDOK);
  EXPECT_EQ(capture.texts(),
            (std::vector<std::string>{"disk full", "No error message is available."}));
}

TEST(ExceptionTest, MemoryExceptionIsOneSharedObjectThatDeleteKeeps) {
  CException* first = nullptr;
  try {
    AfxThrowMemoryException();
  } catch (CException* caught) {
    first = caught;
    char buffer[8];
    // An 8-byte buffer holds 7 characters plus the terminator.
    EXPECT_TRUE(caught->GetErrorMessage(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Out of ");  // cut to the buffer, zero-terminated
    caught->Delete();
  }
  ASSERT_NE(first, nullptr);
  try {
    AfxThrowMemoryException();
  } catch (CMemoryException* caught) {
    EXPECT_EQ(caught, first);
    char buffer[64];
    EXPECT_TRUE(caught->GetErrorMessage(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Out of memory.");
  }
}

}  // namespace
}  // namespace devedu
