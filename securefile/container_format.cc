/*
 * Implements the container's framing: the fixed header value, little-endian load and store for the
 * trailer's numbers, the incremental ContainerCheck, and SealPayload, which builds the payload and
 * trailer. Sealing and checking both start Adler-32 at kContainerAdlerStart and run it over
 * header, enciphered payload and CRC in file order, so a check of what SealPayload produced
 * passes.
 */
#include "securefile/container_format.h"

#include <algorithm>
#include <cstring>

#include "devedu/securefile.h"
#include "securefile/checksum.h"
#include "securefile/cipher_key.h"
#include "securefile/file_header.h"

// The container's version is always "1.0", whatever data-file version the
// host sets.
constexpr std::array<BYTE, 30> ContainerHeader =
    devedu::securefile::FormatFileHeader(devedu::securefile::kBinFileHeaderFormat, "1.0");

namespace devedu::securefile {

// Byte 0 is least significant: the bytes 01 02 03 04 load as 0x04030201.
std::uint32_t LoadLittleEndian32(const BYTE* bytes) {
  return std::uint32_t{bytes[0]} | (std::uint32_t{bytes[1]} << 8) |
         (std::uint32_t{bytes[2]} << 16) | (std::uint32_t{bytes[3]} << 24);
}

void StoreLittleEndian32(std::uint32_t value, BYTE* bytes) {
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<BYTE>(value >> (8 * i));
}

// A header mismatch is recorded at once, but the Adler sum still starts over the header bytes as
// given.
ContainerCheck::ContainerCheck(const BYTE* header)
    : header_matches_(std::memcmp(header, ContainerHeader.data(), kHeaderSize) == 0),
      adler_(Adler32(kContainerAdlerStart, header, kHeaderSize)) {}

void ContainerCheck::AddPayload(const BYTE* bytes, size_t size) {
  // A wrong header already decides the verdict; the sum is not needed.
  if (header_matches_) adler_ = Adler32(adler_, bytes, size);
}

bool ContainerCheck::Passes(const BYTE* trailer) const {
  // Only the trailer's first four bytes (the CRC) are added to the sum, and the result must equal
  // the last four.
  return header_matches_ && Adler32(adler_, trailer, 4) == LoadLittleEndian32(trailer + 4);
}

bool ContainerIntact(const BYTE* bytes, size_t size) {
  // A null buffer or one under 38 bytes fails before any byte is read.
  if (!bytes || size < kContainerOverhead) return false;
  ContainerCheck check(bytes);
  // The payload is everything between the 30-byte header and the 8-byte trailer.
  check.AddPayload(bytes + kHeaderSize, size - kContainerOverhead);
  return check.Passes(bytes + size - kTrailerSize);
}

void SealPayload(BYTE* payload, size_t length, BYTE (&trailer)[kTrailerSize]) {
  std::shared_ptr<const CipherKey> key = ContainerKey();
  std::uint32_t crc = 0;
  std::uint32_t adler = Adler32(kContainerAdlerStart, ContainerHeader.data(), kHeaderSize);
  for (size_t done = 0; done < length; done += kPassBlock) {
    BYTE* block = payload + done;
    size_t size = std::min(kPassBlock, length - done);
    // The CRC is taken before enciphering and the Adler sum after it, block by block, so all three
    // passes work on a block while it is in the cache.
    crc = Crc32(crc, block, size);
    key->ApplyWithCounter(block, size, done);
    adler = Adler32(adler, block, size);
  }
  StoreLittleEndian32(crc, trailer);
  // The Adler sum covers the CRC just stored, so the CRC must be stored first.
  StoreLittleEndian32(Adler32(adler, trailer, 4), trailer + 4);
}

}  // namespace devedu::securefile
