// CRC_32, TQ_UT_GetCRC32 and the portable CRC-32 engine (slicing by eight
// bytes, derived from the one 256-entry table).
#include <bit>
#include <cstring>

#include "devedu/securefile.h"
#include "devedu/tq_ut.h"
#include "framework/base/signal_stack.h"
#include "securefile/checksum.h"

namespace devedu::securefile {
namespace {

// The CRC-32 polynomial in normal bit order; TableEntryFor reflects both its input and its output,
// so the table serves the bit-reflected CRC.
constexpr std::uint32_t kPolynomial = 0x04C11DB7;

// Mirrors the low `bits` bits and drops the rest: Reflect(0b011, 3) is 0b110.
std::uint32_t Reflect(std::uint32_t value, int bits) {
  std::uint32_t reflected = 0;
  for (int bit = 0; bit < bits; ++bit) {
    if (value & (1u << bit)) reflected |= 1u << (bits - 1 - bit);
  }
  return reflected;
}

std::uint32_t TableEntryFor(std::uint32_t index) {
  std::uint32_t value = Reflect(index, 8) << 24;
  for (int step = 0; step < 8; ++step) {
    value = (value & 0x80000000u) ? (value << 1) ^ kPolynomial : value << 1;
  }
  return Reflect(value, 32);
}

// tables[k][i]: the CRC of byte i followed by k zero bytes.
struct SliceTables {
  std::uint32_t entries[8][256];
  // Row 0 is the bytewise table. Each later row pushes one more zero byte through the bytewise
  // step, shifting right eight bits and folding the low byte back through row 0.
  SliceTables() {
    for (std::uint32_t i = 0; i < 256; ++i) entries[0][i] = TableEntryFor(i);
    for (int k = 1; k < 8; ++k) {
      for (int i = 0; i < 256; ++i) {
        std::uint32_t previous = entries[k - 1][i];
        entries[k][i] = (previous >> 8) ^ entries[0][previous & 0xFF];
      }
    }
  }
};

const SliceTables& Tables() {
  static const SliceTables tables;
  return tables;
}

std::uint32_t Load32(const std::uint8_t* data) {
  std::uint32_t value;
  // memcpy reads four bytes at any alignment, in host byte order.
  std::memcpy(&value, data, sizeof value);
  return value;
}

std::uint32_t Crc32Bytewise(std::uint32_t crc, const std::uint8_t* data, size_t length) {
  const std::uint32_t* table = Tables().entries[0];
  for (size_t i = 0; i < length; ++i) crc = (crc >> 8) ^ table[(crc ^ data[i]) & 0xFF];
  return crc;
}

ChecksumUpdate ChooseCrc32() {
  std::vector<ChecksumEngine> vector = Crc32VectorEngines();
  // Takes the last vector engine; Crc32VectorEngines lists the pclmul engine first and appends the
  // wide one after it when that one is usable.
  return vector.empty() ? Crc32Portable : vector.back().update;
}

}  // namespace

const std::uint32_t* Crc32Table() { return Tables().entries[0]; }

std::uint32_t Crc32Portable(std::uint32_t crc, const std::uint8_t* data, size_t length) {
  // Load32 reads in host order, and the slicing below takes the first byte as the low one, so
  // other byte orders go bytewise.
  if constexpr (std::endian::native != std::endian::little) {
    return Crc32Bytewise(crc, data, length);
  }
  const auto& t = Tables().entries;
  for (; length >= 8; data += 8, length -= 8) {
    // The running CRC is added into the first four bytes. A byte with n bytes after it in the
    // block is looked up in t[n], so the first byte uses t[7] and the last uses t[0].
    std::uint32_t low = crc ^ Load32(data);
    std::uint32_t high = Load32(data + 4);
    crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
          t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^
          t[0][high >> 24];
  }
  return Crc32Bytewise(crc, data, length);
}

std::uint32_t Crc32(std::uint32_t crc, const std::uint8_t* data, size_t length) {
  // The engine is chosen on the first call and kept.
  static const ChecksumUpdate best = ChooseCrc32();
  return best(crc, data, length);
}

std::vector<ChecksumEngine> Crc32Engines() {
  std::vector<ChecksumEngine> engines{{"portable", Crc32Portable}};
  for (const ChecksumEngine& engine : Crc32VectorEngines()) engines.push_back(engine);
  return engines;
}

}  // namespace devedu::securefile

CRC_32::CRC_32() {
  for (std::uint32_t i = 0; i < 256; ++i) m_dwTable[i] = devedu::securefile::TableEntryFor(i);
}

CRC_32& CRC_32::operator=(const CRC_32& other) {
  std::memcpy(m_dwTable, other.m_dwTable, sizeof m_dwTable);
  return *this;
}

// Every instance holds the same table, so the fastest engine serves all.
void CRC_32::Calculate(const BYTE* data, DWORD length, DWORD* crc) const {
  *crc = devedu::securefile::Crc32(*crc, data, length);
}

void TQ_UT_GetCRC32(const BYTE* data, DWORD length, DWORD* crc) {
  devedu::framework::EnsureSignalStack();
  // Null data or crc returns with *crc unchanged.
  if (!data || !crc) return;
  static const CRC_32 table;
  table.Calculate(data, length, crc);
}
