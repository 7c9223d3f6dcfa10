// Demo section: finding stock names by the initial consonants a user types.
#include <string>
#include <vector>

#include "devedu/hangul.h"
#include "tools/command.h"
#include "tools/terminal_text.h"

namespace devedu::tool {
namespace {

// Each name is written as UTF-8 and converted once to the code page before any search; a name the
// code page cannot hold makes ToLibraryText throw.
constexpr const char* kStockNames[] = {
    "삼성전자",    "삼성전자우", "SK하이닉스",       "LG에너지솔루션", "삼성바이오로직스",
    "현대차",      "기아",       "셀트리온",         "KB금융",         "신한지주",
    "POSCO홀딩스", "NAVER",      "카카오",           "삼성SDI",        "LG화학",
    "현대모비스",  "KODEX 200",  "TIGER 미국S&P500", "한국전력",       "대한항공",
};

// The queries mix initial consonants, a syllable followed by a consonant, Latin letters and a lone
// vowel jamo, and each one is run against every name.
constexpr const char* kQueries[] = {"ㅅㅅㅈ", "ㅎㄷ", "삼ㅅ", "ㅋㅋ", "kodex", "ㅏ"};

constexpr int kMatchesPerLine = 5;

void ShowHangulSearch(const std::string&, std::ostream& out) {
  out << "Stock names found by what a user types: initial consonants match whole\n"
      << "syllables; @N is where the match starts, in bytes of code page 949.\n";
  std::vector<CString> names;
  for (const char* name : kStockNames) names.emplace_back(ToLibraryText(name, "a stock name"));
  for (const char* query : kQueries) {
    CString ansi_query(ToLibraryText(query, "a query"));
    out << "query " << query << ":";
    int shown = 0;
    for (const CString& name : names) {
      int offset = CHangulUtil::Find(name, ansi_query);
      // Find gives a negative offset when the name holds no match.
      if (offset < 0) continue;
      // Breaks the line before every kMatchesPerLine-th match after the first; with 5 per line,
      // matches 6 and 11 each start a new indented line.
      if (shown > 0 && shown % kMatchesPerLine == 0) out << "\n   ";
      out << "  " << ToTerminalText(name.view(), "a stock name") << "@" << offset;
      ++shown;
    }
    out << "\n";
  }
}

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(DemoSection, (devedu::tool::DemoSection{50, "Hangul initial-consonant search",
                                                             devedu::tool::ShowHangulSearch}))
