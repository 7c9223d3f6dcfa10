/*
 * Pins down the edge behaviour of the colour conversions. Hex text is read from its last
 * character, HexToDec takes its groups at fixed offsets, and HexToRGB demands six characters.
 * StringToRGB scans and clamps, and text from the formatters reads back to the same colour.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>

#include "devedu/text_conversions.h"

namespace {

TEST(ColourConversionsTest, ColourToText) {
  EXPECT_EQ(RGBToHex(RGB(0x12, 0x34, 0x56)), "123456");
  EXPECT_EQ(RGBToHex(RGB(0xAB, 0x00, 0x0F)), "AB000F");
  EXPECT_EQ(RGBToFullString(RGB(255, 0, 0), ","), "RGB(255,0,0)");
  EXPECT_EQ(RGBToString(RGB(1, 2, 3), ","), "1, 2, 3");
  EXPECT_EQ(RGBToString(RGB(1, 2, 3), ""), "1 2 3");
  // A null separator prints as "(null)" after each of the first two channels, because the
  // separator goes through PrintfString.
  EXPECT_EQ(RGBToString(RGB(1, 2, 3), nullptr), "1(null) 2(null) 3");

  int r = -1, g = -1, b = -1;
  ColorREFToRGB(RGB(0x12, 0x34, 0x56), r, g, b);
  EXPECT_EQ(r, 0x12);
  EXPECT_EQ(g, 0x34);
  EXPECT_EQ(b, 0x56);
}

struct HexCase {
  const char* text;
  int value;
};

// Each case is traced from the right: in "1G2" the G is a zero digit, which gives 0x102.
TEST(ColourConversionsTest, HexToIntReadsFromTheLastCharacter) {
  const HexCase cases[] = {
      {"", 0},           {"FF", 255},           {"ff", 255},
      {"0aB", 0xAB},     {"1G2", 0x102},  // a non-hex character is a zero digit in its place
      {"1 2", 0x102},    {"7FFFFFFF", INT_MAX}, {"FFFFFFFF", -1},
      {"1FFFFFFFF", -1},  // the ninth digit lies beyond 32 bits
  };
  // Eight hex digits fill 32 bits, so "FFFFFFFF" comes back through the int cast as -1.
  for (const HexCase& c : cases) EXPECT_EQ(HexToInt(c.text), c.value) << c.text;
}

TEST(ColourConversionsTest, HexToDecReadsThreeGroups) {
  int r = 0, g = 0, b = 0;
  HexToDec("12 34 56", r, g, b);
  EXPECT_EQ((std::array{r, g, b}), (std::array{0x12, 0x34, 0x56}));
  HexToDec("0A,FF,10", r, g, b);
  EXPECT_EQ((std::array{r, g, b}), (std::array{0x0A, 0xFF, 0x10}));
  // Without separators the groups are still taken from 0, 3 and 5.
  HexToDec("123456", r, g, b);
  EXPECT_EQ((std::array{r, g, b}), (std::array{0x12, 0x45, 0x6}));
  HexToDec("1", r, g, b);
  // With only one character, the second and third groups are empty strings and read as 0.
  EXPECT_EQ((std::array{r, g, b}), (std::array{1, 0, 0}));
}

TEST(ColourConversionsTest, HexToRgbNeedsSixCharacters) {
  EXPECT_EQ(HexToRGB("123456"), RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(HexToRGB("ffFFfe"), RGB(255, 255, 254));
  EXPECT_EQ(HexToRGB(RGBToHex(RGB(7, 8, 9))), RGB(7, 8, 9));
  // Five or seven characters fail the length check and give black, exactly as an empty string
  // does.
  EXPECT_EQ(HexToRGB("12345"), 0u);
  EXPECT_EQ(HexToRGB("1234567"), 0u);
  EXPECT_EQ(HexToRGB(""), 0u);
}

struct ScanCase {
  const char* text;
  COLORREF color;
};

TEST(ColourConversionsTest, StringToRgbScansAndClamps) {
  const ScanCase cases[] = {
      {"10, 20, 30", RGB(10, 20, 30)},
      {"RGB(255,0,0)", RGB(255, 0, 0)},
      {"300 1000 5", RGB(255, 255, 5)},
      {"-1 -5 0", RGB(255, 251, 0)},  // below 255: the low byte
      {"7", RGB(7, 0, 0)},
      {"no numbers", 0},
      {"", 0},
  };
  // The text in each case supplies the case's name when the check fails.
  for (const ScanCase& c : cases) EXPECT_EQ(StringToRGB(c.text), c.color) << c.text;
  // Null text gives black, the same as text with no numbers.
  EXPECT_EQ(StringToRGB(nullptr), 0u);
  // Round trip: the text "1, 22, 133" scans back into the same three channels.
  EXPECT_EQ(StringToRGB(RGBToString(RGB(1, 22, 133), ",")), RGB(1, 22, 133));
}

}  // namespace
