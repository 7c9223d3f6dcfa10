// CHangulUtil: query classification and searching.
#include <cstring>
#include <string>
#include <vector>

#include "devedu/hangul.h"
#include "devedu/text_conversions.h"
#include "text/initial_match.h"
#include "text/query_classifier.h"

namespace {

using devedu::text::AnsiReader;

// The 8-bit text up to its first NUL, as the platform's conversions read it.
AnsiReader ReaderOf(const CString& text) {
  return AnsiReader(text.GetString(), strnlen(text.GetString(), static_cast<size_t>(text.GetLength())));
}

void DecodeInto(const CString& text, std::u16string& units) {
  units.clear();
  for (AnsiReader reader = ReaderOf(text); !reader.AtEnd();) {
    devedu::framework::DecodedChar c = reader.Peek();
    units.push_back(c.unit);
    reader.Advance(c);
  }
}

CHangulUtil::StringGuBun ClassifyInto(std::u16string_view query, CArray<CHangulUtil::CharGubun>& classes,
                                      int& nBytes) {
  classes.SetSize(static_cast<int>(query.size()));
  return devedu::text::ClassifyQuery(query, classes.GetData(), nBytes);
}

// The initial-consonant search of 8-bit `text` for the units of `query`, of
// which the first `count` have a class (count is clamped to the query).
int FindJamo(const CString& text, std::u16string_view query, const CHangulUtil::CharGubun* classes,
             size_t count) {
  if (count > query.size()) count = query.size();
  return devedu::text::FindByClasses(ReaderOf(text), query.data(), classes, count);
}

// Per-thread scratch space, so that a search as the user types allocates
// nothing per call.
struct Scratch {
  std::u16string units;
  std::vector<CHangulUtil::CharGubun> classes;
};

Scratch& ThreadScratch() {
  thread_local Scratch scratch;
  return scratch;
}

}  // namespace

CHangulUtil::StringGuBun CHangulUtil::GetCharGubun(const CString& query, CArray<CharGubun>& classes,
                                                   int& nBytes) {
  std::u16string units;
  DecodeInto(query, units);
  return GetCharGubunw(units.c_str(), classes, nBytes);
}

CHangulUtil::StringGuBun CHangulUtil::GetCharGubunw(const char16_t* query, CArray<CharGubun>& classes,
                                                    int& nBytes) {
  return ClassifyInto(query != nullptr ? std::u16string_view(query) : std::u16string_view(), classes,
                      nBytes);
}

int CHangulUtil::Find(const CString& text, const CString& query) {
  Scratch& scratch = ThreadScratch();
  DecodeInto(query, scratch.units);
  scratch.classes.resize(scratch.units.size());
  int nBytes = 0;
  StringGuBun kind = devedu::text::ClassifyQuery(scratch.units, scratch.classes.data(), nBytes);
  if (kind == eJamo) return FindJamo(text, scratch.units, scratch.classes.data(), scratch.classes.size());
  return FindNoCase(text, query.GetString(), 0);
}

int CHangulUtil::Search(const CString& text, const CString& query, StringGuBun kind,
                        CArray<CharGubun>& classes) {
  if (classes.IsEmpty()) return -1;
  if (kind == eJamo) {
    std::u16string units;
    DecodeInto(query, units);
    return FindJamo(text, units, classes.GetData(), static_cast<size_t>(classes.GetSize()));
  }
  return FindNoCase(text, query.GetString(), 0);
}

int CHangulUtil::Findw(const char16_t* text, const char16_t* query, CArray<CharGubun>& classes) {
  if (text == nullptr || query == nullptr) return -1;
  size_t count = std::char_traits<char16_t>::length(query);
  if (count > static_cast<size_t>(classes.GetSize())) count = static_cast<size_t>(classes.GetSize());
  return devedu::text::FindByClasses(devedu::text::Utf16Reader(text), query, classes.GetData(), count);
}
