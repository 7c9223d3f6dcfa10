/*
 * Checks that Utf8ToAnsiText and AnsiToUtf8Text carry Korean text both ways and leave the ASCII
 * around it byte for byte. It also checks that a conversion which cannot finish sets complete to
 * false and returns empty text. It then reports the byte offset, the byte length and the code
 * point of the first character at fault, with code point 0 for malformed bytes.
 */
#include "devedu/encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "한글" in code page 949 and in UTF-8.
const std::string kHangul949 = "\xC7\xD1\xB1\xDB";
const std::string kHangulUtf8 = "\xED\x95\x9C\xEA\xB8\x80";

TEST(EncodingTest, KoreanTextConvertsBothWays) {
  devedu::ConvertedText to_ansi = devedu::Utf8ToAnsiText("A " + kHangulUtf8 + " ?");
  ASSERT_TRUE(to_ansi.complete);
  EXPECT_EQ(to_ansi.text, "A " + kHangul949 + " ?");
  devedu::ConvertedText to_utf8 = devedu::AnsiToUtf8Text("A " + kHangul949 + " ?");
  ASSERT_TRUE(to_utf8.complete);
  EXPECT_EQ(to_utf8.text, "A " + kHangulUtf8 + " ?");
  // An empty input is expected to convert completely.
  EXPECT_TRUE(devedu::Utf8ToAnsiText("").complete);
}

// One expected failure. Offset and length count bytes of the source, and code_point stays 0 where
// the bytes form no character.
struct Failure {
  const char* name;
  std::string source;
  bool from_utf8;
  size_t offset, length;
  char32_t code_point;
};

// The first character that does not convert is reported, never a '?'.
TEST(EncodingTest, ReportsTheFirstCharacterThatDoesNotConvert) {
  const Failure cases[] = {
      {"emoji", "ab\xF0\x9F\x98\x80" + kHangulUtf8, true, 2, 4, 0x1F600},
      {"Thai after Hangul", kHangulUtf8 + "\xE0\xB8\x81", true, 6, 3, 0x0E01},
      {"a lone continuation byte", "a\x80", true, 1, 1, 0},
      {"an overlong slash", "\xC0\xAF", true, 0, 1, 0},
      {"a surrogate", "\xED\xA0\x80", true, 0, 1, 0},
      {"a cut sequence", "x\xED\x95", true, 1, 1, 0},
      {"an undefined pair", kHangul949 + "\xC9\x41", false, 4, 2, 0},
      {"a lead byte at the end", "ab\xC7", false, 2, 1, 0},
  };
  // from_utf8 picks the direction, and the case name tags every failed expectation.
  for (const Failure& c : cases) {
    devedu::ConvertedText result =
        c.from_utf8 ? devedu::Utf8ToAnsiText(c.source) : devedu::AnsiToUtf8Text(c.source);
    EXPECT_FALSE(result.complete) << c.name;
    // A failed conversion must give back no partial text.
    EXPECT_EQ(result.text, "") << c.name;
    EXPECT_EQ(result.failed_offset, c.offset) << c.name;
    EXPECT_EQ(result.failed_length, c.length) << c.name;
    EXPECT_EQ(result.failed_code_point, c.code_point) << c.name;
  }
}

}  // namespace
