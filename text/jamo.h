// The Hangul Compatibility Jamo tables in Unicode syllable order and the
// arithmetic of the Hangul Syllables block (U+AC00-U+D7A3).
#ifndef DEVEDU_TEXT_JAMO_H_
#define DEVEDU_TEXT_JAMO_H_

#include <array>

namespace devedu::text {

inline constexpr std::array<char16_t, 19> kInitials = {
    u'\u3131', u'\u3132', u'\u3134', u'\u3137', u'\u3138', u'\u3139', u'\u3141',
    u'\u3142', u'\u3143', u'\u3145', u'\u3146', u'\u3147', u'\u3148', u'\u3149',
    u'\u314A', u'\u314B', u'\u314C', u'\u314D', u'\u314E'};

inline constexpr std::array<char16_t, 21> kMedials = {
    u'\u314F', u'\u3150', u'\u3151', u'\u3152', u'\u3153', u'\u3154', u'\u3155',
    u'\u3156', u'\u3157', u'\u3158', u'\u3159', u'\u315A', u'\u315B', u'\u315C',
    u'\u315D', u'\u315E', u'\u315F', u'\u3160', u'\u3161', u'\u3162', u'\u3163'};

// Index 0, the space, stands for "no final consonant".
inline constexpr std::array<char16_t, 28> kFinals = {
    u' ',      u'\u3131', u'\u3132', u'\u3133', u'\u3134', u'\u3135', u'\u3136',
    u'\u3137', u'\u3139', u'\u313A', u'\u313B', u'\u313C', u'\u313D', u'\u313E',
    u'\u313F', u'\u3140', u'\u3141', u'\u3142', u'\u3144', u'\u3145', u'\u3146',
    u'\u3147', u'\u3148', u'\u314A', u'\u314B', u'\u314C', u'\u314D', u'\u314E'};

inline constexpr char16_t kFirstSyllable = u'\uAC00';
inline constexpr char16_t kLastSyllable = u'\uD7A3';
inline constexpr int kSyllablesPerInitial = 21 * 28;

constexpr bool IsSyllable(char16_t c) { return c >= kFirstSyllable && c <= kLastSyllable; }
constexpr bool IsMedial(char16_t c) { return c >= kMedials.front() && c <= kMedials.back(); }

// Index of `c` in `table`, or -1.
template <size_t N>
constexpr int IndexIn(const std::array<char16_t, N>& table, char16_t c) {
  for (size_t i = 0; i < N; ++i) {
    if (table[i] == c) return static_cast<int>(i);
  }
  return -1;
}

// The jamo of syllable `c`, which must satisfy IsSyllable.
constexpr char16_t InitialOf(char16_t c) {
  return kInitials[static_cast<size_t>((c - kFirstSyllable) / kSyllablesPerInitial)];
}
constexpr char16_t MedialOf(char16_t c) {
  return kMedials[static_cast<size_t>((c - kFirstSyllable) % kSyllablesPerInitial / 28)];
}
constexpr char16_t FinalOf(char16_t c) {
  return kFinals[static_cast<size_t>((c - kFirstSyllable) % 28)];
}

}  // namespace devedu::text

#endif  // DEVEDU_TEXT_JAMO_H_
