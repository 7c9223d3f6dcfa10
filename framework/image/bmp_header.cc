// Reading the headers of a BMP file.
#include "framework/image/bmp_header.h"

#include <bit>
#include <limits>

#include "framework/image/bitmap.h"

namespace devedu::framework {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
// Versions of the information header from this size on carry the colour
// masks (red, green, blue) at byte 40, and the alpha mask at byte 52 from
// the next size on.
constexpr std::uint32_t kHeaderWithMasks = 52;
constexpr std::uint32_t kHeaderWithAlphaMask = 56;

std::uint32_t ReadU32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

bool DepthFits(int bits, std::uint32_t compression) {
  switch (compression) {
    case kBmpRgb:
      return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case kBmpRle8:
      return bits == 8;
    case kBmpRle4:
      return bits == 4;
    case kBmpBitfields:
    case kBmpAlphaBitfields:
      return bits == 16 || bits == 32;
    default:
      return false;
  }
}

// One run of set bits, or none.
bool IsOneRun(std::uint32_t mask) {
  if (mask == 0) return true;
  const std::uint32_t shifted = mask >> std::countr_zero(mask);
  return (shifted & (shifted + 1)) == 0;
}

// Each mask one run of bits inside the pixel, no two sharing a bit, and at
// least one colour.
bool MasksFit(const ColourMasks& m, int bits) {
  const std::uint64_t pixel = (std::uint64_t{1} << bits) - 1;
  const std::uint32_t all[] = {m.red, m.green, m.blue, m.alpha};
  std::uint64_t seen = 0;
  for (std::uint32_t mask : all) {
    if (!IsOneRun(mask) || (mask & ~pixel) != 0 || (mask & seen) != 0) return false;
    seen |= mask;
  }
  return (m.red | m.green | m.blue) != 0;
}

ColourMasks PlainMasks(int bits) {
  if (bits == 16) return {0x7C00, 0x03E0, 0x001F, 0};
  return {0xFF0000, 0xFF00, 0xFF, 0};
}

bool SizeFits(std::int32_t width, std::int32_t signed_height) {
  if (width <= 0 || signed_height == 0 || signed_height == std::numeric_limits<std::int32_t>::min())
    return false;
  const std::int64_t height = signed_height < 0 ? -std::int64_t{signed_height} : signed_height;
  return width <= kMaxBitmapWidth && height <= kMaxBitmapHeight &&
         width * height <= kMaxBitmapPixels;
}

// The masks of a file with colour masks: inside a large enough information
// header, else right after it. `tables_at` moves past masks that follow it.
bool ReadMasks(const std::uint8_t* data, std::size_t size, std::uint32_t info_size,
               std::uint32_t compression, ColourMasks* masks, std::size_t* tables_at) {
  const std::uint8_t* info = data + kFileHeaderSize;
  if (info_size >= kHeaderWithMasks) {
    *masks = {ReadU32(info + 40), ReadU32(info + 44), ReadU32(info + 48),
              info_size >= kHeaderWithAlphaMask ? ReadU32(info + 52) : 0};
    return true;
  }
  const std::size_t count = compression == kBmpAlphaBitfields ? 4 : 3;
  if (size - *tables_at < count * 4) return false;
  const std::uint8_t* at = data + *tables_at;
  *masks = {ReadU32(at), ReadU32(at + 4), ReadU32(at + 8), count == 4 ? ReadU32(at + 12) : 0};
  *tables_at += count * 4;
  return true;
}

// The colour table of 1, 4 and 8 bits: as many entries as the header says
// are used, none past the depth's count, all inside the file.
bool ReadPalette(const std::uint8_t* data, std::size_t size, std::size_t at, int bits,
                 std::uint32_t used, BmpHeader* header) {
  const std::uint32_t most = 1u << bits;
  const std::uint32_t entries = used == 0 || used > most ? most : used;
  if (at > size || (size - at) / 4 < entries) return false;
  header->palette = data + at;
  header->palette_entries = entries;
  return true;
}

}  // namespace

bool ParseBmpHeader(const std::uint8_t* data, std::size_t size, BmpHeader* header) {
  if (size < kFileHeaderSize + kInfoHeaderSize || data[0] != 'B' || data[1] != 'M') return false;
  const std::uint8_t* info = data + kFileHeaderSize;
  const std::uint32_t pixels_offset = ReadU32(data + 10);
  const std::uint32_t info_size = ReadU32(info);
  const auto width = static_cast<std::int32_t>(ReadU32(info + 4));
  const auto signed_height = static_cast<std::int32_t>(ReadU32(info + 8));
  header->bits = ReadU16(info + 14);
  header->compression = ReadU32(info + 16);
  if (info_size < kInfoHeaderSize || info_size > size - kFileHeaderSize ||
      ReadU16(info + 12) != 1 || !DepthFits(header->bits, header->compression) ||
      !SizeFits(width, signed_height)) {
    return false;
  }
  header->width = width;
  header->bottom_up = signed_height > 0;
  header->height = header->bottom_up ? signed_height : -signed_height;
  // Runs are drawn from the bottom row up: a top-down file cannot hold them.
  const bool runs = header->compression == kBmpRle8 || header->compression == kBmpRle4;
  if (runs && !header->bottom_up) return false;
  std::size_t tables_at = kFileHeaderSize + info_size;
  if (header->bits == 16 || header->bits == 32) {
    header->masks = PlainMasks(header->bits);
    const bool given =
        header->compression == kBmpBitfields || header->compression == kBmpAlphaBitfields;
    if (given &&
        !ReadMasks(data, size, info_size, header->compression, &header->masks, &tables_at)) {
      return false;
    }
    if (!MasksFit(header->masks, header->bits)) return false;
  }
  if (header->bits <= 8 &&
      !ReadPalette(data, size, tables_at, header->bits, ReadU32(info + 32), header)) {
    return false;
  }
  if (pixels_offset < kFileHeaderSize + info_size || pixels_offset > size) return false;
  header->pixels = data + pixels_offset;
  header->pixels_size = size - pixels_offset;
  return true;
}

}  // namespace devedu::framework
