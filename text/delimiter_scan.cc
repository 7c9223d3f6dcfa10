/*
 * Lists the delimiter maskers this processor can run, the portable table loop always first and the
 * vector scanner after it when one is offered. The fastest is taken from the end of that list.
 */
#include "text/delimiter_scan.h"

namespace devedu::text {
namespace {

DelimiterMasks PortableMasks(const unsigned char* p, const std::array<bool, 256>& table,
                             const ByteSetRows&) {
  DelimiterMasks masks{0, 0};
  for (std::size_t i = 0; i < kDelimiterWindow; ++i) {
    // Only the byte table is used; the rows exist for the vector scanners.
    masks.delimiters |= std::uint64_t{table[p[i]]} << i;
    masks.high |= std::uint64_t{p[i] >= 0x80} << i;
  }
  return masks;
}

}  // namespace

std::vector<DelimiterScanner> DelimiterScanners() {
  std::vector<DelimiterScanner> scanners{{"portable", PortableMasks}};
  if (const DelimiterScanner* vector = VectorDelimiterScanner()) scanners.push_back(*vector);
  return scanners;
}

DelimiterMasker FastestDelimiterMasker() {
  // back() is the vector scanner when one is present, otherwise the portable one. The static
  // member makes that choice only once.
  static const DelimiterMasker fastest = DelimiterScanners().back().masks;
  return fastest;
}

}  // namespace devedu::text
