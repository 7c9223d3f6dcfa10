// CHangulUtil: search of Korean text the way users type it (ordinary text, a
// code, or bare initial consonants such as the three consonants of a
// three-syllable name), and splitting and joining Hangul syllables.
//
// 16-bit text is UTF-16 in char16_t code units (this platform's wchar_t has
// 32 bits). 8-bit text is in the ANSI code page (949 unless the host sets
// another). Positions are byte offsets in the 8-bit text: 1 byte for each
// ASCII character and 2 for each double-byte character. All members are
// static and the class holds no data, so every call is thread-safe.
#ifndef DEVEDU_HANGUL_H_
#define DEVEDU_HANGUL_H_

#include <cstdint>

#include "devedu/carray.h"
#include "devedu/cstring.h"
#include "devedu/export.h"

class DEVEDU_API CHangulUtil {
 public:
  // The class of one query character (UTF-16 code unit).
  enum CharGubun : std::int32_t {
    eDigit = 0,              // '0'-'9'
    eAscii = 1,              // any other unit below 256
    eSyllable = 2,           // a unit from U+AC00 up with no final consonant
    eSyllableWithFinal = 3,  // a unit from U+AC00 up with a final consonant
    eInitialJamo = 4,        // one of the 19 initial consonants
    eVowelJamo = 5,          // U+314F-U+3163
    eOtherWide = 6,          // compound finals and any other unit from 256 up
  };

  // The kind of a whole query; while classifying, larger values win except
  // where the code rules set eCodeLike.
  enum StringGuBun : std::int32_t {
    eNone = 0,       // empty query
    eDigits = 1,     // digits only
    eCodeLike = 2,   // looks like an item code ("A", "123A4567")
    eAsciiText = 3,  // ordinary ASCII text
    eHangul = 4,     // holds a syllable
    eOtherText = 5,  // holds another wide character
    eJamo = 6,       // holds an initial consonant or a vowel jamo
  };

  CHangulUtil() = default;
  CHangulUtil(const CHangulUtil&) = default;
  CHangulUtil& operator=(const CHangulUtil&) = default;
  virtual ~CHangulUtil() = default;

  // Classifies `query` (converted from the ANSI code page) into `classes`, one
  // entry per UTF-16 unit, adds its length in bytes to `nBytes` and returns
  // its kind.
  static StringGuBun GetCharGubun(const CString& query, CArray<CharGubun>& classes, int& nBytes);

  // Byte offset of the first match of `query` in `text`, or -1. A query
  // holding a jamo matches syllables by their initial consonant (or vowel);
  // any other query is found ignoring the case of ASCII letters.
  static int Find(const CString& text, const CString& query);

  // Find with a classification made beforehand by GetCharGubun; -1 when
  // `classes` is empty.
  static int Search(const CString& text, const CString& query, StringGuBun kind,
                    CArray<CharGubun>& classes);

  // Writes the jamo of each syllable of `src` (initial, medial, and final or a
  // space when there is none) into `dst`, which holds `size` units; other
  // units are copied. Stops where the next piece would leave fewer than three
  // spare units. Terminates `dst` (when size > 0) and returns the units
  // written without the terminator.
  static int BreakHan(const char16_t* src, char16_t* dst, unsigned int size);

  // Joins initial consonant + vowel (+ final) groups of `src` into syllables
  // in `dst`; everything else is copied. `dst` must hold as many units as
  // `src` plus the terminator.
  static void MergeHan(const char16_t* src, char16_t* dst);

 protected:
  static StringGuBun GetCharGubunw(const char16_t* query, CArray<CharGubun>& classes, int& nBytes);

  // Initial-consonant match of `query` in `text` with one class per query
  // unit; returns the byte offset of the match in the 8-bit form of `text`.
  static int Findw(const char16_t* text, const char16_t* query, CArray<CharGubun>& classes);

  // Index of `c` in the initial (kind 1), medial (2) or final (3) table; -1
  // when it is not there or there is no such table.
  static int GetIndex(int kind, char16_t c);

  // The syllable of the three jamo (the final a space for none); a jamo not
  // in its table counts as index -1. Truncated to 16 bits.
  static char16_t ToHan(char16_t initial, char16_t medial, char16_t final_consonant);
};

#endif  // DEVEDU_HANGUL_H_
