#include <gtest/gtest.h>

#include <string>

#include "devedu/tq_ut.h"
#include "framework/base/last_error.h"

namespace {

namespace fw = devedu::framework;

// The code as it is, then ':' and the system's sentence without line breaks
// when the system has one.
std::string Expected(int code) {
  std::string sentence = fw::SystemErrorText(code);
  for (size_t at; (at = sentence.find("\r\n")) != std::string::npos;) sentence.erase(at, 2);
  return sentence.empty() ? std::to_string(code) : std::to_string(code) + ":" + sentence;
}

TEST(GetLastErrorTest, WordsTheLastSystemError) {
  struct Case {
    int code;
    const char* posix_text;
  };
  const Case cases[] = {
      {0, "0:Success"},
      {fw::kErrorFileNotFound, "2:No such file or directory"},
      {123456, "123456"},  // a code the system has no text for
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    DWORD code = 99;
    CString text;
    fw::SetLastError(c.code);
    TQ_UT_GetLastError(&code, text);
    EXPECT_EQ(code, static_cast<DWORD>(c.code));
#if defined(_WIN32)
    EXPECT_EQ(text, Expected(c.code).c_str());
#else
    EXPECT_EQ(text, c.posix_text);
    EXPECT_EQ(text, Expected(c.code).c_str());
#endif
  }
}

TEST(GetLastErrorTest, TakesANullCode) {
  CString text;
  fw::SetLastError(123456);
  TQ_UT_GetLastError(nullptr, text);
  EXPECT_EQ(text, "123456");
}

}  // namespace
