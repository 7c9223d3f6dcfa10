#include "devedu/hangul.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "devedu/host.h"
#include "framework/base/code_page.h"

namespace {

using devedu::framework::Utf8ToAnsi;

// Exposes the protected members.
class HangulProbe : public CHangulUtil {
 public:
  using CHangulUtil::Findw;
  using CHangulUtil::GetCharGubunw;
};

// Code-page-949 text from a UTF-8 literal.
CString Ansi(const char* utf8) { return CString(Utf8ToAnsi(utf8)); }

struct ClassCase {
  const char* query;
  CHangulUtil::StringGuBun kind;
  std::vector<CHangulUtil::CharGubun> classes;
  int bytes;
};

class ClassifyTest : public ::testing::TestWithParam<ClassCase> {};

TEST_P(ClassifyTest, GivesKindClassesAndBytes) {
  const ClassCase& c = GetParam();
  CArray<CHangulUtil::CharGubun> classes;
  classes.Add(CHangulUtil::eOtherWide);  // left over from an earlier call
  int bytes = 0;
  EXPECT_EQ(CHangulUtil::GetCharGubun(Ansi(c.query), classes, bytes), c.kind);
  EXPECT_EQ(std::vector<CHangulUtil::CharGubun>(classes.begin(), classes.end()), c.classes);
  EXPECT_EQ(bytes, c.bytes);
}

using H = CHangulUtil;
INSTANTIATE_TEST_SUITE_P(
    Queries, ClassifyTest,
    ::testing::Values(
        ClassCase{"", H::eNone, {}, 0},
        ClassCase{"123", H::eDigits, {H::eDigit, H::eDigit, H::eDigit}, 3},
        ClassCase{"A", H::eCodeLike, {H::eAscii}, 1},
        ClassCase{"A123", H::eCodeLike, {H::eAscii, H::eDigit, H::eDigit, H::eDigit}, 4},
        ClassCase{"AB", H::eAsciiText, {H::eAscii, H::eAscii}, 2},
        // The letter in fourth place lowers ASCII text back to a code.
        ClassCase{"123A", H::eCodeLike, {H::eDigit, H::eDigit, H::eDigit, H::eAscii}, 4},
        ClassCase{"123A4567",
                  H::eCodeLike,
                  {H::eDigit, H::eDigit, H::eDigit, H::eAscii, H::eDigit, H::eDigit, H::eDigit,
                   H::eDigit},
                  8},
        ClassCase{
            "123AB", H::eAsciiText, {H::eDigit, H::eDigit, H::eDigit, H::eAscii, H::eAscii}, 5},
        ClassCase{"12A", H::eAsciiText, {H::eDigit, H::eDigit, H::eAscii}, 3},
        ClassCase{
            "1234A", H::eAsciiText, {H::eDigit, H::eDigit, H::eDigit, H::eDigit, H::eAscii}, 5},
        // "KR" after one character sets a code, which the 'R' raises again.
        ClassCase{"가KR", H::eAsciiText, {H::eSyllable, H::eAscii, H::eAscii}, 4},
        ClassCase{"가나", H::eHangul, {H::eSyllable, H::eSyllable}, 4},
        ClassCase{"삼a", H::eHangul, {H::eSyllableWithFinal, H::eAscii}, 3},
        ClassCase{"ㅅㅅㅈ", H::eJamo, {H::eInitialJamo, H::eInitialJamo, H::eInitialJamo}, 6},
        ClassCase{"삼ㅅ", H::eJamo, {H::eSyllableWithFinal, H::eInitialJamo}, 4},
        ClassCase{"ㅏ", H::eJamo, {H::eVowelJamo}, 2},
        ClassCase{"ㄳ", H::eOtherText, {H::eOtherWide}, 2},
        ClassCase{"漢", H::eOtherText, {H::eOtherWide}, 2},
        // U+00B0 is below 256 but takes two bytes in code page 949.
        ClassCase{"°", H::eCodeLike, {H::eAscii}, 2}));

TEST(HangulClassifyTest, BytesAccumulateAndWideQueriesClassifyDirectly) {
  CArray<CHangulUtil::CharGubun> classes;
  int bytes = 5;
  EXPECT_EQ(HangulProbe::GetCharGubunw(u"\u3131\uFFFF", classes, bytes), CHangulUtil::eJamo);
  EXPECT_EQ(classes.GetSize(), 2);
  EXPECT_EQ(bytes, 9);
  EXPECT_EQ(HangulProbe::GetCharGubunw(nullptr, classes, bytes), CHangulUtil::eNone);
  EXPECT_TRUE(classes.IsEmpty());
}

struct FindCase {
  const char* text;
  const char* query;
  int offset;
};

class FindTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindTest, ReturnsTheByteOffset) {
  const FindCase& c = GetParam();
  EXPECT_EQ(CHangulUtil::Find(Ansi(c.text), Ansi(c.query)), c.offset) << c.text << " / " << c.query;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FindTest,
    ::testing::Values(
        // The initials of a three-syllable name inside a longer text.
        FindCase{"KODEX 대한항공우", "ㅎㄱㅇ", 10}, FindCase{"KODEX 삼성전자", "ㅅㅅㅈ", 6},
        FindCase{"가나 삼성전자", "ㅅㅈ", 7}, FindCase{"삼성전자", "ㅅㅅㅈㅈ", 0},
        FindCase{"삼성전자", "ㅅㅈ", 2}, FindCase{"삼성전", "ㅅㅈㅈ", -1},  // the text runs out
        // A syllable matches exactly, a consonant by initial.
        FindCase{"대한항공", "항ㄱ", 4}, FindCase{"대한항공", "한ㄱ", -1},
        FindCase{"대한항공", "한ㅎ", 2},
        // A vowel matches a syllable with exactly that vowel.
        FindCase{"LG화학", "ㅏ", 4}, FindCase{"LG화학", "ㅘ", 2},
        // ASCII never matches a jamo; a typed jamo matches itself.
        FindCase{"abc", "ㄱ", -1}, FindCase{"gㄱ가", "ㄱ", 1}, FindCase{"ㄱㄴ", "ㄴ", 2},
        FindCase{"", "ㄱ", -1},
        // A degree sign takes two bytes in the 8-bit text.
        FindCase{"°C 삼성", "ㅅ", 4},
        // Other queries are found ignoring case.
        FindCase{"Samsung Electronics", "ELEC", 8}, FindCase{"삼성전자 pref", "PREF", 9},
        FindCase{"삼성전자", "성전", 2}, FindCase{"삼성전자", "xyz", -1},
        // Long queries: the match starts eight and nine characters before
        // its end, past earlier partial matches; ten units do not fit.
        FindCase{"가나 가가가가가가가가가", "ㄱㄱㄱㄱㄱㄱㄱㄱ", 5},
        FindCase{"가나 가가가가가가가가가", "ㄱㄱㄱㄱㄱㄱㄱㄱㄱ", 5},
        FindCase{"가나 가가가가가가가가가", "ㄱㄱㄱㄱㄱㄱㄱㄱㄱㄱ", -1},
        FindCase{"가가가가가가나가가가가가가가나", "ㄱㄱㄱㄱㄱㄱㄱㄴ", 14}));

