// The name-matching rule of configuration documents: names compare equal
// when they have the same length and the same bytes, after folding A-Z to
// a-z when the document is case-insensitive. Other bytes, those of
// double-byte characters included, never change.
//
// Names are compared and hashed eight bytes at a time, folding the letters
// of a whole word at once, without copying either name.
#ifndef DEVEDU_CONFIG_NAME_FOLDING_H_
#define DEVEDU_CONFIG_NAME_FOLDING_H_

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "framework/base/ascii.h"

namespace devedu::config {

// Bytes `offset` onwards of `name`, at most eight, as one word; missing
// bytes are zero.
inline uint64_t LoadWord(std::string_view name, size_t offset) {
  uint64_t word = 0;
  const size_t left = name.size() - offset;
  if (left >= 8) {
    std::memcpy(&word, name.data() + offset, 8);
  } else {
    for (size_t i = 0; i < left; ++i) {
      word |= uint64_t{static_cast<unsigned char>(name[offset + i])} << (8 * i);
    }
  }
  return word;
}

// Adds 0x20 to every byte of the word that is 'A'..'Z'. The sums below
// stay within each byte, so no byte affects its neighbour.
inline uint64_t FoldWord(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  const uint64_t low7 = word & (0x7F * kOnes);
  const uint64_t at_least_a = low7 + (0x80 - 'A') * kOnes;   // bit 7: byte >= 'A'
  const uint64_t above_z = low7 + (0x80 - 'Z' - 1) * kOnes;  // bit 7: byte > 'Z'
  const uint64_t upper = at_least_a & ~above_z & ~word & (0x80 * kOnes);
  return word | (upper >> 2);
}

inline bool NamesMatch(std::string_view a, std::string_view b, bool fold) {
  if (a.size() != b.size()) return false;
  if (!fold) return a == b;
  for (size_t offset = 0; offset < a.size(); offset += 8) {
    if (FoldWord(LoadWord(a, offset)) != FoldWord(LoadWord(b, offset))) return false;
  }
  return true;
}

// A hash that agrees with NamesMatch: names that match hash alike.
inline uint64_t HashName(std::string_view name, bool fold) {
  uint64_t hash = 0x243F6A8885A308D3ull ^ name.size();
  for (size_t offset = 0; offset < name.size(); offset += 8) {
    uint64_t word = LoadWord(name, offset);
    hash = (hash ^ (fold ? FoldWord(word) : word)) * 0x9E3779B97F4A7C15ull;
    hash ^= hash >> 29;
  }
  return hash;
}

// The folded copy of a name.
inline std::string FoldName(std::string name, bool fold) {
  if (fold) {
    for (char& ch : name) ch = framework::ToLowerAscii(ch);
  }
  return name;
}

}  // namespace devedu::config

#endif  // DEVEDU_CONFIG_NAME_FOLDING_H_
