// CRC-32 by carry-less multiplication (PCLMULQDQ): the data is folded 64
// bytes at a time into four 128-bit remainders, which are folded into one,
// reduced to 64 bits and then to the 32-bit CRC by Barrett reduction. All
// constants are powers of x modulo the polynomial 0x104C11DB7 in the
// bit-reflected domain this CRC uses; the running value enters untouched
// (no inversion), exactly as the table rule takes it.
#include "securefile/checksum.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace devedu::securefile {
namespace {

constexpr size_t kFoldBlock = 64;

// x^(4*128+32) and x^(4*128-32) mod P: fold four lanes over 512 bits.
alignas(16) constexpr std::uint64_t kFold512[2] = {0x0154442bd4, 0x01c6e41596};
// x^(128+32) and x^(128-32) mod P: fold one lane over 128 bits.
alignas(16) constexpr std::uint64_t kFold128[2] = {0x01751997d0, 0x00ccaa009e};
// x^64 mod P: the 64-to-32-bit step.
alignas(16) constexpr std::uint64_t kFold64[2] = {0x0163cd6124, 0};
// The polynomial and its Barrett constant floor(x^64 / P), reflected.
alignas(16) constexpr std::uint64_t kBarrett[2] = {0x01db710641, 0x01f7011641};

__attribute__((target("pclmul,sse4.1"))) inline __m128i Load(const std::uint8_t* data) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data));
}

__attribute__((target("pclmul,sse4.1"))) inline __m128i Constants(const std::uint64_t* pair) {
  return _mm_load_si128(reinterpret_cast<const __m128i*>(pair));
}

// lane * (x^a, x^b) folded forward and added to `next`.
__attribute__((target("pclmul,sse4.1"))) inline __m128i Fold(__m128i lane, __m128i constants,
                                                             __m128i next) {
  __m128i low = _mm_clmulepi64_si128(lane, constants, 0x00);
  __m128i high = _mm_clmulepi64_si128(lane, constants, 0x11);
  return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

__attribute__((target("pclmul,sse4.1"))) std::uint32_t FoldBlocks(std::uint32_t crc,
                                                                  const std::uint8_t* data,
                                                                  size_t length) {
  __m128i lane0 = _mm_xor_si128(Load(data), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i lane1 = Load(data + 16);
  __m128i lane2 = Load(data + 32);
  __m128i lane3 = Load(data + 48);
  data += kFoldBlock;
  length -= kFoldBlock;

  const __m128i fold512 = Constants(kFold512);
  for (; length >= kFoldBlock; data += kFoldBlock, length -= kFoldBlock) {
    lane0 = Fold(lane0, fold512, Load(data));
    lane1 = Fold(lane1, fold512, Load(data + 16));
    lane2 = Fold(lane2, fold512, Load(data + 32));
    lane3 = Fold(lane3, fold512, Load(data + 48));
  }

  const __m128i fold128 = Constants(kFold128);
  __m128i folded = Fold(lane0, fold128, lane1);
  folded = Fold(folded, fold128, lane2);
  folded = Fold(folded, fold128, lane3);
  for (; length >= 16; data += 16, length -= 16) folded = Fold(folded, fold128, Load(data));

  // 128 to 64 bits.
  const __m128i mask32 = _mm_setr_epi32(~0, 0, ~0, 0);
  __m128i product = _mm_clmulepi64_si128(folded, fold128, 0x10);
  folded = _mm_xor_si128(_mm_srli_si128(folded, 8), product);
  __m128i upper = _mm_srli_si128(folded, 4);
  folded = _mm_clmulepi64_si128(_mm_and_si128(folded, mask32), Constants(kFold64), 0x00);
  folded = _mm_xor_si128(folded, upper);

  // Barrett reduction to 32 bits.
  const __m128i barrett = Constants(kBarrett);
  __m128i quotient = _mm_clmulepi64_si128(_mm_and_si128(folded, mask32), barrett, 0x10);
  __m128i multiple = _mm_clmulepi64_si128(_mm_and_si128(quotient, mask32), barrett, 0x00);
  folded = _mm_xor_si128(folded, multiple);
  return static_cast<std::uint32_t>(_mm_extract_epi32(folded, 1));
}

}  // namespace

std::uint32_t Crc32Clmul(std::uint32_t crc, const std::uint8_t* data, size_t length) {
  if (length >= kFoldBlock) {
    size_t folded = length & ~size_t{15};
    crc = FoldBlocks(crc, data, folded);
    data += folded;
    length -= folded;
  }
  return Crc32Portable(crc, data, length);
}

std::vector<ChecksumEngine> Crc32VectorEngines() {
  if (!__builtin_cpu_supports("pclmul") || !__builtin_cpu_supports("sse4.1")) return {};
  std::vector<ChecksumEngine> engines{{"pclmul", Crc32Clmul}};
  if (const ChecksumEngine* wide = Crc32WideEngine()) engines.push_back(*wide);
  return engines;
}

}  // namespace devedu::securefile

#else

namespace devedu::securefile {
std::vector<ChecksumEngine> Crc32VectorEngines() { return {}; }
}  // namespace devedu::securefile

#endif