TEST(HangulFindTest, CountsUndefinedBytesAsTheyStand) {
  // 0x80 is one undefined byte; a lead byte with an undefined trail is two.
  EXPECT_EQ(CHangulUtil::Find(CString("\x80") + Ansi("삼"), Ansi("ㅅ")), 1);
  EXPECT_EQ(CHangulUtil::Find(CString("\x81\x20") + Ansi("삼"), Ansi("ㅅ")), 2);
  // The text ends at its first NUL.
  EXPECT_EQ(CHangulUtil::Find(CString("a\0", 2) + Ansi("삼"), Ansi("ㅅ")), -1);
}

TEST(HangulSearchTest, UsesTheGivenClassification) {
  CString text = Ansi("KODEX 삼성전자");
  CString query = Ansi("ㅅㅅㅈ");
  CArray<CHangulUtil::CharGubun> classes;
  int bytes = 0;
  CHangulUtil::StringGuBun kind = CHangulUtil::GetCharGubun(query, classes, bytes);
  EXPECT_EQ(CHangulUtil::Search(text, query, kind, classes), 6);
  // Without classes nothing is found.
  CArray<CHangulUtil::CharGubun> none;
  EXPECT_EQ(CHangulUtil::Search(text, query, kind, none), -1);
  // Classes only for the first unit: the rest of the query is not compared.
  CArray<CHangulUtil::CharGubun> first;
  first.Add(CHangulUtil::eInitialJamo);
  EXPECT_EQ(CHangulUtil::Search(Ansi("가나"), Ansi("ㄴㄱ"), CHangulUtil::eJamo, first), 2);
  // More classes than query units: only the query's units are compared.
  classes.Add(CHangulUtil::eInitialJamo);
  EXPECT_EQ(CHangulUtil::Search(text, query, kind, classes), 6);
  // Any other kind searches the text as it is, ignoring case.
  EXPECT_EQ(
      CHangulUtil::Search(CString("KODEX Kospi"), CString("kos"), CHangulUtil::eAsciiText, classes),
      6);
}

