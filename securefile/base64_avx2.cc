// Base64 with AVX2, 24 bytes to 32 characters a step and back.
//
// Encoding: each group of three bytes b0 b1 b2 is spread over a 32-bit lane
// as the bytes b1 b0 b2 b1, so its low 16 bits hold b0b1 and its high 16
// bits b1b2 (most significant first). Masks and 16-bit multiplications then
// move the four 6-bit values a, b, c, d into the lane's four bytes, and a
// 16-entry table of offsets, indexed by the value's range, turns each into
// its character.
//
// Decoding: a character is in the alphabet unless the flags looked up by its
// high nibble and by its low nibble share a bit; a block with any other
// character is left to the portable decoder. A second table indexed by the
// high nibble ("/" is told apart from "+") gives the offset from character to
// value, and multiply-adds pack four 6-bit values into three bytes.
#include "securefile/base64_engines.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

namespace devedu::securefile {
namespace {

constexpr size_t kBytesPerBlock = 24;
constexpr size_t kCharsPerBlock = 32;

#define DEVEDU_AVX2 __attribute__((target("avx2")))

DEVEDU_AVX2 inline __m256i Broadcast(__m128i lane) { return _mm256_broadcastsi128_si256(lane); }

DEVEDU_AVX2 __m256i SixBitValues(__m256i lanes) {
  __m256i spread = _mm256_shuffle_epi8(
      lanes, Broadcast(_mm_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10)));
  __m256i a_and_c = _mm256_mulhi_epu16(_mm256_and_si256(spread, _mm256_set1_epi32(0x0FC0FC00)),
                                       _mm256_set1_epi32(0x04000040));
  __m256i b_and_d = _mm256_mullo_epi16(_mm256_and_si256(spread, _mm256_set1_epi32(0x003F03F0)),
                                       _mm256_set1_epi32(0x01000010));
  return _mm256_or_si256(a_and_c, b_and_d);
}

// 0-25 'A'.., 26-51 'a'.., 52-61 '0'.., 62 '+', 63 '/'.
DEVEDU_AVX2 __m256i Characters(__m256i values) {
  const __m256i offsets = Broadcast(_mm_setr_epi8('A', 'a' - 26, '0' - 52, '0' - 52, '0' - 52,
                                                  '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                                                  '0' - 52, '0' - 52, '+' - 62, '/' - 63, 0, 0));
  __m256i range = _mm256_subs_epu8(values, _mm256_set1_epi8(51));  // 0, or 1-12 for 52-63
  range = _mm256_sub_epi8(range, _mm256_cmpgt_epi8(values, _mm256_set1_epi8(25)));
  return _mm256_add_epi8(values, _mm256_shuffle_epi8(offsets, range));
}

DEVEDU_AVX2 size_t EncodeAvx2(const std::uint8_t* bytes, size_t length, char* out) {
  size_t done = 0;
  // Each step reads 28 bytes: 12 for each lane plus the 4 a 16-byte load
  // takes beyond them.
  for (; done + 28 <= length; done += kBytesPerBlock, out += kCharsPerBlock) {
    __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + done));
    __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + done + 12));
    __m256i lanes = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), Characters(SixBitValues(lanes)));
  }
  return done;
}

// Nonzero in the bytes that are not characters of the alphabet.
DEVEDU_AVX2 __m256i Outsiders(__m256i chars, __m256i high_nibbles) {
  const __m256i by_low = Broadcast(_mm_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                                                 0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A));
  const __m256i by_high = Broadcast(_mm_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08,
                                                  0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10));
  __m256i low_nibbles = _mm256_and_si256(chars, _mm256_set1_epi8(0x0F));
  return _mm256_and_si256(_mm256_shuffle_epi8(by_low, low_nibbles),
                          _mm256_shuffle_epi8(by_high, high_nibbles));
}

DEVEDU_AVX2 __m256i Values(__m256i chars, __m256i high_nibbles) {
  // Offsets by high nibble; index 1 is "/" (0x2F), whose index is lowered by one.
  const __m256i offsets = Broadcast(_mm_setr_epi8(0, 63 - '/', 62 - '+', 52 - '0', -'A', -'A',
                                                  26 - 'a', 26 - 'a', 0, 0, 0, 0, 0, 0, 0, 0));
  __m256i slash = _mm256_cmpeq_epi8(chars, _mm256_set1_epi8('/'));
  return _mm256_add_epi8(chars, _mm256_shuffle_epi8(offsets, _mm256_add_epi8(high_nibbles, slash)));
}

DEVEDU_AVX2 void StorePacked(__m256i values, std::uint8_t* out) {
  __m256i pairs =
      _mm256_maddubs_epi16(values, _mm256_set1_epi32(0x01400140));           // v0<<6|v1, v2<<6|v3
  __m256i groups = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));  // the 24 bits
  __m256i bytes = _mm256_shuffle_epi8(
      groups, Broadcast(_mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1)));
  bytes = _mm256_permutevar8x32_epi32(bytes, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(bytes));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm256_extracti128_si256(bytes, 1));
}

DEVEDU_AVX2 size_t DecodeAvx2(const std::uint8_t* text, size_t length, std::uint8_t* out) {
  size_t done = 0;
  for (; length - done >= kCharsPerBlock; done += kCharsPerBlock, out += kBytesPerBlock) {
    __m256i chars = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + done));
    __m256i high_nibbles = _mm256_and_si256(_mm256_srli_epi32(chars, 4), _mm256_set1_epi8(0x0F));
    __m256i outsiders = Outsiders(chars, high_nibbles);
    if (!_mm256_testz_si256(outsiders, outsiders)) break;
    StorePacked(Values(chars, high_nibbles), out);
  }
  return done;
}

#undef DEVEDU_AVX2

}  // namespace

const Base64Engine* VectorBase64Engine() {
  static const Base64Engine engine{"avx2", EncodeAvx2, DecodeAvx2};
  static const bool usable = __builtin_cpu_supports("avx2");
  return usable ? &engine : nullptr;
}

}  // namespace devedu::securefile

#else

namespace devedu::securefile {
const Base64Engine* VectorBase64Engine() { return nullptr; }
}  // namespace devedu::securefile

#endif
