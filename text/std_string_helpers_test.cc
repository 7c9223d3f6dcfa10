#include <gtest/gtest.h>

#include <string>

#include "devedu/text_conversions.h"

namespace {

// Code-page-949 syllables whose trail bytes are the ASCII letters 'c' and 'B'.
const std::string kTrailLower = "\x8C\x63";
const std::string kTrailUpper = "\x81\x42";

TEST(StdStringHelpersTest, TrimsEveryWhiteSpaceCharacter) {
  const std::string text = " \t\n\v\fab c\r\n ";
  EXPECT_EQ(TrimLeft(text), "ab c\r\n ");
  EXPECT_EQ(TrimRight(text), " \t\n\v\fab c");
  EXPECT_EQ(Trim(text), "ab c");
  EXPECT_EQ(Trim(" \t "), "");
  EXPECT_EQ(TrimLeft(""), "");
  EXPECT_EQ(Trim(kTrailLower + " "), kTrailLower);
}

TEST(StdStringHelpersTest, CaseMapsAsciiLettersOnly) {
  EXPECT_EQ(MakeLower("AbC1-Z"), "abc1-z");
  EXPECT_EQ(MakeUpper("aBc1-z"), "ABC1-Z");
  EXPECT_EQ(MakeLower(std::string("A\0B", 3)), std::string("a\0b", 3));
  // The trail byte of a double-byte character keeps its value.
  EXPECT_EQ(MakeUpper(kTrailLower + "x"), kTrailLower + "X");
  EXPECT_EQ(MakeLower(kTrailUpper + "X"), kTrailUpper + "x");
}

TEST(StdStringHelpersTest, Comparisons) {
  EXPECT_TRUE(Compare("abc", "abc"));
  EXPECT_FALSE(Compare("abc", "ABC"));
  EXPECT_FALSE(Compare("abc", "abcd"));
  EXPECT_TRUE(CompareNoCase("Hello", "hELLO"));
  EXPECT_FALSE(CompareNoCase("Hello", "Help"));
  EXPECT_FALSE(CompareNoCase(kTrailUpper, "\x81\x62"));  // two different syllables
}

}  // namespace
