// The checksum engines behind CRC_32, TQ_UT_GetCRC32 and TQ_UT_GetAdler32:
// a portable engine for each, and vector engines chosen at run time by what
// the processor offers. Every engine gives the value of the plain per-byte
// rule for every start value, length and alignment.
#ifndef DEVEDU_SECUREFILE_CHECKSUM_H_
#define DEVEDU_SECUREFILE_CHECKSUM_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace devedu::securefile {

using ChecksumUpdate = std::uint32_t (*)(std::uint32_t value, const std::uint8_t* data,
                                         size_t length);

struct ChecksumEngine {
  const char* name;
  ChecksumUpdate update;
};

// The CRC-32 table (reflected polynomial 0xEDB88320), built once.
const std::uint32_t* Crc32Table();

// Updates a running CRC-32 or Adler-32 value with the fastest engine this
// processor can run.
std::uint32_t Crc32(std::uint32_t crc, const std::uint8_t* data, size_t length);
std::uint32_t Adler32(std::uint32_t adler, const std::uint8_t* data, size_t length);

// Every engine this processor can run, the portable one first (for tests
// and benchmarks).
std::vector<ChecksumEngine> Crc32Engines();
std::vector<ChecksumEngine> Adler32Engines();

// The vector engines this processor can run, slowest first; empty when it
// lacks what they need.
std::vector<ChecksumEngine> Crc32VectorEngines();
std::vector<ChecksumEngine> Adler32VectorEngines();

// The 512-bit engines, null when the processor lacks carry-less multiply on
// 512-bit vectors (CRC-32) or AVX-512BW (Adler-32).
const ChecksumEngine* Crc32WideEngine();
const ChecksumEngine* Adler32WideEngine();

// Adler-32 sums are reduced modulo kAdlerBase at the latest after
// kAdlerChunk bytes, the most that cannot overflow 32 bits even from
// unreduced 16-bit start sums.
inline constexpr std::uint32_t kAdlerBase = 65521;
inline constexpr size_t kAdlerChunk = 5552;

// The portable Adler-32 update, also used by the vector engines for their
// last few bytes.
std::uint32_t Adler32Portable(std::uint32_t adler, const std::uint8_t* data, size_t length);
std::uint32_t Crc32Portable(std::uint32_t crc, const std::uint8_t* data, size_t length);

// The 128-bit carry-less multiply engine, which the 512-bit one uses for
// what is left after its wide blocks. Only where the processor has PCLMULQDQ.
std::uint32_t Crc32Clmul(std::uint32_t crc, const std::uint8_t* data, size_t length);

}  // namespace devedu::securefile

#endif  // DEVEDU_SECUREFILE_CHECKSUM_H_
