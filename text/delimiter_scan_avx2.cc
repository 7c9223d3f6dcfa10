// The delimiter masks with AVX2: set membership by two table look-ups per
// 32 bytes, and the sign bits for the high bytes.
#include "text/delimiter_scan.h"

#if defined(__x86_64__) || defined(__i386__)
#include "text/byte_set_avx2.h"

namespace devedu::text {
namespace {

DEVEDU_TEXT_AVX2 std::uint32_t HighOf(__m256i bytes) {
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes));
}

DEVEDU_TEXT_AVX2 DelimiterMasks Avx2Masks(const unsigned char* p, const std::array<bool, 256>&,
                                          const ByteSetRows& rows) {
  const Avx2ByteSet set = LoadByteSet(rows);
  __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
  return {MembersOf(NibblesOf(first), set) | std::uint64_t{MembersOf(NibblesOf(second), set)} << 32,
          HighOf(first) | std::uint64_t{HighOf(second)} << 32};
}

}  // namespace

const DelimiterScanner* VectorDelimiterScanner() {
  static const DelimiterScanner scanner{"avx2", Avx2Masks};
  static const bool usable = __builtin_cpu_supports("avx2");
  return usable ? &scanner : nullptr;
}

}  // namespace devedu::text

#else

namespace devedu::text {
const DelimiterScanner* VectorDelimiterScanner() { return nullptr; }
}  // namespace devedu::text

#endif
