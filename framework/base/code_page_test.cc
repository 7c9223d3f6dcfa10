#include "framework/base/code_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "devedu/host.h"

namespace {

using devedu::framework::AnsiToUtf16;
using devedu::framework::AnsiToUtf8;
using devedu::framework::IsLeadByte;
using devedu::framework::Utf16ToAnsi;
using devedu::framework::Utf8ToAnsi;

TEST(CodePageTest, LeadBytesOfCodePage949) {
  EXPECT_EQ(devedu::GetAnsiCodePage(), 949u);
  EXPECT_FALSE(IsLeadByte(0x41));
  EXPECT_FALSE(IsLeadByte(0x80));
  EXPECT_TRUE(IsLeadByte(0x81));
  EXPECT_TRUE(IsLeadByte(0xB0));
  EXPECT_TRUE(IsLeadByte(0xFE));
  EXPECT_FALSE(IsLeadByte(0xFF));
}

TEST(CodePageTest, ConvertsHangulBothWays) {
  // "삼성" in code page 949 is BB EF BC BA; U+C0BC U+C131.
  const std::string samsung = "\xBB\xEF\xBC\xBA";
  EXPECT_EQ(AnsiToUtf16(samsung), u"\uC0BC\uC131");
  EXPECT_EQ(Utf16ToAnsi(u"\uC0BC\uC131"), samsung);
  EXPECT_EQ(AnsiToUtf8(samsung), "\xEC\x82\xBC\xEC\x84\xB1");
  EXPECT_EQ(Utf8ToAnsi("\xEC\x82\xBC\xEC\x84\xB1"), samsung);
}

TEST(CodePageTest, UndefinedInputBecomesQuestionMarks) {
  EXPECT_EQ(AnsiToUtf16("a\xFF"
                        "b"),
            u"a?b");
  EXPECT_EQ(AnsiToUtf16("a\xB0"), u"a?");      // a lead byte cut off at the end
  EXPECT_EQ(Utf16ToAnsi(u"x\u0E01y"), "x?y");  // Thai has no place in 949
}

// Bytes and characters that code page 949 leaves undefined, which some
// converters fill with C1 controls or private-use stand-ins.
TEST(CodePageTest, HolesOfTheCodePageBecomeQuestionMarks) {
  struct Case {
    const char* bytes;
    const char16_t* text;
  };
  const Case undefined_bytes[] = {
      {"\x80", u"?"},           // a single byte with no character
      {"\xC9\xA1", u"?"},       // the user-defined rows
      {"\xFE\xA1", u"?"},       //
      {"\xB0\x20x", u"?x"},     // a lead byte with no valid trail byte
      {"\xA1\xA1", u"\u3000"},  // a defined symbol, for contrast
  };
  for (const Case& c : undefined_bytes) EXPECT_EQ(AnsiToUtf16(c.bytes), c.text) << c.bytes;
  for (const char16_t* text : {u"\u0080", u"\u009F", u"\uE000", u"\uF8F7", u"\U0001F600"}) {
    const std::string ansi = Utf16ToAnsi(text);
    EXPECT_EQ(ansi.find_first_not_of('?'), std::string::npos) << ansi;
    EXPECT_FALSE(ansi.empty());
  }
}

TEST(CodePageTest, SettingAnotherCodePageChangesLeadBytes) {
  ASSERT_TRUE(devedu::SetAnsiCodePage(1252));
  EXPECT_FALSE(IsLeadByte(0xB0));
  EXPECT_EQ(AnsiToUtf16("\xE9"), u"\u00E9");
  EXPECT_FALSE(devedu::SetAnsiCodePage(99999));
  EXPECT_EQ(devedu::GetAnsiCodePage(), 1252u);
  ASSERT_TRUE(devedu::SetAnsiCodePage(949));
  EXPECT_TRUE(IsLeadByte(0xB0));
  EXPECT_TRUE(IsLeadByte(0xFE));  // the user-defined row, unknown to the converter
}

// Readers classify bytes and convert text while another thread switches the
// code page back and forth: every answer is that of one of the two code
// pages, never a mixture or a table half written.
TEST(CodePageTest, ReadersSeeOneWholeCodePageWhileItChanges) {
  auto lead_bytes = [] {
    std::array<bool, 256> table{};
    for (int b = 0; b < 256; ++b)
      table[static_cast<size_t>(b)] = IsLeadByte(static_cast<unsigned char>(b));
    return table;
  };
  ASSERT_TRUE(devedu::SetAnsiCodePage(1252));
  const std::array<bool, 256> western = lead_bytes();
  ASSERT_TRUE(devedu::SetAnsiCodePage(949));
  const std::array<bool, 256> korean = lead_bytes();
  ASSERT_NE(western, korean);
  // "삼" (BB EF) is one syllable in code page 949 and two letters in 1252.
  const std::string text = "\xBB\xEF";

  // Three readers classify bytes, a fourth converts text. The switching
  // goes on until every reader has made some passes, so that their reads
  // overlap the switches; the pass counts are relaxed, so they order
  // nothing between the threads.
  constexpr size_t kReaders = 4;
  std::atomic<bool> done{false};
  std::vector<int> wrong(kReaders, 0);
  std::array<std::atomic<int>, kReaders> passes{};
  std::vector<std::thread> readers;
  for (size_t r = 0; r < kReaders; ++r) {
    readers.emplace_back([&, r] {
      do {
        if (r + 1 < kReaders) {
          for (int b = 0; b < 256; ++b) {
            const bool lead = IsLeadByte(static_cast<unsigned char>(b));
            const auto i = static_cast<size_t>(b);
            wrong[r] += lead != western[i] && lead != korean[i];
          }
        } else {
          const std::u16string converted = AnsiToUtf16(text);
          wrong[r] += converted != u"\uC0BC" && converted != u"\u00BB\u00EF";
        }
        passes[r].fetch_add(1, std::memory_order_relaxed);
      } while (!done.load());
    });
  }
  auto fewest_passes = [&] {
    int fewest = passes[0].load(std::memory_order_relaxed);
    for (const auto& count : passes)
      fewest = std::min(fewest, count.load(std::memory_order_relaxed));
    return fewest;
  };
  int switches_failed = 0;
  for (int round = 0; round < 100 || fewest_passes() < 20; ++round) {
    switches_failed += !devedu::SetAnsiCodePage(1252);
    switches_failed += !devedu::SetAnsiCodePage(949);
  }
  done = true;
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(switches_failed, 0);
  EXPECT_EQ(devedu::GetAnsiCodePage(), 949u);
  for (size_t r = 0; r < wrong.size(); ++r) EXPECT_EQ(wrong[r], 0) << "reader " << r;
}

}  // namespace
