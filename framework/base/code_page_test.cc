#include "framework/base/code_page.h"

#include <gtest/gtest.h>

#include "devedu/host.h"

namespace {

using devedu::framework::AnsiToUtf16;
using devedu::framework::AnsiToUtf8;
using devedu::framework::IsLeadByte;
using devedu::framework::Utf16ToAnsi;
using devedu::framework::Utf8ToAnsi;

TEST(CodePageTest, LeadBytesOfCodePage949) {
  EXPECT_EQ(devedu::GetAnsiCodePage(), 949u);
  EXPECT_FALSE(IsLeadByte(0x41));
  EXPECT_FALSE(IsLeadByte(0x80));
  EXPECT_TRUE(IsLeadByte(0x81));
  EXPECT_TRUE(IsLeadByte(0xB0));
  EXPECT_TRUE(IsLeadByte(0xFE));
  EXPECT_FALSE(IsLeadByte(0xFF));
}

TEST(CodePageTest, ConvertsHangulBothWays) {
  // "삼성" in code page 949 is BB EF BC BA; U+C0BC U+C131.
  const std::string samsung = "\xBB\xEF\xBC\xBA";
  EXPECT_EQ(AnsiToUtf16(samsung), u"\uC0BC\uC131");
  EXPECT_EQ(Utf16ToAnsi(u"\uC0BC\uC131"), samsung);
  EXPECT_EQ(AnsiToUtf8(samsung), "\xEC\x82\xBC\xEC\x84\xB1");
  EXPECT_EQ(Utf8ToAnsi("\xEC\x82\xBC\xEC\x84\xB1"), samsung);
}

TEST(CodePageTest, UndefinedInputBecomesQuestionMarks) {
  EXPECT_EQ(AnsiToUtf16("a\xFF"
                        "b"),
            u"a?b");
  EXPECT_EQ(AnsiToUtf16("a\xB0"), u"a?");      // a lead byte cut off at the end
  EXPECT_EQ(Utf16ToAnsi(u"x\u0E01y"), "x?y");  // Thai has no place in 949
}

TEST(CodePageTest, SettingAnotherCodePageChangesLeadBytes) {
  ASSERT_TRUE(devedu::SetAnsiCodePage(1252));
  EXPECT_FALSE(IsLeadByte(0xB0));
  EXPECT_EQ(AnsiToUtf16("\xE9"), u"\u00E9");
  EXPECT_FALSE(devedu::SetAnsiCodePage(99999));
  EXPECT_EQ(devedu::GetAnsiCodePage(), 1252u);
  ASSERT_TRUE(devedu::SetAnsiCodePage(949));
  EXPECT_TRUE(IsLeadByte(0xB0));
  EXPECT_TRUE(IsLeadByte(0xFE));  // the user-defined row, unknown to the converter
}

}  // namespace
