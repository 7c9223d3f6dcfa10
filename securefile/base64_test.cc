/*
 * Tests the Base64 codec through CTQBase64's static encode and decode calls and through the engine
 * interface of base64_engines.h. Fixed vectors check the alphabet and the padding, and hand-made
 * inputs check where decoding stops. Random data then compares each engine this processor offers
 * with the portable one. Long random texts have lengths that straddle multiples of 65536
 * characters.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "devedu/securefile.h"
#include "securefile/base64_engines.h"

namespace {

// The encoder takes an unsigned length, so the string size is narrowed; every input here stays far
// below that limit.
std::string Encode(const std::string& bytes) {
  return CTQBase64::base64_encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<unsigned>(bytes.size()));
}

TEST(Base64Test, EncodesTheRfcVectors) {
  // The last case needs an explicit length because of its zero byte; its values 0, 15, 63 and 62
  // reach both '/' and '+'.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"Man", "TWFu"},
      {"Ma", "TWE="},
      {"A", "QQ=="},
      {std::string("\0\xFF\xFE", 3), "AP/+"},
  };
  // Each pair is checked in both directions, so the decoder must also accept the padded forms the
  // encoder makes.
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(Encode(bytes), text) << text;
    EXPECT_EQ(CTQBase64::base64_decode(text), bytes) << text;
  }
}

TEST(Base64Test, DecoderStopsAtTheFirstCharacterOutsideTheAlphabet) {
  const std::pair<std::string, std::string> cases[] = {
      {"TW Fu", "M"},        // "TW" is an incomplete group of two
      {"T", ""},             // a single leftover character gives nothing
      {"TWF", "Ma"},         // three characters give two bytes
      {"TWFu=TWFu", "Man"},  // the first "=" ends the text
      {"TWFuTQ==", "ManM"},
      {"TWFu\nTWFu", "Man"},  // no line breaks are skipped
      {"TWFu-_", "Man"},      // the URL-safe characters are not in the alphabet
      {"TWFuT\x80", "Man"},
      {"=TWFu", ""},
      {std::string("TW\0Fu", 5), "M"},
  };
  for (const auto& [text, bytes] : cases) EXPECT_EQ(CTQBase64::base64_decode(text), bytes) << text;
}

TEST(Base64Test, EveryLengthRoundTripsWithTheRightPadding) {
  std::string bytes;
  // At each check, bytes holds exactly `length` bytes, because the next byte is appended only at
  // the end of the pass.
  for (int length = 0; length <= 26; ++length) {
    std::string text = Encode(bytes);
    EXPECT_EQ(text.size(), 4u * ((bytes.size() + 2) / 3));
    // A length of 1 mod 3 leaves two '=' starting at size - 2, and 2 mod 3 leaves one at size - 1;
    // length 4 gives 8 characters with the first '=' at 6.
    EXPECT_EQ(text.find('='), length % 3 == 0 ? std::string::npos : text.size() - (3 - length % 3));
    EXPECT_EQ(CTQBase64::base64_decode(text), bytes) << length;
    bytes += static_cast<char>(length * 37 + 200);
  }
}

TEST(Base64Test, ObjectsCanBeMadeCopiedAndAssigned) {
  CTQBase64 first;
  CTQBase64 second(first);
  second = first;
  EXPECT_EQ(second.base64_encode(reinterpret_cast<const unsigned char*>("Man"), 3), "TWFu");
  EXPECT_EQ(CTQBase64::base64_encode(nullptr, 3), "");  // no bytes to encode
}

// Each engine against the portable one: every length around the vector
// block sizes, and every byte value planted at every position of a block.
TEST(Base64EnginesTest, EveryEngineMatchesThePortableCodec) {
  using devedu::securefile::Base64Decode;
  using devedu::securefile::Base64Encode;
  const auto portable = devedu::securefile::PortableBase64Engine();
  std::mt19937 random(11);
  std::string bytes(1000, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
#if defined(__x86_64__)
  EXPECT_EQ(devedu::securefile::Base64Engines().size(), __builtin_cpu_supports("avx2") ? 2u : 1u);
#endif
  for (const auto& engine : devedu::securefile::Base64Engines()) {
    // Lengths go from 0 to 120 one by one, then in steps of 97 up to 993, so every remainder
    // against the 24-byte encode and 32-character decode blocks is met.
    for (size_t length = 0; length <= bytes.size(); length += length < 120 ? 1 : 97) {
      std::string text = Base64Encode(engine, data, length);
      ASSERT_EQ(text, Base64Encode(portable, data, length)) << engine.name << " " << length;
      ASSERT_EQ(Base64Decode(engine, text), bytes.substr(0, length))
          << engine.name << " " << length;
    }
    // These are four whole 32-character blocks with no padding. Positions 31, 32 and 63 sit on
    // block seams and 127 at the very end.
    const std::string valid = Base64Encode(portable, data, 96);  // 128 characters
    for (int value = 0; value < 256; ++value) {
      for (size_t at : {0u, 5u, 31u, 32u, 63u, 70u, 127u}) {
        std::string text = valid;
        // Every byte value is planted, both in and out of the alphabet and '=' included, so the
        // bytes must match whichever engine ends up decoding that block.
        text[at] = static_cast<char>(value);
        ASSERT_EQ(Base64Decode(engine, text), Base64Decode(portable, text))
            << engine.name << " " << value << " at " << at;
      }
    }
  }
}

// Long texts are coded a chunk at a time; the seams must not show.
TEST(Base64Test, LongTextsAcrossChunksAndStopsAfterTheFirstChunk) {
  std::mt19937 random(5);
  std::string bytes(200000, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  // 49152 bytes encode to exactly 65536 characters, so these lengths fall one byte either side of
  // that and at its double.
  for (size_t length : {49151u, 49152u, 49153u, 98304u, 200000u}) {
    std::string text = Encode(bytes.substr(0, length));
    ASSERT_EQ(text.size(), 4 * ((length + 2) / 3));
    ASSERT_EQ(CTQBase64::base64_decode(text), bytes.substr(0, length)) << length;
  }
  const std::string text = Encode(bytes);
  for (size_t stop : {65535u, 65536u, 65537u, 70001u, 131072u}) {
    std::string cut = text;
    // A space is outside the alphabet, so decoding must end there even deep into the text.
    cut[stop] = ' ';
    size_t whole = stop / 4 * 3;
    // The characters left before the space decode like a short final group. Stop 65535 leaves
    // 16383 whole groups (49149 bytes) and 3 characters that give 2 more, 49151 in all. A
    // remainder of 1 gives nothing.
    size_t extra = stop % 4 >= 2 ? stop % 4 - 1 : 0;
    EXPECT_EQ(CTQBase64::base64_decode(cut), bytes.substr(0, whole + extra)) << stop;
  }
}

}  // namespace
