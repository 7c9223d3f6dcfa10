// The layout of a secure container file: ContainerHeader (30 bytes), the
// payload enciphered by the container cipher (positions counted from the
// payload's first byte), the CRC-32 of the plain payload started from 0, and
// the Adler-32 started from 0x00010000 of everything before it; both numbers
// little-endian. There is no length field: the payload is the file less 38
// bytes.
#ifndef DEVEDU_SECUREFILE_CONTAINER_FORMAT_H_
#define DEVEDU_SECUREFILE_CONTAINER_FORMAT_H_

#include <cstddef>
#include <cstdint>

#include "devedu/types.h"

namespace devedu::securefile {

inline constexpr size_t kHeaderSize = 30;
inline constexpr size_t kTrailerSize = 8;
inline constexpr size_t kContainerOverhead = kHeaderSize + kTrailerSize;
inline constexpr std::uint32_t kContainerAdlerStart = 0x00010000;

// Checksum and cipher passes over a large payload go block by block, so each
// block is still in the cache for the next pass.
inline constexpr size_t kPassBlock = 64 * 1024;

std::uint32_t LoadLittleEndian32(const BYTE* bytes);
void StoreLittleEndian32(std::uint32_t value, BYTE* bytes);

// The container check, fed in file order: the header, the enciphered
// payload in pieces of any size, then the trailer. A container passes when
// its header is ContainerHeader and its last 4 bytes hold the Adler-32 of
// all bytes before them. Both a container in memory (ContainerIntact) and
// one read block by block, where each block is checked while it is still
// in the cache, are judged by this one check.
class ContainerCheck {
 public:
  // `header` is the container's first kHeaderSize bytes.
  explicit ContainerCheck(const BYTE* header);

  // Adds the next `size` bytes of the payload.
  void AddPayload(const BYTE* bytes, size_t size);

  // The verdict, given the container's last kTrailerSize bytes.
  bool Passes(const BYTE* trailer) const;

 private:
  bool header_matches_;
  std::uint32_t adler_;
};

// True when `size` bytes are at least the 38 bytes of framing and pass
// ContainerCheck.
bool ContainerIntact(const BYTE* bytes, size_t size);

// Turns `length` plain bytes into a container's payload: takes their CRC-32,
// enciphers them in place, and fills `trailer` with the CRC and the Adler-32
// of header, enciphered payload and CRC.
void SealPayload(BYTE* payload, size_t length, BYTE (&trailer)[kTrailerSize]);

}  // namespace devedu::securefile

#endif  // DEVEDU_SECUREFILE_CONTAINER_FORMAT_H_
