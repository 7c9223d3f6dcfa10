#include "text/delimiter_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using devedu::text::DelimiterScanners;
using devedu::text::kDelimiterWindow;

std::array<bool, 256> TableOf(const std::string& delimiters) {
  std::array<bool, 256> table{};
  for (char c : delimiters) table[static_cast<unsigned char>(c)] = true;
  return table;
}

// Each scanner's masks against the portable ones, for sets of low, high and
// both kinds of bytes over windows of random bytes and of bytes drawn from
// the set itself.
TEST(DelimiterScanTest, EveryScannerGivesThePortableMasks) {
  const std::string sets[] = {
      ",",       ", \r\n\t", std::string("\x00\x7F\x80\xFF", 4),
      "a\\\xB0", "",         "0123456789abcdefghijklmnopqrstuvwxyz\xA1\xC8\xFE"};
  const auto scanners = DelimiterScanners();
  const auto portable = scanners.front();
  std::mt19937 random(5);
  for (const auto& scanner : scanners) {
    for (const std::string& set : sets) {
      const std::array<bool, 256> table = TableOf(set);
      const devedu::text::ByteSetRows rows = devedu::text::RowsOf(table);
      for (int round = 0; round < 2000; ++round) {
        unsigned char window[kDelimiterWindow];
        for (unsigned char& byte : window) {
          bool from_set = !set.empty() && round % 2 == 1 && random() % 3 == 0;
          byte = static_cast<unsigned char>(from_set ? set[random() % set.size()] : random());
        }
        auto expected = portable.masks(window, table, rows);
        auto got = scanner.masks(window, table, rows);
        ASSERT_EQ(got.delimiters, expected.delimiters) << scanner.name << " round " << round;
        ASSERT_EQ(got.high, expected.high) << scanner.name << " round " << round;
      }
    }
  }
}

// The table and the rows name the same bytes.
TEST(DelimiterScanTest, RowsHoldTheSetsBytes) {
  const std::array<bool, 256> table = TableOf(std::string(",\x7F\x80\xFF\x01 ", 6));
  const devedu::text::ByteSetRows rows = devedu::text::RowsOf(table);
  for (unsigned byte = 0; byte < 256; ++byte) {
    unsigned row = rows[(byte & 15) + (byte >= 0x80 ? 16 : 0)];
    EXPECT_EQ(((row >> ((byte >> 4) & 7)) & 1) != 0, table[byte]) << byte;
  }
}

}  // namespace
