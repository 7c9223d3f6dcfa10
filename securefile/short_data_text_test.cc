/*
 * Checks that short texts encipher to fixed strings beginning with '#' and decode back. It also
 * checks that the output's length and alphabet follow from the input length, and where decoding
 * stops on malformed text or on a deciphered zero byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "devedu/securefile.h"
#include "devedu/tq_ut.h"

namespace {

std::string EncryptSD(const char* text) {
  // Starts non-empty, so a call that appended to its output or left it untouched would fail every
  // expectation, even the empty case that must give only "#".
  CString out("stale");
  TQ_UT_EncryptSD(text, out);
  return out.str();
}

std::string DecryptSD(const std::string& text) {
  CString out("stale");
  TQ_UT_DecryptSD(text.c_str(), out);
  return out.str();
}

TEST(ShortDataTextTest, KnownTexts) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "#"},
      {"a", "#Wg$$"},
      {"hello", "#U2AdYEA$"},
      {"Password123!", "#a2QCf1h9L355OxV7"},
      {"\xC7\xD1\xB1\xDB", "#@NTA1w$$"},
      {"user@host:8080/path?q=1", "#TnYUfm96Mmk8Mx5qBnEDJ1KKFAR0TD0$"},
  };
  for (const auto& [plain, stored] : cases) {
    EXPECT_EQ(EncryptSD(plain), stored) << plain;
    EXPECT_EQ(DecryptSD(stored), plain) << stored;
    EXPECT_EQ(DecryptSD(stored + 1), plain) << "without the leading #";
  }
}

TEST(ShortDataTextTest, OutputIsPlainTextOfTheExpectedLength) {
  std::string text;
  for (int n = 0; n < 40; ++n) {
    std::string stored = EncryptSD(text.c_str());
    // One '#' plus four characters for each started group of three bytes: five bytes give 1 + 4 *
    // 2 = 9, as "hello" does above.
    EXPECT_EQ(stored.size(), 1 + 4 * ((text.size() + 2) / 3)) << n;
    EXPECT_EQ(stored.find_first_of("/+="), std::string::npos) << stored;
    EXPECT_EQ(stored.find_first_not_of(
                  "#@%$ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
              std::string::npos);
    EXPECT_EQ(DecryptSD(stored), text);
    text += static_cast<char>(0x3B + n * 53);  // includes bytes that encipher to zero
  }
}

TEST(ShortDataTextTest, DecodingStopsEarlyOnMalformedText) {
  std::string stored = EncryptSD("hello world");
  EXPECT_EQ(DecryptSD("#" + stored), "");  // a second "#" is not skipped
  // The first five characters are the '#' and one group of four, which decode to three bytes.
  EXPECT_EQ(DecryptSD(stored.substr(0, 5) + " " + stored.substr(5)), "hel");  // stops at the blank
  EXPECT_EQ(DecryptSD("#"), "");
}

TEST(ShortDataTextTest, DecipheredZeroByteEndsTheResult) {
  std::string bytes("ab\0cd", 5);
  TQ_UT_SDC(bytes.data(), 5);
  std::string encoded =
      CTQBase64::base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()), 5);
  EXPECT_EQ(DecryptSD(encoded), "ab");
}

}  // namespace
