#include "devedu/tokenizer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "devedu/host.h"
#include "framework/base/code_page.h"

namespace {

enum class KeyKind { kNone, kWithWhitespace, kForBuilder };

// Every token GetToken returns until the end of the streaming text.
std::vector<std::string> Stream(const char* text, KeyKind kind, const char* keys) {
  CTQTokenizer tokenizer(text);
  if (kind == KeyKind::kWithWhitespace) tokenizer.SetTokenKey(keys);
  if (kind == KeyKind::kForBuilder) tokenizer.SetTokenKeyForBuilder(keys);
  std::vector<std::string> tokens;
  while (!tokenizer.IsEOS()) tokens.emplace_back(tokenizer.GetToken());
  return tokens;
}

struct StreamCase {
  const char* text;
  KeyKind kind;
  const char* keys;
  std::vector<std::string> tokens;
};

class StreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(StreamTest, YieldsTheTokens) {
  const StreamCase& c = GetParam();
  EXPECT_EQ(Stream(c.text, c.kind, c.keys), c.tokens) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StreamTest,
    ::testing::Values(
        StreamCase{"", KeyKind::kWithWhitespace, ",", {}},
        StreamCase{"a,,b", KeyKind::kForBuilder, ",", {"a", ",", "b"}},
        StreamCase{"a, b", KeyKind::kWithWhitespace, ",", {"a", "b"}},
        // The trailing blank is itself a delimiter and is consumed with b.
        StreamCase{"a,b ", KeyKind::kWithWhitespace, ",", {"a", "b"}},
        StreamCase{"a, ", KeyKind::kForBuilder, ",", {"a", ""}},
        StreamCase{"x+y", KeyKind::kForBuilder, "+", {"x", "y"}},
        StreamCase{"x++y", KeyKind::kForBuilder, "+", {"x", "+", "y"}},
        StreamCase{"  lead\ttab\r\nnext", KeyKind::kWithWhitespace, "", {"lead", "tab", "next"}},
        // Without delimiters the rest after leading blanks is one token.
        StreamCase{" \v\f whole text ", KeyKind::kNone, "", {"whole text "}},
        // Only blanks left: one empty token.
        StreamCase{"a;   ", KeyKind::kForBuilder, ";", {"a", ""}}));

TEST(TokenizerStreamTest, NeverCutsInsideADoubleByteCharacter) {
  // 0xB0 0x5C is one character whose second byte is '\'; 0x81 0x61 one whose
  // second byte is 'a'.
  std::vector<std::string> tokens = Stream(
      "\xB0\x5C\\x\x81"
      "a|a",
      KeyKind::kForBuilder, "\\a");
  EXPECT_EQ(tokens, (std::vector<std::string>{"\xB0\x5C",
                                              "x\x81"
                                              "a|"}));
  // A lead byte at the very end stands alone and may be a delimiter.
  EXPECT_EQ(Stream("a\xB0", KeyKind::kForBuilder, "\xB0"), (std::vector<std::string>{"a"}));
}

// The streaming rule byte by byte: skip blanks and 0x09-0x0D, then read up
// to the first delimiter that is not the second byte of a double-byte
// character; a delimiter standing first is a token of its own.
std::vector<std::string> ReferenceStream(const std::string& text, const std::string& delimiters) {
  auto is_delimiter = [&](unsigned char byte) {
    return byte != 0 && delimiters.find(static_cast<char>(byte)) != std::string::npos;
  };
  std::vector<std::string> tokens;
  size_t pos = 0;
  while (pos < text.size()) {
    while (pos < text.size() && (text[pos] == ' ' || (text[pos] >= 0x09 && text[pos] <= 0x0D)))
      ++pos;
    size_t end = pos;
    while (end < text.size()) {
      auto byte = static_cast<unsigned char>(text[end]);
      if (byte >= 0x80 && end + 1 < text.size() && devedu::framework::IsLeadByte(byte)) {
        end += 2;
      } else if (is_delimiter(byte)) {
        break;
      } else {
        ++end;
      }
    }
    if (end == text.size()) {
      tokens.push_back(text.substr(pos));
      pos = text.size();
    } else if (end == pos) {
      tokens.push_back(text.substr(pos, 1));
      pos += 1;
    } else {
      tokens.push_back(text.substr(pos, end - pos));
      pos = end + 1;
    }
  }
  return tokens;
}

// Long and short texts of ASCII, blanks, delimiters and double-byte
// characters whose second byte is a delimiter, at every length around the
// 16-byte blocks the scan may read at once, against the byte rule.
TEST(TokenizerStreamTest, EqualsTheByteRuleOnMixedTexts) {
  const char* const pieces[] = {"a",        "7",        ",",        "|",        " ",   "\t",
                                "\xB0\x5C", "\x81\x61", "\xBB\xEF", "\xC7\xD1", "x\\", "\xB0"};
  const std::string key_sets[] = {",", "a\\", ",|a\\\xB0", "abcdefghij,|"};
  std::mt19937 random(11);
  for (const std::string& keys : key_sets) {
    for (int round = 0; round < 400; ++round) {
      std::string text;
      size_t length = static_cast<size_t>(round % 90);
      while (text.size() < length) text += pieces[random() % std::size(pieces)];
      SCOPED_TRACE("keys \"" + keys + "\" text \"" + text + "\"");
      EXPECT_EQ(Stream(text.c_str(), KeyKind::kForBuilder, keys.c_str()),
                ReferenceStream(text, keys));
      EXPECT_EQ(Stream(text.c_str(), KeyKind::kWithWhitespace, keys.c_str()),
                ReferenceStream(text, keys + " \r\n\t"));
    }
  }
}

// Texts of several 64-byte windows, with long runs of double-byte
// characters and of ASCII, against the byte rule.
TEST(TokenizerStreamTest, EqualsTheByteRuleOnLongTexts) {
  const char* const pieces[] = {"a,",
                                "price",
                                ",",
                                "\xBB\xEF\xBC\xBA",
                                "\xB0\x5C",
                                "\x81\x61",
                                " ",
                                "0123456789012345678901234",
                                "\xC7\xD1\xB1\xB9\xC0\xFC\xB7\xC2\xB0\xF8\xBB\xE7",
                                "\xB0"};
  std::mt19937 random(17);
  for (int round = 0; round < 300; ++round) {
    std::string text;
    size_t length = 60 + static_cast<size_t>(round) * 3;
    while (text.size() < length) text += pieces[random() % std::size(pieces)];
    SCOPED_TRACE("text \"" + text + "\"");
    EXPECT_EQ(Stream(text.c_str(), KeyKind::kForBuilder, ",\\"), ReferenceStream(text, ",\\"));
    EXPECT_EQ(Stream(text.c_str(), KeyKind::kWithWhitespace, ","),
              ReferenceStream(text, ", \r\n\t"));
  }
}

// New delimiters apply from the next read on, also to the bytes the
// previous reads have already looked at.
TEST(TokenizerStreamTest, NewKeysApplyFromTheNextRead) {
  CTQTokenizer tokenizer("a,b;c,d;e");
  tokenizer.SetTokenKeyForBuilder(",");
  EXPECT_STREQ(tokenizer.GetToken(), "a");
  tokenizer.SetTokenKeyForBuilder(";");
  EXPECT_STREQ(tokenizer.GetToken(), "b");
  EXPECT_STREQ(tokenizer.GetToken(), "c,d");
  tokenizer.SetTokenKeyForBuilder(",;");
  EXPECT_STREQ(tokenizer.GetToken(), "e");
  EXPECT_TRUE(tokenizer.IsEOS());
}

// Each read pairs bytes by the code page current at the time.
TEST(TokenizerStreamTest, PairsBytesByTheCurrentCodePage) {
  CTQTokenizer tokenizer("x,\xB0,y,\xB0,z,w");
  tokenizer.SetTokenKeyForBuilder(",");
  EXPECT_STREQ(tokenizer.GetToken(), "x");
  EXPECT_STREQ(tokenizer.GetToken(), "\xB0,y");
  ASSERT_TRUE(devedu::SetAnsiCodePage(1252));
  EXPECT_STREQ(tokenizer.GetToken(), "\xB0");
  EXPECT_STREQ(tokenizer.GetToken(), "z");
  EXPECT_STREQ(tokenizer.GetToken(), "w");
  ASSERT_TRUE(devedu::SetAnsiCodePage(949));
}

TEST(TokenizerStreamTest, EmptyTextIsAtItsEndAtOnce) {
  CTQTokenizer empty("");
  EXPECT_TRUE(empty.IsEOS());
  EXPECT_STREQ(empty.GetToken(), "");
  CTQTokenizer none;
  EXPECT_TRUE(none.IsEOS());
  EXPECT_STREQ(none.GetToken(), "");
  EXPECT_STREQ(none.GetDviLeft("="), "");
  CTQTokenizer null_text(static_cast<const char*>(nullptr));
  EXPECT_TRUE(null_text.IsEOS());
}

TEST(TokenizerStreamTest, ResultsShareOneBuffer) {
  CTQTokenizer first("one two");
  first.SetTokenKey("");
  CTQTokenizer second("three");
  const char* token = first.GetToken();
  EXPECT_STREQ(token, "one");
  EXPECT_STREQ(second.GetToken(), "three");
  EXPECT_STREQ(token, "three");  // overwritten by the other tokenizer's read
}

TEST(TokenizerStreamTest, NullKeysGiveTheSetOfNoGivenCharacters) {
  CTQTokenizer with_whitespace("a b");
  with_whitespace.SetTokenKey(nullptr);
  EXPECT_STREQ(with_whitespace.GetToken(), "a");
  CTQTokenizer builder("a b");
  builder.SetTokenKeyForBuilder(nullptr);
  EXPECT_STREQ(builder.GetToken(), "a b");
}

TEST(TokenizerStreamTest, KeysThatDoNotFitLeaveTheStatedSet) {
  std::string long_keys(123, ';');
  // 123 characters: only the white space stays a delimiter.
  EXPECT_EQ(Stream("a;b c", KeyKind::kWithWhitespace, long_keys.c_str()),
            (std::vector<std::string>{"a;b", "c"}));
  EXPECT_EQ(Stream("a;b c", KeyKind::kWithWhitespace, long_keys.substr(1).c_str()),
            (std::vector<std::string>{"a", "b", "c"}));
  std::string builder_keys(127, ';');
  EXPECT_EQ(Stream("a;b c", KeyKind::kForBuilder, builder_keys.c_str()),
            (std::vector<std::string>{"a;b c"}));
  EXPECT_EQ(Stream("a;b c", KeyKind::kForBuilder, builder_keys.substr(1).c_str()),
            (std::vector<std::string>{"a", "b c"}));
}

TEST(TokenizerDviLeftTest, ReadsKeyThenValue) {
  CTQTokenizer tokenizer("key = value ");
  EXPECT_STREQ(tokenizer.GetDviLeft("="), "key");
  EXPECT_STREQ(tokenizer.GetDviLeft("="), "value ");  // the rest, its end untouched
  EXPECT_STREQ(tokenizer.GetDviLeft("="), "");
}

TEST(TokenizerDviLeftTest, SeparatorAtTheStartGivesAnEmptyPart) {
  CTQTokenizer tokenizer("  ::a::b");
  EXPECT_STREQ(tokenizer.GetDviLeft("::"), "");
  EXPECT_STREQ(tokenizer.GetDviLeft("::"), "a");
  char part[16] = "garbage";
  tokenizer.GetDviLeft("::", part);
  EXPECT_STREQ(part, "b");
  tokenizer.GetDviLeft("::", part);
  EXPECT_STREQ(part, "");
}

TEST(TokenizerDviLeftTest, MovesTheTokenPositionByThePartAndOne) {
  // "ab \t" (four bytes before trimming) and one: GetToken resumes at the "x".
  CTQTokenizer tokenizer("ab \t=x y");
  tokenizer.SetTokenKey("");
  EXPECT_STREQ(tokenizer.GetDviLeft("="), "ab");
  EXPECT_STREQ(tokenizer.GetToken(), "x");
  EXPECT_STREQ(tokenizer.GetToken(), "y");
  EXPECT_TRUE(tokenizer.IsEOS());
}

TEST(TokenizerTrimTest, RemovesBlanksCrLfAndTab) {
  EXPECT_STREQ(CTQTokenizer::Trim(" \t\r\n a b \n"), "a b");
  EXPECT_STREQ(CTQTokenizer::Trim("\v a \f"), "\v a \f");  // not VT or FF
  EXPECT_STREQ(CTQTokenizer::Trim("   "), "");
  EXPECT_STREQ(CTQTokenizer::Trim(nullptr), "");
  // A result may be trimmed again in place.
  EXPECT_STREQ(CTQTokenizer::Trim(CTQTokenizer::Trim("  [ x ]  ") + 1), "x ]");
}

TEST(TokenizerStreamTest, CutsAnOverlongLastToken) {
  std::string big(static_cast<size_t>(CTQTokenizer::kMaxTokenLength) + 10, 'x');
  CTQTokenizer tokenizer(big.c_str());
  EXPECT_EQ(std::strlen(tokenizer.GetToken()), static_cast<size_t>(CTQTokenizer::kMaxTokenLength));
  EXPECT_TRUE(tokenizer.IsEOS());
  EXPECT_EQ(std::strlen(CTQTokenizer::Trim(big.c_str())),
            static_cast<size_t>(CTQTokenizer::kMaxTokenLength));
}

struct SplitCase {
  const char* text;
  std::vector<std::string> tokens;
};

class SplitListTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitListTest, BuildsTrimmedTokens) {
  const SplitCase& c = GetParam();
  CString text(c.text);
  CTQTokenizer tokenizer(text, ",");
  std::vector<std::string> tokens;
  for (int i = 0; i < tokenizer.GetTokenCnt(); ++i)
    tokens.emplace_back(tokenizer.GetToken(i).GetString());
  EXPECT_EQ(tokens, c.tokens) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Texts, SplitListTest,
                         ::testing::Values(SplitCase{"a,,b", {"a", "", "b"}},
                                           SplitCase{"a,b,", {"a", "b"}},
                                           SplitCase{",a", {"", "a"}}, SplitCase{"a, ", {"a", ""}},
                                           SplitCase{" a\v ,\tb\f", {"a", "b"}}, SplitCase{"", {}},
                                           SplitCase{"  no split  ", {"no split"}},
                                           // 0xB0 and the comma after it form one
                                           // double-byte character: no split there.
                                           SplitCase{"\xB0,x,y", {"\xB0,x", "y"}}));

