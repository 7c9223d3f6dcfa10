#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "devedu/text_conversions.h"
#include "framework/testing/test_support.h"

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

// ReplaceNoCase as first written: each next match is sought with
// CString::Find from the end of the previous one, which reads the text from
// its first byte to find the character start at or after that end.
int ReplaceByRescanning(CString& s, const char* find, const char* repl) {
  if (find == nullptr || *find == '\0') return 0;
  CString text(s);
  CString wanted(find);
  text.MakeLower();
  wanted.MakeLower();
  CString result;
  int replaced = 0;
  int copied = 0;
  for (int found = text.Find(wanted, 0); found >= 0; found = text.Find(wanted, copied)) {
    result += s.Mid(copied, found - copied);
    result += repl;
    copied = found + wanted.GetLength();
    ++replaced;
  }
  if (replaced > 0) s = result + s.Mid(copied);
  return replaced;
}

struct ReplaceCase {
  std::string text;
  std::string find;
  const char* repl;
  std::string expected;
  int count;
};

TEST(ReplaceNoCaseTest, AgreesWithRescanningFromTheStart) {
  const std::string lead = "\x81";    // a lead byte of code page 949
  const std::string ga = "\xB0\xA1";  // a Hangul syllable
  const ReplaceCase cases[] = {
      {lead + "bB", "b", "x", lead + "bx", 1},  // the trail byte 'b' looks like the pattern
      {lead + "BbB", "BB", "x", lead + "Bx", 1},
      {"aAaAa", "AA", "-", "--a", 2},           // overlapping matches
      {"abCAB", "ab", "[ab]", "[ab]C[ab]", 2},  // at the end; repl holds the pattern
      // A match that ends inside a character: the 'a' after it is a trail byte.
      {"a" + lead + "a" + lead + "x", "A\x81", "y", "ya" + lead + "x", 1},
      {"xX" + lead, "x\x81", "y", "xy", 1},  // a lead byte at the end is a character
      {ga + "A" + ga, ga + "a", "", ga, 1},
      {"Hello", "", "x", "Hello", 0},
      {"ab", "abc", "x", "ab", 0},
  };
  for (const ReplaceCase& c : cases) {
    CString ours(c.text);
    CString rescanned(c.text);
    EXPECT_EQ(ReplaceNoCase(ours, c.find.c_str(), c.repl), c.count) << c.text;
    EXPECT_EQ(ours.str(), c.expected) << c.text;
    EXPECT_EQ(ReplaceByRescanning(rescanned, c.find.c_str(), c.repl), c.count) << c.text;
    EXPECT_EQ(rescanned.str(), c.expected) << c.text;
  }

  // Every short text of letters and lead bytes, against patterns that begin
  // or end with a lead byte or look like a trail byte ("\x81\x42" is a lead
  // byte and 'B').
  const char* const patterns[] = {"b", "Bb", "\x81", "b\x81", "\x81\x42", "\x81\x81"};
  for (const std::string& text : devedu::testing::AllTexts("aBb\x81", 6)) {
    for (const char* find : patterns) {
      CString ours(text);
      CString rescanned(text);
      int count = ReplaceNoCase(ours, find, "<b>");
      ASSERT_EQ(count, ReplaceByRescanning(rescanned, find, "<b>"))
          << testing::PrintToString(text) << " " << testing::PrintToString(std::string(find));
      ASSERT_EQ(ours, rescanned) << testing::PrintToString(text) << " "
                                 << testing::PrintToString(std::string(find));
    }
  }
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
