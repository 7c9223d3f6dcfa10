// CHangulUtil: splitting syllables into jamo and joining jamo into syllables.
#include "devedu/hangul.h"
#include "text/jamo.h"

namespace {

using devedu::text::IsSyllable;

// BreakHan writes a piece of one unit or three only while two more units
// stay free after it (one of them for the terminator).
bool Fits(unsigned written, unsigned piece, unsigned size) { return written + piece + 2 < size; }

bool IsInitial(char16_t c) { return devedu::text::IndexIn(devedu::text::kInitials, c) >= 0; }

// A final consonant proper (not the space that stands for none).
bool IsFinalConsonant(char16_t c) { return devedu::text::IndexIn(devedu::text::kFinals, c) > 0; }

}  // namespace

int CHangulUtil::BreakHan(const char16_t* src, char16_t* dst, unsigned int size) {
  if (dst == nullptr || size == 0) return 0;
  unsigned written = 0;
  for (const char16_t* p = src; p != nullptr && *p != 0; ++p) {
    char16_t c = *p;
    if (!IsSyllable(c)) {
      // ASCII and wide units that are not syllables (typed jamo among them)
      // are copied as they are.
      if (!Fits(written, 1, size)) break;
      dst[written++] = c;
      continue;
    }
    if (!Fits(written, 3, size)) break;
    dst[written++] = devedu::text::InitialOf(c);
    dst[written++] = devedu::text::MedialOf(c);
    dst[written++] = devedu::text::FinalOf(c);
  }
  dst[written] = 0;
  return static_cast<int>(written);
}

void CHangulUtil::MergeHan(const char16_t* src, char16_t* dst) {
  if (dst == nullptr) return;
  size_t out = 0;
  size_t i = 0;
  while (src != nullptr && src[i] != 0) {
    char16_t c = src[i];
    // Only an initial consonant followed by a vowel starts a syllable; the
    // vowel check also stops the look-ahead at a terminator.
    if (c < 256 || !IsInitial(c) || !devedu::text::IsMedial(src[i + 1])) {
      dst[out++] = c;
      ++i;
      continue;
    }
    char16_t third = src[i + 2];  // readable: src[i + 1] was a vowel
    // Only a final consonant proper (all from U+3131 up) closes the
    // syllable, so src[i + 3] is read only when `third` is no terminator.
    if (IsFinalConsonant(third) && !devedu::text::IsMedial(src[i + 3])) {
      dst[out++] = ToHan(c, src[i + 1], third);
      i += 3;
    } else {
      dst[out++] = ToHan(c, src[i + 1], u' ');
      i += 2;
    }
  }
  dst[out] = 0;
}

int CHangulUtil::GetIndex(int kind, char16_t c) {
  switch (kind) {
    case 1:
      return devedu::text::IndexIn(devedu::text::kInitials, c);
    case 2:
      return devedu::text::IndexIn(devedu::text::kMedials, c);
    case 3:
      return devedu::text::IndexIn(devedu::text::kFinals, c);
    default:
      return -1;  // below 1 or a kind without a table
  }
}

char16_t CHangulUtil::ToHan(char16_t initial, char16_t medial, char16_t final_consonant) {
  int code = devedu::text::kFirstSyllable + (GetIndex(1, initial) * 21 + GetIndex(2, medial)) * 28 +
             GetIndex(3, final_consonant);
  return static_cast<char16_t>(code & 0xFFFF);
}
