// Membership of 32 bytes at once in a set given as ByteSetRows, for the
// AVX2 scans of this directory. Include only from code built for x86.
#ifndef DEVEDU_TEXT_BYTE_SET_AVX2_H_
#define DEVEDU_TEXT_BYTE_SET_AVX2_H_

#include <immintrin.h>

#include <cstdint>

#include "text/byte_set.h"

#define DEVEDU_TEXT_AVX2 __attribute__((target("avx2")))

namespace devedu::text {

// A set loaded into registers: both rows in each 128-bit lane.
struct Avx2ByteSet {
  __m256i low;
  __m256i high;
};

DEVEDU_TEXT_AVX2 inline Avx2ByteSet LoadByteSet(const ByteSetRows& rows) {
  __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows.data()));
  __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows.data() + 16));
  return {_mm256_broadcastsi128_si256(low), _mm256_broadcastsi128_si256(high)};
}

// What every set test of the same 32 bytes shares: their low nibbles and the
// bit each high nibble stands for in a row.
struct Avx2Nibbles {
  __m256i bytes;
  __m256i low;
  __m256i high_bit;
  __m256i low_of_high;  // the low nibble of bytes from 0x80 up, 0x80 for the rest
};

DEVEDU_TEXT_AVX2 inline Avx2Nibbles NibblesOf(__m256i bytes) {
  const __m256i bits = _mm256_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128,
                                        1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  __m256i high = _mm256_and_si256(_mm256_srli_epi16(bytes, 4), _mm256_set1_epi8(0x07));
  __m256i low = _mm256_and_si256(bytes, nibble);
  __m256i below_high = _mm256_andnot_si256(bytes, _mm256_set1_epi8(static_cast<char>(0x80)));
  return {bytes, low, _mm256_shuffle_epi8(bits, high), _mm256_or_si256(low, below_high)};
}

// Bit i set when byte i is in the set.
DEVEDU_TEXT_AVX2 inline std::uint32_t MembersOf(const Avx2Nibbles& n, const Avx2ByteSet& set) {
  __m256i row = _mm256_blendv_epi8(_mm256_shuffle_epi8(set.low, n.low),
                                   _mm256_shuffle_epi8(set.high, n.low), n.bytes);
  __m256i present = _mm256_cmpeq_epi8(_mm256_and_si256(row, n.high_bit), n.high_bit);
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(present));
}

// MembersOf for a set without bytes below 0x80: one look-up fewer (a table
// look-up by an index from 0x80 up gives 0).
DEVEDU_TEXT_AVX2 inline std::uint32_t HighMembersOf(const Avx2Nibbles& n, const Avx2ByteSet& set) {
  __m256i row = _mm256_shuffle_epi8(set.high, n.low_of_high);
  __m256i present = _mm256_cmpeq_epi8(_mm256_and_si256(row, n.high_bit), n.high_bit);
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(present));
}

}  // namespace devedu::text

#endif  // DEVEDU_TEXT_BYTE_SET_AVX2_H_
