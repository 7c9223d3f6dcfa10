// A set of byte values in the form a vector scan tests membership in with
// two table look-ups by the byte's low nibble, one for bytes below 0x80 and
// one for the rest.
#ifndef DEVEDU_TEXT_BYTE_SET_H_
#define DEVEDU_TEXT_BYTE_SET_H_

#include <array>

namespace devedu::text {

// Entry `low` (0-15) holds bit h when the byte h << 4 | low (h 0-7) is in
// the set; entry 16 + low holds bit h - 8 for h 8-15.
using ByteSetRows = std::array<unsigned char, 32>;

inline ByteSetRows RowsOf(const std::array<bool, 256>& members) {
  ByteSetRows rows{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    if (!members[byte]) continue;
    unsigned high = byte >> 4;
    rows[(byte & 15) + (high >= 8 ? 16 : 0)] |= static_cast<unsigned char>(1u << (high & 7));
  }
  return rows;
}

}  // namespace devedu::text

#endif  // DEVEDU_TEXT_BYTE_SET_H_
