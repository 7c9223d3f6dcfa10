#include "text/initial_match.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "devedu/host.h"
#include "framework/base/code_page.h"

namespace {

using devedu::framework::AnsiDecoder;
using devedu::text::PreparedQuery;

// Each scanner against the portable one, for queries of jamo, syllables,
// letters and digits over texts of syllables (both code page 949 blocks),
// jamo, ASCII, bytes that never lead and a lead byte alone at the end. Each
// text starts at every offset of a 32-byte block, after bytes that would
// match and before a tail past its terminator that would match too.
TEST(QueryScannerTest, EveryScannerAgreesWithThePortableOne) {
  const char* const pieces[] = {"사", "삼", "성", "전", "자", "신", "주", "ㅅ",   "ㅈ",  "가",
                                "갂", "a",  "K",  " ",  "1",  "(",  "°",  "\x80", "\xFF"};
  const char* const query_pieces[] = {"ㅅ", "ㅈ", "ㄱ", "ㅏ", "사", "성", "a", "1"};
  const std::string matching_bytes = devedu::framework::Utf8ToAnsi("삼성전자");
  std::mt19937 random(7);
  for (unsigned code_page : {949u, 1252u}) {
    ASSERT_TRUE(devedu::SetAnsiCodePage(code_page));
    const AnsiDecoder& decoder = AnsiDecoder::Current();
    const auto scanners = devedu::text::QueryScanners();
    for (int round = 0; round < 1500; ++round) {
      std::u16string query;
      for (unsigned i = 1 + random() % 4; i > 0; --i) {
        query += devedu::framework::AnsiToUtf16(
            devedu::framework::Utf8ToAnsi(query_pieces[random() % std::size(query_pieces)]));
      }
      std::vector<CHangulUtil::CharGubun> classes(query.size());
      int bytes = 0;
      devedu::text::ClassifyQuery(query, classes.data(), bytes);
      PreparedQuery prepared =
          devedu::text::PrepareQuery(decoder, query.data(), classes.data(), query.size());
      std::string text;
      for (unsigned i = random() % (round % 2 == 0 ? 12 : 90); i > 0; --i) {
        text += devedu::framework::Utf8ToAnsi(pieces[random() % std::size(pieces)]);
      }
      if (round % 5 == 0) text += '\xB0';
      for (size_t offset = 0; offset < 32; ++offset) {
        alignas(32) unsigned char buffer[512];
        std::string placed = matching_bytes.substr(0, offset % 8) + text + '\0' + matching_bytes;
        std::copy(placed.begin(), placed.end(), buffer + offset - offset % 8);
        const unsigned char* start = buffer + offset;
        int expected = scanners.front().scan(prepared, start);
        for (const auto& scanner : scanners) {
          ASSERT_EQ(scanner.scan(prepared, start), expected)
              << scanner.name << " code page " << code_page << " offset " << offset << " text "
              << text;
        }
      }
    }
  }
  ASSERT_TRUE(devedu::SetAnsiCodePage(949));
}

}  // namespace
