// TQ_UT_GetCRC / TQ_UT_GetAdler32 and the portable Adler-32 engine.
#include "devedu/tq_ut.h"
#include "framework/base/signal_stack.h"
#include "securefile/checksum.h"

namespace devedu::securefile {
namespace {

// Adler32VectorEngines lists the AVX2 engine first and the wider engine after it when that one is
// usable, so this picks the widest, or the portable engine if none is listed.
ChecksumUpdate ChooseAdler32() {
  std::vector<ChecksumEngine> vector = Adler32VectorEngines();
  return vector.empty() ? Adler32Portable : vector.back().update;
}

}  // namespace

// Each chunk is at most kAdlerChunk bytes, and the modulo runs after each one, so a and b never
// overflow 32 bits; the inner loop adds 16 bytes per step.
std::uint32_t Adler32Portable(std::uint32_t adler, const std::uint8_t* data, size_t length) {
  std::uint32_t a = adler & 0xFFFF;
  std::uint32_t b = adler >> 16;
  while (length > 0) {
    size_t chunk = length < kAdlerChunk ? length : kAdlerChunk;
    length -= chunk;
    for (; chunk >= 16; chunk -= 16) {
      for (int i = 0; i < 16; ++i) {
        a += data[i];
        b += a;
      }
      data += 16;
    }
    for (; chunk > 0; --chunk) {
      a += *data++;
      b += a;
    }
    a %= kAdlerBase;
    b %= kAdlerBase;
  }
  return (b << 16) | a;
}

std::uint32_t Adler32(std::uint32_t adler, const std::uint8_t* data, size_t length) {
  // Chosen once, on the first call; every later call reuses that engine.
  static const ChecksumUpdate best = ChooseAdler32();
  return best(adler, data, length);
}

std::vector<ChecksumEngine> Adler32Engines() {
  std::vector<ChecksumEngine> engines{{"portable", Adler32Portable}};
  for (const ChecksumEngine& engine : Adler32VectorEngines()) engines.push_back(engine);
  return engines;
}

}  // namespace devedu::securefile

void TQ_UT_GetCRC(const BYTE* data, int length, DWORD* adler) {
  devedu::framework::EnsureSignalStack();
  // A non-positive length or a null pointer leaves *adler unchanged; otherwise *adler is the
  // running value, so a sum can continue across calls.
  if (length <= 0 || !data || !adler) return;
  *adler = devedu::securefile::Adler32(*adler, data, static_cast<size_t>(length));
}

void TQ_UT_GetAdler32(const BYTE* data, int length, DWORD* adler) {
  devedu::framework::EnsureSignalStack();
  TQ_UT_GetCRC(data, length, adler);
}
