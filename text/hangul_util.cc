// CHangulUtil: query classification and searching.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "devedu/hangul.h"
#include "devedu/host.h"
#include "devedu/text_conversions.h"
#include "text/initial_match.h"
#include "text/query_classifier.h"

namespace {

using devedu::framework::AnsiDecoder;
using devedu::text::AnsiReader;
using devedu::text::PreparedQuery;
using CharGubun = CHangulUtil::CharGubun;

const unsigned char* BytesOf(const CString& text) {
  return reinterpret_cast<const unsigned char*>(text.GetString());
}

// The units of 8-bit `text` up to its first NUL.
void DecodeInto(const AnsiDecoder& decoder, const CString& text, std::u16string& units) {
  units.clear();
  for (AnsiReader reader(decoder, BytesOf(text)); !reader.AtEnd();) {
    devedu::framework::DecodedChar c = reader.Peek();
    units.push_back(c.unit);
    reader.Advance(c);
  }
}

// Byte-wise equality, inlined: queries are a few bytes long. From 4 to 16
// bytes, two overlapping words at each end stand for the whole.
template <typename Word>
bool SameEnds(const char* a, const char* b, size_t size) {
  Word x[2];
  Word y[2];
  std::memcpy(&x[0], a, sizeof(Word));
  std::memcpy(&y[0], b, sizeof(Word));
  std::memcpy(&x[1], a + size - sizeof(Word), sizeof(Word));
  std::memcpy(&y[1], b + size - sizeof(Word), sizeof(Word));
  return ((x[0] ^ y[0]) | (x[1] ^ y[1])) == 0;
}

bool SameBytes(const std::string& kept, const CString& query) {
  size_t size = kept.size();
  if (size != static_cast<size_t>(query.GetLength())) return false;
  const char* given = query.GetString();
  if (size > 16) return std::memcmp(kept.data(), given, size) == 0;
  if (size >= 8) return SameEnds<std::uint64_t>(kept.data(), given, size);
  if (size >= 4) return SameEnds<std::uint32_t>(kept.data(), given, size);
  for (size_t i = 0; i < size; ++i) {
    if (kept[i] != given[i]) return false;
  }
  return true;
}

// A query with its classes (the caller's, or Find's own), prepared for
// scanning. Search-as-you-type runs one query over thousands of names, so
// each thread keeps the last one it prepared, keyed on everything the
// preparation depends on.
struct QueryCache {
  bool valid = false;
  std::string bytes;
  std::vector<CharGubun> given_classes;  // empty when Find classified the query itself
  CHangulUtil::StringGuBun kind = CHangulUtil::eNone;
  PreparedQuery prepared;

  bool Holds(const CString& query, const CharGubun* classes, size_t count) const {
    return valid && prepared.decoder->code_page() == devedu::GetAnsiCodePage() &&
           SameBytes(bytes, query) && given_classes.size() == count &&
           std::equal(classes, classes + count, given_classes.begin());
  }

  // Keeps `query`; classifies it when `classes` is null, else takes the
  // first `count` of them (as many as the query has units).
  void Prepare(const CString& query, const CharGubun* classes, size_t count) {
    const AnsiDecoder& decoder = AnsiDecoder::Current();
    valid = true;
    bytes = query.view();
    given_classes.assign(classes, classes + (classes != nullptr ? count : 0));
    std::u16string units;
    DecodeInto(decoder, query, units);
    std::vector<CharGubun> own_classes;
    if (classes == nullptr) {
      own_classes.resize(units.size());
      int nBytes = 0;
      kind = devedu::text::ClassifyQuery(units, own_classes.data(), nBytes);
      classes = own_classes.data();
      count = own_classes.size();
    }
    prepared =
        devedu::text::PrepareQuery(decoder, units.data(), classes, std::min(count, units.size()));
  }
};

QueryCache& OwnedCache() {
  thread_local QueryCache cache;
  return cache;
}

// The thread's cache through a plain pointer: reaching a thread-local object
// with a destructor checks its set-up on every call, a pointer does not.
QueryCache& ThreadCache() {
  thread_local QueryCache* cache = nullptr;
  if (cache == nullptr) cache = &OwnedCache();
  return *cache;
}

}  // namespace

CHangulUtil::StringGuBun CHangulUtil::GetCharGubun(const CString& query, CArray<CharGubun>& classes,
                                                   int& nBytes) {
  std::u16string units;
  DecodeInto(AnsiDecoder::Current(), query, units);
  return GetCharGubunw(units.c_str(), classes, nBytes);
}

CHangulUtil::StringGuBun CHangulUtil::GetCharGubunw(const char16_t* query,
                                                    CArray<CharGubun>& classes, int& nBytes) {
  std::u16string_view units = query != nullptr ? std::u16string_view(query) : std::u16string_view();
  classes.SetSize(static_cast<int>(units.size()));
  return devedu::text::ClassifyQuery(units, classes.GetData(), nBytes);
}

int CHangulUtil::Find(const CString& text, const CString& query) {
  QueryCache& cache = ThreadCache();
  if (!cache.Holds(query, nullptr, 0)) cache.Prepare(query, nullptr, 0);
  if (cache.kind == eJamo) return devedu::text::FindPrepared(cache.prepared, BytesOf(text));
  return FindNoCase(text, query.GetString(), 0);
}

int CHangulUtil::Search(const CString& text, const CString& query, StringGuBun kind,
                        CArray<CharGubun>& classes) {
  if (classes.IsEmpty()) return -1;
  if (kind != eJamo) return FindNoCase(text, query.GetString(), 0);
  QueryCache& cache = ThreadCache();
  size_t count = static_cast<size_t>(classes.GetSize());
  if (!cache.Holds(query, classes.GetData(), count)) cache.Prepare(query, classes.GetData(), count);
  return devedu::text::FindPrepared(cache.prepared, BytesOf(text));
}

int CHangulUtil::Findw(const char16_t* text, const char16_t* query, CArray<CharGubun>& classes) {
  if (text == nullptr || query == nullptr) return -1;
  size_t count =
      std::min(std::char_traits<char16_t>::length(query), static_cast<size_t>(classes.GetSize()));
  return devedu::text::FindByClasses(devedu::text::Utf16Reader(text), query, classes.GetData(),
                                     count);
}
