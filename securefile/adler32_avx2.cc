// Adler-32 with AVX2, 32 bytes a step. For a block x[0..31] entered with sums
// (A, B): A gains the sum of the bytes and B gains 32*A plus the sum of
// (32 - i) * x[i]. The vector sums run over as many blocks as fit into one
// 5552-byte chunk and are reduced once, as the byte rule reduces.
#include "securefile/checksum.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace devedu::securefile {
namespace {

constexpr size_t kBlock = 32;
constexpr size_t kBlocksPerChunk = kAdlerChunk / kBlock;

__attribute__((target("avx2"))) std::uint64_t SumLanes(__m256i lanes) {
  __m128i sum = _mm_add_epi32(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1));
  sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0x4E));
  sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, 0xB1));
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(sum));
}

__attribute__((target("avx2"))) std::uint32_t Adler32Avx2(std::uint32_t adler,
                                                          const std::uint8_t* data, size_t length) {
  std::uint64_t a = adler & 0xFFFF;
  std::uint64_t b = adler >> 16;
  const __m256i zero = _mm256_setzero_si256();
  const __m256i ones = _mm256_set1_epi16(1);
  const __m256i weights =
      _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14,
                       13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
  while (length >= kBlock) {
    size_t blocks = length / kBlock < kBlocksPerChunk ? length / kBlock : kBlocksPerChunk;
    __m256i byte_sums = zero;     // A gained so far, per lane
    __m256i earlier_sums = zero;  // A at the start of each block, summed
    __m256i weighted = zero;
    for (size_t i = 0; i < blocks; ++i, data += kBlock) {
      __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
      earlier_sums = _mm256_add_epi32(earlier_sums, byte_sums);
      byte_sums = _mm256_add_epi32(byte_sums, _mm256_sad_epu8(bytes, zero));
      weighted =
          _mm256_add_epi32(weighted, _mm256_madd_epi16(_mm256_maddubs_epi16(bytes, weights), ones));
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

std::vector<ChecksumEngine> Adler32VectorEngines() {
  if (!__builtin_cpu_supports("avx2")) return {};
  std::vector<ChecksumEngine> engines{{"avx2", Adler32Avx2}};
  if (const ChecksumEngine* wide = Adler32WideEngine()) engines.push_back(*wide);
  return engines;
}

}  // namespace devedu::securefile

#else

namespace devedu::securefile {
std::vector<ChecksumEngine> Adler32VectorEngines() { return {}; }
}  // namespace devedu::securefile

#endif
