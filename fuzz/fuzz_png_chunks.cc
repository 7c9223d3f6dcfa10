// The PNG decoder on chunk streams whose checksums are repaired first: a
// mutation that changes a chunk would otherwise fail its CRC-32 and never
// reach the code that reads the chunk. The input is split into chunks as a
// PNG file is (length, type, data, CRC), a length past the end is cut to
// what is there, and each chunk gets its true CRC-32 before decoding.
#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/image/image_decoders.h"
#include "fuzz/fuzz_image_check.h"

namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t ReadBigEndian(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The input as a PNG file with a signature and chunks whose lengths and
// CRC-32s are true.
std::vector<std::uint8_t> Repaired(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> png(kSignature, kSignature + sizeof kSignature);
  std::size_t at =
      size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0
          ? sizeof kSignature
          : 0;
  while (size - at >= 8) {
    const std::size_t length = std::min<std::size_t>(ReadBigEndian(data + at), size - at - 8);
    AppendBigEndian(png, static_cast<std::uint32_t>(length));
    const std::size_t typed_at = png.size();
    png.insert(png.end(), data + at + 4, data + at + 8 + length);
    AppendBigEndian(png, static_cast<std::uint32_t>(
                             crc32(0, png.data() + typed_at, static_cast<uInt>(4 + length))));
    // The input's own CRC bytes, when there, are skipped.
    at += 8 + length + std::min<std::size_t>(4, size - at - 8 - length);
  }
  return png;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> png = Repaired(data, size);
  CheckDecodedBitmap(devedu::framework::DecodePng(png.data(), png.size()));
  return 0;
}
