// Classification of a search query, character by character, into the kinds
// CHangulUtil searches by.
#ifndef DEVEDU_TEXT_QUERY_CLASSIFIER_H_
#define DEVEDU_TEXT_QUERY_CLASSIFIER_H_

#include <string_view>

#include "devedu/hangul.h"

namespace devedu::text {

using CharGubun = CHangulUtil::CharGubun;
using StringGuBun = CHangulUtil::StringGuBun;

// Bytes `unit` takes in the 8-bit text: 1 for ASCII, 2 for a unit from 256
// up, and for U+0080-U+00FF what the ANSI code page gives (2 in code page
// 949 for those it stores, 1 for those it writes as '?').
int UnitBytes(char16_t unit);

// The class of one query unit.
CharGubun ClassOf(char16_t unit);

// Writes the class of each unit of `query` to `classes` (query.size()
// entries), adds the query's length in bytes to `nBytes` and returns its
// kind.
StringGuBun ClassifyQuery(std::u16string_view query, CharGubun* classes, int& nBytes);

}  // namespace devedu::text

#endif  // DEVEDU_TEXT_QUERY_CLASSIFIER_H_
