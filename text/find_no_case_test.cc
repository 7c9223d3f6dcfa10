#include <gtest/gtest.h>

#include "devedu/text_conversions.h"

namespace {

// "\x81\x42" is one Hangul syllable of code page 949 whose trail byte is 'B'.
constexpr char kSyllableWithTrailB[] = "\x81\x42";

TEST(FindNoCaseTest, CharacterFindsWhicheverCaseComesFirst) {
  const CString text("xaBcA");
  EXPECT_EQ(FindNoCase(text, 'a', 0), 1);
  EXPECT_EQ(FindNoCase(text, 'A', 0), 1);
  EXPECT_EQ(FindNoCase(text, 'b', 0), 2);
  EXPECT_EQ(FindNoCase(text, 'C', 0), 3);
  EXPECT_EQ(FindNoCase(text, 'a', 2), 4);
  EXPECT_EQ(FindNoCase(text, 'z', 0), -1);
  EXPECT_EQ(FindNoCase(text, 'a', -1), -1);
  EXPECT_EQ(FindNoCase(text, 'a', 6), -1);
}

TEST(FindNoCaseTest, SubstringIgnoresCaseFromStart) {
  const CString text("Hello World, hello");
  EXPECT_EQ(FindNoCase(text, "WORLD", 0), 6);
  EXPECT_EQ(FindNoCase(text, "hello", 1), 13);
  EXPECT_EQ(FindNoCase(text, "worlds", 0), -1);
  EXPECT_EQ(FindNoCase(text, static_cast<const char*>(nullptr), 0), -1);
}

TEST(FindNoCaseTest, TrailByteIsNeverMatchedAlone) {
  const CString text = CString(kSyllableWithTrailB) + "b";
  EXPECT_EQ(FindNoCase(text, 'b', 0), 2);
  EXPECT_EQ(FindNoCase(text, "B", 0), 2);
  EXPECT_EQ(ReverseFindNoCase(text, 'B', -1), 2);
  EXPECT_EQ(ReverseFindNoCase(CString(kSyllableWithTrailB), 'b', -1), -1);
  // The syllable itself is found whole.
  EXPECT_EQ(FindNoCase(text, kSyllableWithTrailB, 0), 0);
}

TEST(ReverseFindNoCaseTest, WalksBackFromStart) {
  const CString text("abcABC");
  EXPECT_EQ(ReverseFindNoCase(text, "bc", -1), 4);
  EXPECT_EQ(ReverseFindNoCase(text, "BC", 100), 4);
  EXPECT_EQ(ReverseFindNoCase(text, "bc", 3), 1);
  EXPECT_EQ(ReverseFindNoCase(text, "bc", 0), -1);
  EXPECT_EQ(ReverseFindNoCase(text, 'c', 4), 2);
  EXPECT_EQ(ReverseFindNoCase(text, "", -1), -1);
  EXPECT_EQ(ReverseFindNoCase(CString(), "a", -1), -1);
  EXPECT_EQ(ReverseFindNoCase(text, "abcabcx", -1), -1);
}

TEST(ReplaceNoCaseTest, ReplacesEveryMatchAndKeepsTheRest) {
  CString text("The cat saw a CAT, Cat!");
  EXPECT_EQ(ReplaceNoCase(text, "cAt", "dog"), 3);
  EXPECT_EQ(text, "The dog saw a dog, dog!");

  CString word("Word and WORD");
  EXPECT_EQ(ReplaceNoCase(word, "word", "x"), 2);
  EXPECT_EQ(word, "x and x");

  CString unchanged("abc");
  EXPECT_EQ(ReplaceNoCase(unchanged, "", "x"), 0);
  EXPECT_EQ(ReplaceNoCase(unchanged, nullptr, "x"), 0);
  EXPECT_EQ(ReplaceNoCase(unchanged, "zz", "x"), 0);
  EXPECT_EQ(unchanged, "abc");

  CString no_overlap("aaaa");
  EXPECT_EQ(ReplaceNoCase(no_overlap, "AA", nullptr), 2);
  EXPECT_EQ(no_overlap, "");
}

TEST(ReplaceNoCaseTest, TrailByteIsNeverReplaced) {
  CString text = CString(kSyllableWithTrailB) + "B";
  EXPECT_EQ(ReplaceNoCase(text, "b", "x"), 1);
  EXPECT_EQ(text, CString(kSyllableWithTrailB) + "x");
}

TEST(ReplaceAllTest, RepeatsUntilNoOccurrenceIsLeft) {
  EXPECT_EQ(ReplaceAll("aaaa", "aa", "a"), "a");
  EXPECT_EQ(ReplaceAll("xaabb", "ab", ""), "x");
  EXPECT_EQ(ReplaceAll("a  b   c", "  ", " "), "a b c");
  EXPECT_EQ(ReplaceAll("abc", "z", "y"), "abc");
  EXPECT_EQ(ReplaceAll("abc", "b", nullptr), "ac");
  EXPECT_EQ(ReplaceAll(nullptr, "b", "c"), "");
}

TEST(ReplaceAllTest, RefusesReplacementsThatNeverFinish) {
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
  EXPECT_EQ(ReplaceAll("abc", nullptr, "x"), "abc");
  EXPECT_EQ(ReplaceAll("abc", "b", "bb"), "abc");
  EXPECT_EQ(ReplaceAll("abc", "b", "xbx"), "abc");
}

}  // namespace
