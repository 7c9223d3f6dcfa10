// Adler-32 with AVX-512BW, 64 bytes a step, by the rule of the AVX2 engine:
// for a block x[0..63] entered with sums (A, B), A gains the sum of the
// bytes and B gains 64*A plus the sum of (64 - i) * x[i]. The vector sums
// run over as many blocks as fit into one 5552-byte chunk and are reduced
// once, as the byte rule reduces.
#include "securefile/checksum.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#define DEVEDU_WIDE_ADLER_TARGET __attribute__((target("avx512f,avx512bw")))

namespace devedu::securefile {
namespace {

constexpr size_t kBlock = 64;
constexpr size_t kBlocksPerChunk = kAdlerChunk / kBlock;

// Once a chunk, so a plain sum of the stored lanes is quick enough.
DEVEDU_WIDE_ADLER_TARGET std::uint64_t SumLanes(__m512i lanes) {
  alignas(64) std::uint32_t values[16];
  _mm512_store_si512(values, lanes);
  std::uint32_t sum = 0;
  for (std::uint32_t value : values) sum += value;
  return sum;
}

// The weights 64, 63, ..., 1 of the bytes of a block, first byte first.
DEVEDU_WIDE_ADLER_TARGET __m512i Weights() {
  alignas(64) std::int8_t weights[kBlock];
  for (size_t i = 0; i < kBlock; ++i) weights[i] = static_cast<std::int8_t>(kBlock - i);
  return _mm512_load_si512(weights);
}

DEVEDU_WIDE_ADLER_TARGET std::uint32_t Adler32Avx512(std::uint32_t adler, const std::uint8_t* data,
                                                     size_t length) {
  std::uint64_t a = adler & 0xFFFF;
  std::uint64_t b = adler >> 16;
  const __m512i zero = _mm512_setzero_si512();
  const __m512i ones = _mm512_set1_epi16(1);
  const __m512i weights = Weights();
  while (length >= kBlock) {
    size_t blocks = length / kBlock < kBlocksPerChunk ? length / kBlock : kBlocksPerChunk;
    __m512i byte_sums = zero;     // A gained so far, per lane
    __m512i earlier_sums = zero;  // A at the start of each block, summed
    __m512i weighted = zero;
    for (size_t i = 0; i < blocks; ++i, data += kBlock) {
      __m512i bytes = _mm512_loadu_si512(data);
      earlier_sums = _mm512_add_epi32(earlier_sums, byte_sums);
      byte_sums = _mm512_add_epi32(byte_sums, _mm512_sad_epu8(bytes, zero));
      weighted =
          _mm512_add_epi32(weighted, _mm512_madd_epi16(_mm512_maddubs_epi16(bytes, weights), ones));
    }
    b += blocks * kBlock * a + kBlock * SumLanes(earlier_sums) + SumLanes(weighted);
    a += SumLanes(byte_sums);
    a %= kAdlerBase;
    b %= kAdlerBase;
    length -= blocks * kBlock;
  }
  return Adler32Portable(static_cast<std::uint32_t>((b << 16) | a), data, length);
}

}  // namespace

const ChecksumEngine* Adler32WideEngine() {
  static const ChecksumEngine engine{"avx512bw", Adler32Avx512};
  static const bool usable =
      __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  return usable ? &engine : nullptr;
}

}  // namespace devedu::securefile

#else

namespace devedu::securefile {
const ChecksumEngine* Adler32WideEngine() { return nullptr; }
}  // namespace devedu::securefile

#endif
