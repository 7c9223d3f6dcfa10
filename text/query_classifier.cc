#include "text/query_classifier.h"

#include <algorithm>

#include "framework/base/ansi_decoder.h"
#include "text/jamo.h"

namespace devedu::text {
namespace {

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

StringGuBun AtLeast(StringGuBun result, StringGuBun floor) { return std::max(result, floor); }

// Every class from index `first` to `last` (inclusive) is `wanted`; an empty
// range holds.
bool AllAre(const CharGubun* classes, size_t first, size_t last, CharGubun wanted) {
  for (size_t i = first; i <= last; ++i) {
    if (classes[i] != wanted) return false;
  }
  return true;
}

// The code rules for a non-digit ASCII unit at index `index`; `next` is the
// unit after it (0 at the end). They assign, so they can lower the result:
// "123A" is a derivatives code even though "A" alone made it ASCII text.
StringGuBun ApplyAsciiRules(StringGuBun result, const CharGubun* classes, size_t index,
                            char16_t unit, char16_t next) {
  size_t count = index + 1;
  if (count == 1) return CHangulUtil::eCodeLike;
  if (result < CHangulUtil::eAsciiText) result = CHangulUtil::eAsciiText;
  // 'K' then 'R' with only digits from the third entry to this one: this
  // holds only for a 'K' in second place, whose range is empty.
  if (unit == u'K' && next == u'R' &&
      (count < 3 || AllAre(classes, 2, index, CHangulUtil::eDigit))) {
    result = CHangulUtil::eCodeLike;
  }
  // Three digits and a letter, as in a derivatives code.
  if (count > 3 && count < 8 && classes[3] == CHangulUtil::eAscii &&
      AllAre(classes, 0, 2, CHangulUtil::eDigit) &&
      (count < 5 || AllAre(classes, 4, index, CHangulUtil::eDigit))) {
    result = CHangulUtil::eCodeLike;
  }
  return result;
}

}  // namespace

int UnitBytes(char16_t unit) {
  if (unit < 0x80) return 1;
  if (unit < 0x100) return framework::AnsiDecoder::Current().EncodedBytes(unit);
  return 2;
}

CharGubun ClassOf(char16_t unit) {
  if (unit < 256) return IsDigit(unit) ? CHangulUtil::eDigit : CHangulUtil::eAscii;
  if (unit >= kFirstSyllable) {
    // Units past the syllable block fall here too; the final index stays
    // inside the table for every unit.
    return kFinals[static_cast<size_t>((unit - kFirstSyllable) % 28)] == u' '
               ? CHangulUtil::eSyllable
               : CHangulUtil::eSyllableWithFinal;
  }
  if (IndexIn(kInitials, unit) >= 0) return CHangulUtil::eInitialJamo;
  if (IsMedial(unit)) return CHangulUtil::eVowelJamo;
  return CHangulUtil::eOtherWide;
}

StringGuBun ClassifyQuery(std::u16string_view query, CharGubun* classes, int& nBytes) {
  StringGuBun result = CHangulUtil::eNone;
  for (size_t i = 0; i < query.size(); ++i) {
    char16_t unit = query[i];
    CharGubun kind = ClassOf(unit);
    classes[i] = kind;
    nBytes += UnitBytes(unit);
    switch (kind) {
      case CHangulUtil::eDigit:
        result = AtLeast(result, CHangulUtil::eDigits);
        break;
      case CHangulUtil::eAscii:
        result = ApplyAsciiRules(result, classes, i, unit, i + 1 < query.size() ? query[i + 1] : 0);
        break;
      case CHangulUtil::eSyllable:
      case CHangulUtil::eSyllableWithFinal:
        result = AtLeast(result, CHangulUtil::eHangul);
        break;
      case CHangulUtil::eInitialJamo:
      case CHangulUtil::eVowelJamo:
        result = AtLeast(result, CHangulUtil::eJamo);
        break;
      case CHangulUtil::eOtherWide:
        result = AtLeast(result, CHangulUtil::eOtherText);
        break;
    }
  }
  return result;
}

}  // namespace devedu::text
