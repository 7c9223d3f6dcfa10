/*
 * Tests the framework's OLE exceptions. A COleException gives a fixed English message for the
 * listed result codes and none for others, and it is thrown by pointer as a CException. A
 * COleDispatchException reports the object's own description and cuts it to fit the buffer without
 * splitting a double-byte character.
 */
#include <gtest/gtest.h>

#include <string>

#include "devedu/automation.h"
#include "framework/testing/test_support.h"

namespace {

// The buffer is prefilled with 'x' and read up to its first zero, so only what GetErrorMessage
// wrote counts.
std::string MessageOf(const CException& exception, UINT capacity = 256) {
  std::string buffer(capacity, 'x');
  exception.GetErrorMessage(buffer.data(), capacity);
  return buffer.c_str();
}

TEST(OleExceptionTest, NamesTheFailedCallsCode) {
  const struct {
    SCODE code;
    const char* message;
  } cases[] = {
      {DISP_E_MEMBERNOTFOUND, "Member not found."}, {DISP_E_UNKNOWNNAME, "Unknown name."},
      {DISP_E_TYPEMISMATCH, "Type mismatch."},      {DISP_E_BADVARTYPE, "Bad variable type."},
      {DISP_E_OVERFLOW, "Out of present range."},   {E_FAIL, "Unspecified error."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MessageOf(COleException(c.code)), c.message);
  }
}

TEST(OleExceptionTest, UnknownCodeHasNoMessageAndReportsTheFrameworksText) {
  devedu::testing::MessageBoxCapture boxes;
  COleException exception(static_cast<SCODE>(0x80041234u));
  // Starts nonempty, so the test can see the buffer being cleared.
  char buffer[16] = "x";
  EXPECT_FALSE(exception.GetErrorMessage(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "");
  // With no message, ReportError shows the framework's stock text.
  exception.ReportError();
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{"No error message is available."});
}

TEST(OleExceptionTest, IsThrownByPointerAsAFrameworkException) {
  try {
    AfxThrowOleException(DISP_E_TYPEMISMATCH);
  } catch (CException* e) {
    auto* ole = dynamic_cast<COleException*>(e);
    ASSERT_NE(ole, nullptr);
    EXPECT_EQ(ole->m_sc, DISP_E_TYPEMISMATCH);
    e->Delete();
  }
}

TEST(OleDispatchExceptionTest, ReportsTheObjectsDescription) {
  devedu::testing::MessageBoxCapture boxes;
  COleDispatchException exception("\xC1\xD6\xB9\xAE \xBF\xC0\xB7\xF9", 7, 1001);  // "주문 오류"
  exception.ReportError();
  EXPECT_EQ(boxes.texts(), std::vector<std::string>{"\xC1\xD6\xB9\xAE \xBF\xC0\xB7\xF9"});
  EXPECT_EQ(exception.m_wCode, 1001);
  EXPECT_EQ(exception.m_dwHelpContext, 7u);
}

TEST(OleDispatchExceptionTest, CutsTheDescriptionOnACharacterBoundary) {
  COleDispatchException exception("a\xC1\xD6\xB9\xAE", 0, 0);
  EXPECT_EQ(MessageOf(exception, 3), "a");  // the first Hangul character would need 2 more
  // Capacity 4 leaves room for 3 bytes: the 'a' and one two-byte character.
  EXPECT_EQ(MessageOf(exception, 4), "a\xC1\xD6");
  UINT help = 9;
  char buffer[8];
  // A null description gives no message and returns false, but the help context is still set to 0.
  EXPECT_FALSE(COleDispatchException(nullptr, 3, 0).GetErrorMessage(buffer, 8, &help));
  EXPECT_EQ(help, 0u);
}

}  // namespace
