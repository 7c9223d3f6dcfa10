#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devedu/hangul.h"

namespace {

class HangulProbe : public CHangulUtil {
 public:
  using CHangulUtil::GetIndex;
  using CHangulUtil::ToHan;
};

// A copy of `text` in a buffer that ends right after its terminator, so a
// read past it shows under the address sanitizer.
std::vector<char16_t> Exact(std::u16string_view text) {
  std::vector<char16_t> units(text.begin(), text.end());
  units.push_back(0);
  return units;
}

std::u16string Break(std::u16string_view src, unsigned size, int* written = nullptr) {
  std::vector<char16_t> source = Exact(src);
  std::vector<char16_t> dst(size, u'#');
  int count = CHangulUtil::BreakHan(source.data(), dst.data(), size);
  if (written != nullptr) *written = count;
  return std::u16string(dst.data());
}

std::u16string Merge(std::u16string_view src) {
  std::vector<char16_t> source = Exact(src);
  std::vector<char16_t> dst(source.size(), u'#');
  CHangulUtil::MergeHan(source.data(), dst.data());
  return std::u16string(dst.data());
}

TEST(HangulIndexTest, FindsEachJamoInItsTable) {
  EXPECT_EQ(HangulProbe::GetIndex(1, u'\u3131'), 0);   // ㄱ
  EXPECT_EQ(HangulProbe::GetIndex(1, u'\u314E'), 18);  // ㅎ
  EXPECT_EQ(HangulProbe::GetIndex(1, u'\u3133'), -1);  // ㄳ is a final only
  EXPECT_EQ(HangulProbe::GetIndex(2, u'\u3163'), 20);  // ㅣ
  EXPECT_EQ(HangulProbe::GetIndex(2, u'\u3131'), -1);
  EXPECT_EQ(HangulProbe::GetIndex(3, u' '), 0);
  EXPECT_EQ(HangulProbe::GetIndex(3, u'\u3133'), 3);
  EXPECT_EQ(HangulProbe::GetIndex(3, u'\u314E'), 27);
  EXPECT_EQ(HangulProbe::GetIndex(3, u'\u3138'), -1);  // ㄸ is an initial only
  EXPECT_EQ(HangulProbe::GetIndex(0, u'\u3131'), -1);
  EXPECT_EQ(HangulProbe::GetIndex(4, u'\u3131'), -1);
}

TEST(HangulIndexTest, ToHanComposesAndKeepsTheArithmeticForUnknownJamo) {
  EXPECT_EQ(HangulProbe::ToHan(u'\u3131', u'\u314F', u' '), u'\uAC00');       // 가
  EXPECT_EQ(HangulProbe::ToHan(u'\u314E', u'\u314F', u'\u3134'), u'\uD55C');  // 한
  EXPECT_EQ(HangulProbe::ToHan(u'\u314E', u'\u3163', u'\u314E'), u'\uD7A3');  // the last
  // Unknown components count as -1: 0xAC00 + (-1 * 21 - 1) * 28 - 1.
  EXPECT_EQ(HangulProbe::ToHan(u'a', u'b', u'c'), static_cast<char16_t>(0xAC00 - 22 * 28 - 1));
}

TEST(HangulBreakTest, WritesThreeJamoPerSyllable) {
  int written = 0;
  EXPECT_EQ(Break(u"\uAC00", 16, &written), u"\u3131\u314F ");  // 가: the final is a space
  EXPECT_EQ(written, 3);
  EXPECT_EQ(Break(u"\uD55CA1", 16, &written), u"\u314E\u314F\u3134A1");  // 한A1
  EXPECT_EQ(written, 5);
  // Units that are not syllables are copied.
  EXPECT_EQ(Break(u"\u3131\uFFFF", 16, &written), u"\u3131\uFFFF");
  EXPECT_EQ(Break(u"", 16, &written), u"");
  EXPECT_EQ(written, 0);
}

TEST(HangulBreakTest, StopsBeforeTheBufferRunsShort) {
  struct Case {
    std::u16string_view src;
    unsigned size;
    std::u16string_view expected;
  } cases[] = {
      {u"\uAC00\uB098", 6, u"\u3131\u314F "},  // a syllable needs 3 + 2 more units
      {u"\uAC00\uB098", 9, u"\u3131\u314F \u3134\u314F "},
      {u"\uAC00", 5, u""},
      {u"ab", 4, u"a"},  // a single unit needs 1 + 2 more
      {u"ab", 5, u"ab"},
      {u"ab", 1, u""},
  };
  for (const Case& c : cases) {
    int written = -1;
    EXPECT_EQ(Break(c.src, c.size, &written), c.expected) << c.size;
    EXPECT_EQ(written, static_cast<int>(c.expected.size()));
  }
  char16_t untouched = u'#';
  EXPECT_EQ(CHangulUtil::BreakHan(u"\uAC00", &untouched, 0), 0);
  EXPECT_EQ(untouched, u'#');
}

TEST(HangulMergeTest, JoinsJamoGroups) {
  struct Case {
    std::u16string_view src;
    std::u16string_view expected;
  } cases[] = {
      {u"\u3131\u314F\u3134\u314F", u"\uAC00\uB098"},              // ㄱㅏㄴㅏ -> 가나
      {u"\u314E\u314F\u3134\u3131\u315C\u3131", u"\uD55C\uAD6D"},  // ㅎㅏㄴㄱㅜㄱ -> 한국
      {u"\u3131\u314F \u3134\u314F ", u"\uAC00 \uB098 "},          // spaces stay
      {u"a\u3131\u314F\u3133b", u"a\uAC03b"},                      // 갃 with a compound final
      {u"\u314E\u314F\u3134", u"\uD55C"},                          // a final at the end
      {u"\u3131", u"\u3131"},                                      // cut short
      {u"\u3131\u3134", u"\u3131\u3134"},                          // no vowel: copied
      {u"\u3131\u314F\u3138", u"\uAC00\u3138"},                    // ㄸ is never a final
      {u"\u3131\u314F\uB098", u"\uAC00\uB098"},                    // nor is a syllable
      {u"\u314F\u3131", u"\u314F\u3131"},                          // a vowel first
  };
  for (const Case& c : cases) EXPECT_EQ(Merge(c.src), c.expected);
}

TEST(HangulMergeTest, UndoesBreakHan) {
  // Syllables with finals come back exactly; one without a final comes back
  // followed by the space BreakHan wrote for it.
  for (std::u16string_view text : {u"\uD55C\uAD6D", u"KODEX \uC0BC\uC131\uC804\uC790"}) {
    std::u16string broken = Break(text, 64);
    std::u16string merged = Merge(broken);
    std::u16string expected;
    for (char16_t c : text) {
      expected += c;
      if (c >= 0xAC00 && (c - 0xAC00) % 28 == 0) expected += u' ';
    }
    EXPECT_EQ(merged, expected);
  }
}

}  // namespace
