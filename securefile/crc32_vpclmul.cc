// CRC-32 by carry-less multiplication on 512-bit vectors (VPCLMULQDQ with
// AVX-512): four 512-bit accumulators, sixteen 128-bit remainders in all,
// fold 256 bytes a step. At the end they are folded into one 128-bit
// remainder R. Folding keeps the data seen so far congruent to R placed at
// its last 16 bytes, so the CRC of those 16 bytes from a zero start is the
// CRC so far; the 128-bit engine carries on from there with the rest.
// Constants are x^(D+32) and x^(D-32) mod 0x104C11DB7 for a fold distance
// of D bits, bit-reflected and shifted left by one, as in the 128-bit engine.
#include "securefile/checksum.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

#define DEVEDU_WIDE_CRC_TARGET \
  __attribute__((target("avx512f,avx512bw,avx512vl,vpclmulqdq,pclmul,sse4.1")))

namespace devedu::securefile {
namespace {

constexpr size_t kWideBlock = 64;
constexpr size_t kStep = 4 * kWideBlock;

// D = 2048: the distance between one step's accumulators and the next's.
constexpr std::uint64_t kFold2048[2] = {0x011542778a, 0x01322d1430};
// D = 512: one 512-bit vector into the next.
constexpr std::uint64_t kFold512[2] = {0x0154442bd4, 0x01c6e41596};
// D = 128: one 128-bit remainder into the next.
constexpr std::uint64_t kFold128[2] = {0x01751997d0, 0x00ccaa009e};

DEVEDU_WIDE_CRC_TARGET inline __m512i Load(const std::uint8_t* data) {
  return _mm512_loadu_si512(data);
}

DEVEDU_WIDE_CRC_TARGET inline __m512i Broadcast(const std::uint64_t* pair) {
  const auto low = static_cast<long long>(pair[0]), high = static_cast<long long>(pair[1]);
  return _mm512_set_epi64(high, low, high, low, high, low, high, low);
}

// Each 128-bit lane of `lanes` folded forward by the constants' distance and
// added to `next`.
DEVEDU_WIDE_CRC_TARGET inline __m512i Fold(__m512i lanes, __m512i constants, __m512i next) {
  __m512i low = _mm512_clmulepi64_epi128(lanes, constants, 0x00);
  __m512i high = _mm512_clmulepi64_epi128(lanes, constants, 0x11);
  return _mm512_ternarylogic_epi32(low, high, next, 0x96);  // low ^ high ^ next
}

DEVEDU_WIDE_CRC_TARGET inline __m128i Fold(__m128i lane, __m128i constants, __m128i next) {
  __m128i low = _mm_clmulepi64_si128(lane, constants, 0x00);
  __m128i high = _mm_clmulepi64_si128(lane, constants, 0x11);
  return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

// Folds the first `length` bytes (a multiple of kStep, at least one step)
// into one 128-bit remainder.
DEVEDU_WIDE_CRC_TARGET __m128i FoldSteps(std::uint32_t crc, const std::uint8_t* data,
                                         size_t length) {
  __m512i lanes0 = _mm512_xor_si512(
      Load(data), _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(crc))));
  __m512i lanes1 = Load(data + kWideBlock);
  __m512i lanes2 = Load(data + 2 * kWideBlock);
  __m512i lanes3 = Load(data + 3 * kWideBlock);
  const __m512i fold2048 = Broadcast(kFold2048);
  for (size_t done = kStep; done < length; done += kStep) {
    const std::uint8_t* next = data + done;
    lanes0 = Fold(lanes0, fold2048, Load(next));
    lanes1 = Fold(lanes1, fold2048, Load(next + kWideBlock));
    lanes2 = Fold(lanes2, fold2048, Load(next + 2 * kWideBlock));
    lanes3 = Fold(lanes3, fold2048, Load(next + 3 * kWideBlock));
  }
  const __m512i fold512 = Broadcast(kFold512);
  __m512i lanes = Fold(lanes0, fold512, lanes1);
  lanes = Fold(lanes, fold512, lanes2);
  lanes = Fold(lanes, fold512, lanes3);

  const __m128i fold128 =
      _mm_set_epi64x(static_cast<long long>(kFold128[1]), static_cast<long long>(kFold128[0]));
  alignas(64) __m128i remainders[4];
  _mm512_store_si512(remainders, lanes);
  __m128i folded = Fold(remainders[0], fold128, remainders[1]);
  folded = Fold(folded, fold128, remainders[2]);
  return Fold(folded, fold128, remainders[3]);
}

DEVEDU_WIDE_CRC_TARGET std::uint32_t Crc32Vpclmul(std::uint32_t crc, const std::uint8_t* data,
                                                  size_t length) {
  if (length >= kStep) {
    size_t folded = length - length % kStep;
    alignas(16) std::uint8_t remainder[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(remainder), FoldSteps(crc, data, folded));
    crc = Crc32Portable(0, remainder, sizeof remainder);
    data += folded;
    length -= folded;
  }
  return Crc32Clmul(crc, data, length);
}

}  // namespace

const ChecksumEngine* Crc32WideEngine() {
  static const ChecksumEngine engine{"vpclmulqdq", Crc32Vpclmul};
  static const bool usable =
      __builtin_cpu_supports("vpclmulqdq") && __builtin_cpu_supports("avx512f") &&
      __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
  return usable ? &engine : nullptr;
}

}  // namespace devedu::securefile

#else

namespace devedu::securefile {
const ChecksumEngine* Crc32WideEngine() { return nullptr; }
}  // namespace devedu::securefile

#endif
