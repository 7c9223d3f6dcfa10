/*
 * Builds a key's keystreams once and applies them by exclusive-or. The constructor writes two
 * periods of the plain key stream and two of the key mixed with the position mod 256. Apply and
 * ApplyWithCounter each pick one stream, and ApplyPad xors it onto the data in runs of at most one
 * period through XorBytes, which uses AVX2 when the processor has it.
 */
#include "securefile/cipher_key.h"

#include <cstring>
#include <numeric>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace devedu::securefile {
namespace {

using XorKernel = void (*)(std::uint8_t*, const std::uint8_t*, size_t);

void XorWords(std::uint8_t* data, const std::uint8_t* pad, size_t length) {
  // memcpy moves the words with no alignment demand on data or pad; the last 0 to 7 bytes go one
  // by one.
  for (; length >= 8; data += 8, pad += 8, length -= 8) {
    std::uint64_t word;
    std::uint64_t mask;
    std::memcpy(&word, data, 8);
    std::memcpy(&mask, pad, 8);
    word ^= mask;
    std::memcpy(data, &word, 8);
  }
  for (size_t i = 0; i < length; ++i) data[i] ^= pad[i];
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void XorAvx2(std::uint8_t* data, const std::uint8_t* pad,
                                             size_t length) {
  // Each step does two unaligned 256-bit loads, 64 bytes in all; the remainder goes to XorWords.
  for (; length >= 64; data += 64, pad += 64, length -= 64) {
    auto* d = reinterpret_cast<__m256i*>(data);
    const auto* p = reinterpret_cast<const __m256i*>(pad);
    __m256i first = _mm256_xor_si256(_mm256_loadu_si256(d), _mm256_loadu_si256(p));
    __m256i second = _mm256_xor_si256(_mm256_loadu_si256(d + 1), _mm256_loadu_si256(p + 1));
    _mm256_storeu_si256(d, first);
    _mm256_storeu_si256(d + 1, second);
  }
  XorWords(data, pad, length);
}

XorKernel ChooseXor() { return __builtin_cpu_supports("avx2") ? XorAvx2 : XorWords; }
#else
XorKernel ChooseXor() { return XorWords; }
#endif

}  // namespace

void XorBytes(std::uint8_t* data, const std::uint8_t* pad, size_t length) {
  // The kernel is chosen on the first call and kept for the life of the program.
  static const XorKernel kernel = ChooseXor();
  kernel(data, pad, length);
}

CipherKey::CipherKey(std::span<const std::uint8_t> key)
    : key_(key.begin(), key.end()), period_(std::lcm(key.size(), size_t{256})) {
  key_pad_.resize(2 * period_);
  counter_pad_.resize(2 * period_);
  for (size_t i = 0; i < 2 * period_; ++i) {
    key_pad_[i] = key_[i % key_.size()];
    counter_pad_[i] = static_cast<std::uint8_t>(key_pad_[i] ^ (i % 256));
  }
}

void CipherKey::ApplyPad(const std::vector<std::uint8_t>& pad, std::uint8_t* data, size_t length,
                         size_t start) const {
  // Because the stream repeats every period_, every run starts at the same pad offset, and a run
  // of at most period_ bytes from start % period_ stays inside the two stored periods. With period
  // 2304, start 5000 begins at offset 392, and 3000 bytes go as runs of 2304 and 696.
  const std::uint8_t* from = pad.data() + start % period_;
  while (length > 0) {
    size_t run = length < period_ ? length : period_;
    XorBytes(data, from, run);
    data += run;
    length -= run;
  }
}

void CipherKey::Apply(std::uint8_t* data, size_t length, size_t start) const {
  ApplyPad(key_pad_, data, length, start);
}

void CipherKey::ApplyWithCounter(std::uint8_t* data, size_t length, size_t start) const {
  ApplyPad(counter_pad_, data, length, start);
}

}  // namespace devedu::securefile