TEST(SplitListTest, IndexOutOfRangeGivesEmptyOrZero) {
  CString text("42abc, 7 ,x");
  CTQTokenizer tokenizer(text, ",");
  ASSERT_EQ(tokenizer.GetTokenCnt(), 3);
  EXPECT_EQ(tokenizer.GetTokenInt(0), 42);
  EXPECT_EQ(tokenizer.GetTokenInt(1), 7);
  EXPECT_EQ(tokenizer.GetTokenInt(2), 0);
  EXPECT_EQ(tokenizer.GetToken(-1), CString(""));
  EXPECT_EQ(tokenizer.GetToken(3), CString(""));
  EXPECT_EQ(tokenizer.GetTokenInt(3), 0);
  EXPECT_EQ(tokenizer.GetTokenInt(-1), 0);
}

TEST(SplitListTest, StreamingAndListAreIndependent) {
  // The text-only constructor streams and lists the whole text trimmed.
  CString text(" p;q ");
  CTQTokenizer tokenizer(text);
  ASSERT_EQ(tokenizer.GetTokenCnt(), 1);
  EXPECT_EQ(tokenizer.GetToken(0), CString("p;q"));
  tokenizer.SetTokenKeyForBuilder(";");
  tokenizer.InitTokenizer(CString("1;2;3"));
  EXPECT_EQ(tokenizer.GetTokenCnt(), 3);
  EXPECT_STREQ(tokenizer.GetToken(), "p");
  EXPECT_STREQ(tokenizer.GetToken(), "q ");
  tokenizer.InitTokenizer(CString(""));
  EXPECT_EQ(tokenizer.GetTokenCnt(), 0);
  // The constructor with delimiters keeps no streaming text.
  CTQTokenizer list_only(text, ";");
  EXPECT_TRUE(list_only.IsEOS());
  EXPECT_EQ(list_only.GetTokenCnt(), 2);
}

}  // namespace