TEST(HangulFindwTest, MatchesWideTextAndCountsBytes) {
  CArray<CHangulUtil::CharGubun> classes;
  int bytes = 0;
  HangulProbe::GetCharGubunw(u"\u314E\u3131", classes, bytes);  // ㅎㄱ
  EXPECT_EQ(HangulProbe::Findw(u"LG\uB300\uD55C\uD56D\uACF5", u"\u314E\u3131", classes), 6);
  // Units past the syllable block map to themselves.
  EXPECT_EQ(HangulProbe::Findw(u"\uFFFF\uD7A4\uD56D\uACF5", u"\u314E\u3131", classes), 4);
  EXPECT_EQ(HangulProbe::Findw(u"", u"\u314E\u3131", classes), -1);
}

TEST(HangulFindTest, FollowsChangesOfQueryClassesAndCodePage) {
  CString text = Ansi("가나다");
  // The same query bytes in turn with other classes, then other queries.
  CArray<CHangulUtil::CharGubun> initial;
  initial.Add(CHangulUtil::eInitialJamo);
  CArray<CHangulUtil::CharGubun> exact;
  exact.Add(CHangulUtil::eOtherWide);
  EXPECT_EQ(CHangulUtil::Search(text, Ansi("ㄴ"), CHangulUtil::eJamo, initial), 2);
  EXPECT_EQ(CHangulUtil::Search(text, Ansi("ㄴ"), CHangulUtil::eJamo, exact), -1);
  EXPECT_EQ(CHangulUtil::Find(text, Ansi("ㄷ")), 4);
  EXPECT_EQ(CHangulUtil::Find(text, Ansi("ㄴㄷ")), 2);
  // In a single-byte code page the same bytes hold no Hangul.
  ASSERT_TRUE(devedu::SetAnsiCodePage(1252));
  EXPECT_EQ(CHangulUtil::Find(text, Ansi("ㄴㄷ")), -1);
  ASSERT_TRUE(devedu::SetAnsiCodePage(949));
  EXPECT_EQ(CHangulUtil::Find(text, Ansi("ㄴㄷ")), 2);
}

// The byte search decodes nothing while scanning; it must agree with the
// plain search over the same text as UTF-16.
TEST(HangulFindTest, AgreesWithTheWideSearchOnGeneratedTexts) {
  const char* const pieces[] = {"가", "각", "나", "낙", "다", "ㄱ", "ㄴ",
                                "ㅏ", "a",  "K",  " ",  "1",  "°"};
  const char* const query_pieces[] = {"ㄱ", "ㄴ", "ㄷ", "ㅏ", "가", "나", "a", "1"};
  unsigned seed = 12345;
  auto next = [&seed](unsigned bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % bound;
  };
  for (int round = 0; round < 6000; ++round) {
    std::string text_utf8;
    for (unsigned i = next(round % 2 == 0 ? 8 : 40); i > 0; --i)
      text_utf8 += pieces[next(std::size(pieces))];
    std::string query_utf8;
    for (unsigned i = 1 + next(round % 3 == 0 ? 10 : 3); i > 0; --i)
      query_utf8 += query_pieces[next(std::size(query_pieces))];
    CString text = Ansi(text_utf8.c_str());
    CString query = Ansi(query_utf8.c_str());
    CArray<CHangulUtil::CharGubun> classes;
    int bytes = 0;
    CHangulUtil::StringGuBun kind = CHangulUtil::GetCharGubun(query, classes, bytes);
    if (kind != CHangulUtil::eJamo) continue;
    std::u16string wide_text = devedu::framework::AnsiToUtf16(text.view());
    std::u16string wide_query = devedu::framework::AnsiToUtf16(query.view());
    ASSERT_EQ(CHangulUtil::Find(text, query),
              HangulProbe::Findw(wide_text.c_str(), wide_query.c_str(), classes))
        << text_utf8 << " / " << query_utf8;
  }
}

}  // namespace
