/*
 * Tests BinaryToString and StringToBinary: the one-code shift on bytes 0, 5, 10 and so on, a round
 * trip over all byte values, empty and null input, a dropped odd last character, and digits read
 * as unsigned bytes. Decode wraps StringToBinary, frees its buffer through FreeBytes and copies
 * the reported count.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "devedu/text_conversions.h"

namespace {

// StringToBinary allocates with calloc, so the buffer must go back through free.
struct FreeBytes {
  void operator()(BYTE* p) const { std::free(p); }
};
using Bytes = std::unique_ptr<BYTE[], FreeBytes>;

std::vector<BYTE> Decode(const CString& text) {
  int n = -1;
  Bytes bytes(StringToBinary(text, n));
  // StringToBinary allocates at least one byte, so even empty text gives a non-null buffer.
  EXPECT_NE(bytes, nullptr);
  return std::vector<BYTE>(bytes.get(), bytes.get() + n);
}

TEST(HexBytesTest, EveryFifthByteIsShifted) {
  const BYTE zeros[6] = {};
  // Bytes 0 and 5 are shifted: '0' + 1 is '1', hence "11" at both ends.
  EXPECT_EQ(BinaryToString(zeros, 6), "110000000011");
  EXPECT_EQ(Decode("110000000011"), std::vector<BYTE>(6, 0));

  const BYTE mixed[] = {0x9F, 0x12, 0xAB, 0xFF, 0x00, 0x0F};
  // 0x9F at index 0 gives '9' + 1 = ':' and 'F' + 1 = 'G'.
  EXPECT_EQ(BinaryToString(mixed, 6), ":G12ABFF001G");
}

TEST(HexBytesTest, RoundTripsEveryByteValue) {
  std::vector<BYTE> all(256);
  for (int i = 0; i < 256; ++i) all[static_cast<size_t>(i)] = static_cast<BYTE>(255 - i);
  CString text = BinaryToString(all.data(), 256);
  EXPECT_EQ(text.GetLength(), 512);
  EXPECT_EQ(Decode(text), all);
}

TEST(HexBytesTest, EmptyAndNullInput) {
  EXPECT_EQ(BinaryToString(nullptr, 4), "");
  EXPECT_EQ(BinaryToString(reinterpret_cast<const BYTE*>("x"), 0), "");
  EXPECT_TRUE(Decode("").empty());
  EXPECT_TRUE(Decode("1").empty());
}

TEST(HexBytesTest, OddLastCharacterIsIgnored) {
  // Five characters make two pairs; the 'A' is never read.
  EXPECT_EQ(Decode("11FFA"), (std::vector<BYTE>{0x00, 0xFF}));
  EXPECT_EQ(Decode("1100000"), (std::vector<BYTE>{0x00, 0x00, 0x00}));
}

TEST(HexBytesTest, CharactersAreReadAsUnsignedBytes) {
  // 0xFF shifted is 0xFE; 0xFE - 55 = 199; 199 * 16 + 199 = 0xD37.
  EXPECT_EQ(Decode("\xFF\xFF"), std::vector<BYTE>{0x37});
}

}  // namespace
