// The initial-consonant match of CHangulUtil over a text read either as
// UTF-16 units or straight from 8-bit ANSI bytes. Each query unit compares
// with the text unit mapped by the query unit's class: a consonant query
// unit sees a syllable as its initial consonant, a vowel as its vowel.
#ifndef DEVEDU_TEXT_INITIAL_MATCH_H_
#define DEVEDU_TEXT_INITIAL_MATCH_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/base/ansi_decoder.h"
#include "text/byte_set.h"
#include "text/jamo.h"
#include "text/query_classifier.h"

namespace devedu::text {

// A text unit as a query unit of class `kind` sees it; 0 never matches.
inline char16_t MapForClass(char16_t unit, CharGubun kind) {
  if (kind != CHangulUtil::eInitialJamo && kind != CHangulUtil::eVowelJamo) return unit;
  if (unit < 256) return 0;
  if (!IsSyllable(unit)) return unit;  // a typed jamo matches itself
  return kind == CHangulUtil::eInitialJamo ? InitialOf(unit) : MedialOf(unit);
}

// Reads a NUL-terminated UTF-16 text; each unit counts the bytes it takes in
// the 8-bit text.
class Utf16Reader {
 public:
  explicit Utf16Reader(const char16_t* text) : p_(text) {}
  bool AtEnd() const { return *p_ == 0; }
  framework::DecodedChar Peek() const { return {*p_, UnitBytes(*p_)}; }
  void Advance(const framework::DecodedChar&) { ++p_; }

 private:
  const char16_t* p_;
};

// Reads NUL-terminated 8-bit text in the ANSI code page one character at a
// time; a lead byte pairs with any byte but the terminator.
class AnsiReader {
 public:
  AnsiReader(const framework::AnsiDecoder& decoder, const unsigned char* text)
      : decoder_(&decoder), p_(text) {}
  bool AtEnd() const { return *p_ == 0; }
  framework::DecodedChar Peek() const { return decoder_->Decode(p_, p_ + (p_[1] == 0 ? 1 : 2)); }
  void Advance(const framework::DecodedChar& c) { p_ += c.bytes; }

 private:
  const framework::AnsiDecoder* decoder_;
  const unsigned char* p_;
};

// Query units 1..count-1 against the text units after `first` (a reader
// standing on the unit that matched query unit 0).
template <typename Reader>
bool RestMatches(Reader text, framework::DecodedChar first, const char16_t* query,
                 const CharGubun* classes, size_t count) {
  framework::DecodedChar current = first;
  for (size_t k = 1; k < count; ++k) {
    text.Advance(current);
    if (text.AtEnd()) return false;
    current = text.Peek();
    if (MapForClass(current.unit, classes[k]) != query[k]) return false;
  }
  return true;
}

// Byte offset of the first place where the `count` query units match, or -1
// (also for count 0).
template <typename Reader>
int FindByClasses(Reader text, const char16_t* query, const CharGubun* classes, size_t count) {
  if (count == 0) return -1;
  int offset = 0;
  while (!text.AtEnd()) {
    framework::DecodedChar c = text.Peek();
    if (MapForClass(c.unit, classes[0]) == query[0] &&
        RestMatches(text, c, query, classes, count)) {
      return offset;
    }
    offset += c.bytes;
    text.Advance(c);
  }
  return -1;
}

// The characters of the 8-bit text that one query unit matches, as a bitmap
// over their keys: a single byte b, or lead << 8 | trail for a double-byte
// character (lead bytes are 0x80 or above in every double-byte code page, so
// the two never meet). It lets a scan test a character without decoding it.
class CharacterFilter {
 public:
  CharacterFilter(const framework::AnsiDecoder& decoder, char16_t unit, CharGubun kind);
  bool Matches(unsigned key) const { return (bits_[key >> 6] >> (key & 63)) & 1; }
  // Whether any single byte matches: when none does, every match is a
  // double-byte character and the next character starts two bytes on.
  bool MatchesSingleBytes() const;
  // The bytes a matching character can start with.
  std::array<bool, 256> FirstBytes() const;

 private:
  std::vector<std::uint64_t> bits_;
};

// The filter for `unit` of class `kind`, shared: queries typed one letter at
// a time reuse the filters of their first letters. Each thread keeps the
// filters it built last.
std::shared_ptr<const CharacterFilter> SharedFilter(const framework::AnsiDecoder& decoder,
                                                    char16_t unit, CharGubun kind);

// Query units whose first bytes a scan can test at fixed distances: the
// first, and each next one while those before it match only double-byte
// characters (two bytes apart).
inline constexpr std::size_t kMaxChain = 3;

struct PreparedQuery;

// Byte offset of the first match of `query` (which has filters) in the
// NUL-terminated 8-bit `text`, or -1.
using QueryScan = int (*)(const PreparedQuery& query, const unsigned char* text);

// A query prepared for scanning 8-bit text: one filter per query unit that
// has a class, the first bytes of the first `chain` of them, and the fastest
// scanner.
struct PreparedQuery {
  const framework::AnsiDecoder* decoder = nullptr;
  QueryScan scan = nullptr;
  std::vector<std::shared_ptr<const CharacterFilter>> filters;
  std::size_t chain = 0;
  std::array<ByteSetRows, kMaxChain> first_bytes{};
  bool first_bytes_high_only = false;  // none of them below 0x80
};

// Prepares the first `count` of `units` with their `classes`.
PreparedQuery PrepareQuery(const framework::AnsiDecoder& decoder, const char16_t* units,
                           const CharGubun* classes, std::size_t count);

struct QueryScanner {
  const char* name;
  QueryScan scan;
};

// Every scanner this processor can run, the portable one first, and the
// vector one, if it runs here.
std::vector<QueryScanner> QueryScanners();
const QueryScanner* VectorQueryScanner();

// Byte offset of the first match of `query` in the NUL-terminated 8-bit
// `text`, or -1 (also for a query without units), by the fastest scanner.
inline int FindPrepared(const PreparedQuery& query, const unsigned char* text) {
  return query.filters.empty() ? -1 : query.scan(query, text);
}

// Tells for positions that a scan found by their bytes, in increasing
// order, whether a match starts there: the position must start a character
// (counted from the last one known to) and the query match from it.
class CandidateCheck {
 public:
  CandidateCheck(const PreparedQuery& query, const unsigned char* text)
      : query_(&query), text_(text) {}
  bool MatchesAt(std::size_t offset);

 private:
  const PreparedQuery* query_;
  const unsigned char* text_;
  std::size_t boundary_ = 0;  // a character starts here
};

}  // namespace devedu::text

#endif  // DEVEDU_TEXT_INITIAL_MATCH_H_
