// The name-matching rule of configuration documents: names compare equal
// when they have the same length and the same bytes, after folding A-Z to
// a-z when the document is case-insensitive. Other bytes, those of
// double-byte characters included, never change.
#ifndef DEVEDU_CONFIG_NAME_FOLDING_H_
#define DEVEDU_CONFIG_NAME_FOLDING_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace devedu::config {

inline char FoldAsciiLetter(char ch) {
  return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// Compares without copying either name.
inline bool NamesMatch(std::string_view a, std::string_view b, bool fold) {
  if (a.size() != b.size()) return false;
  if (!fold) return a == b;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldAsciiLetter(a[i]) != FoldAsciiLetter(b[i])) return false;
  }
  return true;
}

// A hash that agrees with NamesMatch: names that match hash alike.
inline uint64_t HashName(std::string_view name, bool fold) {
  uint64_t hash = 0xcbf29ce484222325ull;  // FNV-1a
  for (char ch : name) {
    hash ^= static_cast<unsigned char>(fold ? FoldAsciiLetter(ch) : ch);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// The folded copy of a name.
inline std::string FoldName(std::string name, bool fold) {
  if (fold) {
    for (char& ch : name) ch = FoldAsciiLetter(ch);
  }
  return name;
}

}  // namespace devedu::config

#endif  // DEVEDU_CONFIG_NAME_FOLDING_H_
