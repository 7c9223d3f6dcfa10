/*
 * Tests AnsiDecoder, assuming the process starts in code page 949. Decoding every defined
 * double-byte pair must match AnsiToUtf16. Byte counts and '?' for undefined sequences are checked
 * case by case. EncodedBytes is checked, and Current must follow SetAnsiCodePage to 1252 and back.
 */
#include "framework/base/ansi_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "devedu/host.h"
#include "framework/base/code_page.h"

namespace {

using devedu::framework::AnsiDecoder;
using devedu::framework::AnsiToUtf16;

// Walks the text by the byte count each Decode reports, so the result must equal converting the
// whole text in one call.
std::u16string DecodeAll(const std::string& text) {
  const AnsiDecoder& decoder = AnsiDecoder::Current();
  auto* p = reinterpret_cast<const unsigned char*>(text.data());
  auto* end = p + text.size();
  std::u16string units;
  while (p < end) {
    devedu::framework::DecodedChar c = decoder.Decode(p, end);
    units.push_back(c.unit);
    p += c.bytes;
  }
  return units;
}

TEST(AnsiDecoderTest, AgreesWithTheConverterOnEveryDoubleByteCharacter) {
  // Every expectation below holds only for code page 949.
  ASSERT_EQ(AnsiDecoder::Current().code_page(), 949u);
  std::string text;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    // Keeps only pairs the converter turns into exactly one unit other than '?', so the text holds
    // defined characters only and the two decodings line up unit for unit.
    for (int trail = 0x41; trail <= 0xFE; ++trail) {
      std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      std::u16string unit = AnsiToUtf16(pair);
      if (unit.size() == 1 && unit[0] != u'?') text += pair;
    }
  }
  ASSERT_GT(text.size(), 2u * 17000);  // all 11 172 syllables and more
  EXPECT_EQ(DecodeAll(text), AnsiToUtf16(text));
}

// For example, "\x81\x20" still counts 2 bytes: Decode joins a lead byte with whatever byte
// follows it, defined or not.
TEST(AnsiDecoderTest, CountsBytesAndMarksUndefinedSequences) {
  const AnsiDecoder& decoder = AnsiDecoder::Current();
  struct Case {
    std::string bytes;
    char16_t unit;
    int length;
  } cases[] = {
      {"A", u'A', 1},
      {"\xB0\xA1", u'\uAC00', 2},  // the first syllable
      {"\xA4\xA1", u'\u3131', 2},  // the first initial consonant
      {"\x81\x41", u'\uAC02', 2},  // an extended syllable with a letter as trail byte
      {"\xA1\xC6", u'\u00B0', 2},  // the degree sign takes two bytes
      {"\x81\x20", u'?', 2},       // a lead byte with an undefined trail stays a pair
      {"\xB0", u'?', 1},           // a lead byte at the end stands alone
      {"\x80", u'?', 1},
      {"\xFF", u'?', 1},
  };
  for (const Case& c : cases) {
    auto* p = reinterpret_cast<const unsigned char*>(c.bytes.data());
    devedu::framework::DecodedChar decoded = decoder.Decode(p, p + c.bytes.size());
    // Printing the bytes names the failing case.
    EXPECT_EQ(decoded.unit, c.unit) << c.bytes;
    EXPECT_EQ(decoded.bytes, c.length) << c.bytes;
  }
}

// In 949, 'a' is one byte and U+00B0 takes two. U+00E9 and U+0E01 cannot be stored, so they become
// the one-byte '?'.
TEST(AnsiDecoderTest, EncodedBytesFollowTheCodePage) {
  const AnsiDecoder& decoder = AnsiDecoder::Current();
  EXPECT_EQ(decoder.EncodedBytes(u'a'), 1);
  EXPECT_EQ(decoder.EncodedBytes(u'\uAC00'), 2);
  EXPECT_EQ(decoder.EncodedBytes(u'\u00B0'), 2);  // stored in two bytes
  EXPECT_EQ(decoder.EncodedBytes(u'\u00E9'), 1);  // not stored: becomes '?'
  EXPECT_EQ(decoder.EncodedBytes(u'\u0E01'), 1);
}

TEST(AnsiDecoderTest, FollowsAChangeOfCodePage) {
  unsigned char first = 0;
  unsigned char last = 0;
  EXPECT_TRUE(AnsiDecoder::Current().LeadRange(first, last));
  EXPECT_EQ(first, 0x81);
  EXPECT_EQ(last, 0xFE);
  // Current sees the new number and returns a different decoder. In 1252 the byte 0xE9 is a
  // single-byte character.
  ASSERT_TRUE(devedu::SetAnsiCodePage(1252));
  const AnsiDecoder& western = AnsiDecoder::Current();
  EXPECT_EQ(western.code_page(), 1252u);
  EXPECT_FALSE(western.LeadRange(first, last));  // no lead bytes at all
  EXPECT_EQ(DecodeAll("caf\xE9"), u"caf\u00E9");
  EXPECT_EQ(western.EncodedBytes(u'\u00E9'), 1);
  // Restores 949, which the other tests assert as their starting state.
  ASSERT_TRUE(devedu::SetAnsiCodePage(949));
  EXPECT_EQ(AnsiDecoder::Current().code_page(), 949u);
  EXPECT_EQ(DecodeAll("\xB0\xA1"), u"\uAC00");
}

}  // namespace
