// Marking the delimiters of the tokenizer's streaming text 64 bytes at a
// time: a portable loop and a vector scan chosen at run time, which must
// give the same masks.
#ifndef DEVEDU_TEXT_DELIMITER_SCAN_H_
#define DEVEDU_TEXT_DELIMITER_SCAN_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "text/byte_set.h"

namespace devedu::text {

// Bytes read at once; the text must have this many readable bytes from any
// position before its end.
inline constexpr std::size_t kDelimiterWindow = 64;

// Bit i of `delimiters` is set when byte i is in the set, bit i of `high`
// when byte i is 0x80 or above (where character boundaries depend on the
// code page).
struct DelimiterMasks {
  std::uint64_t delimiters;
  std::uint64_t high;
};

// The masks of the 64 bytes from `p`, for the set given both as a byte
// table and as rows.
using DelimiterMasker = DelimiterMasks (*)(const unsigned char* p,
                                           const std::array<bool, 256>& table,
                                           const ByteSetRows& rows);

struct DelimiterScanner {
  const char* name;
  DelimiterMasker masks;
};

// Every scanner this processor can run, the portable one first.
std::vector<DelimiterScanner> DelimiterScanners();

// The fastest of them, chosen once.
DelimiterMasker FastestDelimiterMasker();

// The vector scanner, when this processor runs it.
const DelimiterScanner* VectorDelimiterScanner();

}  // namespace devedu::text

#endif  // DEVEDU_TEXT_DELIMITER_SCAN_H_
