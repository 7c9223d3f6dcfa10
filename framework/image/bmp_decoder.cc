// A small BMP reader that keeps the file's depth, which no system decoder
// here does for 16-bit images: uncompressed 16, 24 and 32 bits per pixel,
// with the colour masks that describe those layouts.
#include <cstring>
#include <limits>

#include "framework/image/bitmap.h"
#include "framework/image/image_decoders.h"

namespace devedu::framework {
namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kRgb = 0;        // no compression
constexpr std::uint32_t kBitfields = 3;  // uncompressed, with colour masks

struct ColourMasks {
  std::uint32_t red;
  std::uint32_t green;
  std::uint32_t blue;
  friend bool operator==(const ColourMasks&, const ColourMasks&) = default;
};

std::uint32_t ReadU32(const std::uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// The layout a depth and compression describe; false for any other.
bool LayoutOf(int bits, std::uint32_t compression, const ColourMasks& masks,
              PixelLayout* layout) {
  if (compression == kRgb) {
    switch (bits) {
      case 16: *layout = PixelLayout::kRgb555; return true;
      case 24: *layout = PixelLayout::kBgr24; return true;
      case 32: *layout = PixelLayout::kBgra32; return true;
      default: return false;
    }
  }
  if (compression != kBitfields) return false;
  if (bits == 16 && masks == ColourMasks{0xF800, 0x07E0, 0x001F}) {
    *layout = PixelLayout::kRgb565;
  } else if (bits == 16 && masks == ColourMasks{0x7C00, 0x03E0, 0x001F}) {
    *layout = PixelLayout::kRgb555;
  } else if (bits == 32 && masks == ColourMasks{0xFF0000, 0xFF00, 0xFF}) {
    *layout = PixelLayout::kBgra32;
  } else {
    return false;
  }
  return true;
}

}  // namespace

HBITMAP DecodeBmp(const std::uint8_t* data, size_t size) {
  if (size < kFileHeaderSize + kInfoHeaderSize || data[0] != 'B' || data[1] != 'M') return nullptr;
  const std::uint8_t* info = data + kFileHeaderSize;
  const std::uint32_t pixels_offset = ReadU32(data + 10);
  const std::uint32_t info_size = ReadU32(info);
  const auto width = static_cast<std::int32_t>(ReadU32(info + 4));
  const auto signed_height = static_cast<std::int32_t>(ReadU32(info + 8));
  const int bits = ReadU16(info + 14);
  const std::uint32_t compression = ReadU32(info + 16);
  if (info_size < kInfoHeaderSize || ReadU16(info + 12) != 1 ||
      signed_height == std::numeric_limits<std::int32_t>::min()) {
    return nullptr;
  }
  // Masks follow a plain info header, or sit inside a larger one.
  const size_t masks_at = kFileHeaderSize + kInfoHeaderSize;
  ColourMasks masks{};
  if (compression == kBitfields) {
    if (size < masks_at + 12) return nullptr;
    masks = {ReadU32(data + masks_at), ReadU32(data + masks_at + 4), ReadU32(data + masks_at + 8)};
  }
  PixelLayout layout;
  if (!LayoutOf(bits, compression, masks, &layout)) return nullptr;
  const bool bottom_up = signed_height > 0;
  HBITMAP bitmap = CreateBitmap(width, bottom_up ? signed_height : -signed_height, layout,
                                bottom_up);
  if (!bitmap) return nullptr;
  // Rows are padded to four bytes in the file as in memory.
  const auto needed = static_cast<std::uint64_t>(bitmap->stride) * static_cast<std::uint64_t>(bitmap->height);
  if (pixels_offset < kFileHeaderSize + info_size || pixels_offset > size ||
      size - pixels_offset < needed) {
    delete bitmap;
    return nullptr;
  }
  std::memcpy(bitmap->pixels.get(), data + pixels_offset, needed);
  return bitmap;
}

}  // namespace devedu::framework
