// CHangulUtil on arbitrary bytes: Find and Search over 8-bit text and query
// (the first byte gives the query's length), and the UTF-16 operations over
// the same bytes taken as 16-bit units, in buffers of exact size.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "devedu/hangul.h"

namespace {

// Brings Findw and GetCharGubunw into a public section so the checks below can call them.
class HangulProbe : public CHangulUtil {
 public:
  using CHangulUtil::Findw;
  using CHangulUtil::GetCharGubunw;
};

// Pairs are read low byte first; zero units are dropped so the only zero is the terminator, and an
// odd last byte is ignored: bytes 41 00 00 00 42 give just 0x0041 then 0.
std::vector<char16_t> UnitsOf(const uint8_t* data, size_t size) {
  std::vector<char16_t> units;
  for (size_t i = 0; i + 1 < size; i += 2) {
    char16_t unit = static_cast<char16_t>(data[i] | data[i + 1] << 8);
    if (unit != 0) units.push_back(unit);
  }
  units.push_back(0);
  return units;
}

void CheckByteSearch(const CString& text, const CString& query) {
  int found = CHangulUtil::Find(text, query);
  // Find must give -1 or a position no greater than the text's length.
  if (found < -1 || found > text.GetLength()) __builtin_trap();
  CArray<CHangulUtil::CharGubun> classes;
  int bytes = 0;
  CHangulUtil::StringGuBun kind = CHangulUtil::GetCharGubun(query, classes, bytes);
  // Search is checked against Find only for queries classed as eJamo.
  if (kind == CHangulUtil::eJamo && CHangulUtil::Search(text, query, kind, classes) != found)
    __builtin_trap();
}

void CheckWideOperations(const std::vector<char16_t>& units) {
  size_t length = units.size() - 1;
  // Three units per input unit plus three of slack; the count written must stay below the buffer's
  // size.
  std::vector<char16_t> broken(3 * length + 3);
  int written =
      CHangulUtil::BreakHan(units.data(), broken.data(), static_cast<unsigned>(broken.size()));
  if (written < 0 || static_cast<size_t>(written) >= broken.size()) __builtin_trap();
  std::vector<char16_t> merged(length + 1);
  CHangulUtil::MergeHan(units.data(), merged.data());
  // Split the units in two: text and query.
  size_t half = length / 2;
  // The query keeps the units' terminator; the text is a prefix and needs its own, pushed below.
  std::vector<char16_t> query(units.begin() + static_cast<std::ptrdiff_t>(half), units.end());
  std::vector<char16_t> text(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(half));
  text.push_back(0);
  CArray<CHangulUtil::CharGubun> classes;
  int bytes = 0;
  HangulProbe::GetCharGubunw(query.data(), classes, bytes);
  // Findw is called only when the query produced classes.
  if (!classes.IsEmpty()) HangulProbe::Findw(text.data(), query.data(), classes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The query length is the first byte mod 16, cut to what is left; first byte 35 with three bytes
  // left gives a three-byte query and empty text.
  size_t query_length = std::min<size_t>(data[0] % 16, size - 1);
  CString query(reinterpret_cast<const char*>(data + 1), static_cast<int>(query_length));
  CString text(reinterpret_cast<const char*>(data + 1 + query_length),
               static_cast<int>(size - 1 - query_length));
  CheckByteSearch(text, query);
  CheckWideOperations(UnitsOf(data + 1, size - 1));
  return 0;
}
