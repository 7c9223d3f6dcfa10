// The initial-consonant match of CHangulUtil over a text read either as
// UTF-16 units or straight from 8-bit ANSI bytes. Each query unit compares
// with the text unit mapped by the query unit's class: a consonant query
// unit sees a syllable as its initial consonant, a vowel as its vowel.
#ifndef DEVEDU_TEXT_INITIAL_MATCH_H_
#define DEVEDU_TEXT_INITIAL_MATCH_H_

#include <cstddef>

#include "framework/ansi_decoder.h"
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

// Reads 8-bit text in the ANSI code page, decoding one character at a time.
class AnsiReader {
 public:
  AnsiReader(const char* text, size_t length)
      : decoder_(&framework::AnsiDecoder::Current()),
        p_(reinterpret_cast<const unsigned char*>(text)),
        end_(p_ + length) {}
  bool AtEnd() const { return p_ == end_; }
  framework::DecodedChar Peek() const { return decoder_->Decode(p_, end_); }
  void Advance(const framework::DecodedChar& c) { p_ += c.bytes; }

 private:
  const framework::AnsiDecoder* decoder_;
  const unsigned char* p_;
  const unsigned char* end_;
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
    if (MapForClass(c.unit, classes[0]) == query[0] && RestMatches(text, c, query, classes, count)) {
      return offset;
    }
    offset += c.bytes;
    text.Advance(c);
  }
  return -1;
}

}  // namespace devedu::text

#endif  // DEVEDU_TEXT_INITIAL_MATCH_H_
