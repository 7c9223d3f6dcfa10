// A small BMP reader. It keeps the depth of 16-, 24- and 32-bit files in
// the plain layouts, which no system decoder here does for 16 bits, and
// turns the others into 24 bits (32 when they carry alpha): 1, 4 and 8 bits
// with a colour table, their run-length encodings, and 16 or 32 bits with
// other colour masks. The file must hold every pixel its header names
// before anything is allocated.
#include <bit>
#include <cstring>
#include <memory>

#include "framework/image/bitmap.h"
#include "framework/image/bmp_header.h"
#include "framework/image/bmp_runs.h"
#include "framework/image/image_decoders.h"

namespace devedu::framework {
namespace {

struct BitmapDeleter {
  void operator()(HBITMAP bitmap) const { delete bitmap; }
};
using OwnedBitmap = std::unique_ptr<HBITMAP__, BitmapDeleter>;

std::uint64_t RowBytes(std::int64_t width, int bits) {
  return static_cast<std::uint64_t>((width * bits + 31) / 32 * 4);
}

// Whether the file's pixels are copied as they are: the plain layouts.
bool KeepsLayout(const BmpHeader& h, PixelLayout* layout) {
  if (h.bits == 24) {
    *layout = PixelLayout::kBgr24;
    return true;
  }
  if (h.bits == 16 && h.masks == ColourMasks{0x7C00, 0x03E0, 0x001F, 0}) {
    *layout = PixelLayout::kRgb555;
    return true;
  }
  if (h.bits == 16 && h.masks == ColourMasks{0xF800, 0x07E0, 0x001F, 0}) {
    *layout = PixelLayout::kRgb565;
    return true;
  }
  // The fourth byte of a plain 32-bit pixel is kept whatever it holds.
  if (h.bits == 32 && h.masks.red == 0xFF0000 && h.masks.green == 0xFF00 && h.masks.blue == 0xFF &&
      (h.masks.alpha == 0 || h.masks.alpha == 0xFF000000)) {
    *layout = PixelLayout::kBgra32;
    return true;
  }
  return false;
}

// One channel of a masked pixel, scaled to eight bits.
std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  const std::uint32_t value = (pixel & mask) >> std::countr_zero(mask);
  const int width = std::popcount(mask);
  if (width >= 8) return static_cast<std::uint8_t>(value >> (width - 8));
  const std::uint32_t most = (1u << width) - 1;
  return static_cast<std::uint8_t>((value * 255 + most / 2) / most);
}

void ConvertMaskedRow(const BmpHeader& h, const std::uint8_t* from, std::uint8_t* to,
                      int out_bytes) {
  for (std::int32_t x = 0; x < h.width; ++x, to += out_bytes) {
    std::uint32_t pixel = from[0] | (from[1] << 8);
    if (h.bits == 32) pixel |= (from[2] << 16) | (static_cast<std::uint32_t>(from[3]) << 24);
    from += h.bits / 8;
    to[0] = Channel(pixel, h.masks.blue);
    to[1] = Channel(pixel, h.masks.green);
    to[2] = Channel(pixel, h.masks.red);
    if (out_bytes == 4) to[3] = Channel(pixel, h.masks.alpha);
  }
}

// Writes palette entry `index` as blue, green, red; false for an index
// past the colour table, which makes the file unreadable.
bool PutIndex(const BmpHeader& h, std::uint8_t index, std::uint8_t* to) {
  if (index >= h.palette_entries) return false;
  std::memcpy(to, h.palette + 4 * index, 3);
  return true;
}

bool ConvertIndexedRow(const BmpHeader& h, const std::uint8_t* from, std::uint8_t* to) {
  const int per_byte = 8 / h.bits;
  const int mask = (1 << h.bits) - 1;
  for (std::int32_t x = 0; x < h.width; ++x, to += 3) {
    const int shift = (per_byte - 1 - x % per_byte) * h.bits;
    if (!PutIndex(h, static_cast<std::uint8_t>((from[x / per_byte] >> shift) & mask), to))
      return false;
  }
  return true;
}

// Uncompressed rows, in the file's order, which is also the bitmap's.
HBITMAP DecodeRows(const BmpHeader& h) {
  const std::uint64_t row_bytes = RowBytes(h.width, h.bits);
  if (h.pixels_size / row_bytes < static_cast<std::uint64_t>(h.height)) return nullptr;
  PixelLayout layout;
  const bool kept = KeepsLayout(h, &layout);
  if (!kept) layout = h.bits > 8 && h.masks.alpha != 0 ? PixelLayout::kBgra32 : PixelLayout::kBgr24;
  OwnedBitmap bitmap(CreateBitmap(h.width, h.height, layout, h.bottom_up));
  if (!bitmap) return nullptr;
  for (std::int32_t row = 0; row < h.height; ++row) {
    const std::uint8_t* from = h.pixels + row * row_bytes;
    std::uint8_t* to = bitmap->pixels.get() + static_cast<std::size_t>(row) * bitmap->stride;
    if (kept) {
      std::memcpy(to, from, static_cast<std::size_t>(row_bytes));
    } else if (h.bits > 8) {
      ConvertMaskedRow(h, from, to, bitmap->bits_per_pixel() / 8);
    } else if (!ConvertIndexedRow(h, from, to)) {
      return nullptr;
    }
  }
  return bitmap.release();
}

// Checks every index of a run-length stream against the colour table.
class IndexCheck final : public RunSink {
 public:
  explicit IndexCheck(const BmpHeader& h) : h_(h) {}
  bool Put(std::int32_t, std::int32_t, std::uint8_t index) override {
    return index < h_.palette_entries;
  }

 private:
  const BmpHeader& h_;
};

// Writes the pixels of a run-length stream into a bottom-up bitmap.
class RunPainter final : public RunSink {
 public:
  RunPainter(const BmpHeader& h, HBITMAP__& bitmap) : h_(h), bitmap_(bitmap) {}
  bool Put(std::int32_t x, std::int32_t y, std::uint8_t index) override {
    return PutIndex(h_, index,
                    bitmap_.pixels.get() + static_cast<std::size_t>(y) * bitmap_.stride + 3 * x);
  }

 private:
  const BmpHeader& h_;
  HBITMAP__& bitmap_;
};

// The most pixels a run-length stream may describe per byte. Encoders that
// code every pixel reach about 128 (runs of 255 in two bytes); the rest is
// room for skipped pixels. Without a bound a few bytes ending the bitmap at
// once would make a picture of any size.
constexpr std::int64_t kMostPixelsPerRunByte = 1024;

// A run-length stream is walked once to check it, before the bitmap is
// made, and once to paint it. Pixels it leaves unset stay black.
HBITMAP DecodeRuns(const BmpHeader& h) {
  if (std::int64_t{h.width} * h.height >
      kMostPixelsPerRunByte * static_cast<std::int64_t>(h.pixels_size)) {
    return nullptr;
  }
  IndexCheck check(h);
  if (!WalkRuns(h.pixels, h.pixels_size, h.bits, h.width, h.height, check)) return nullptr;
  OwnedBitmap bitmap(CreateBitmap(h.width, h.height, PixelLayout::kBgr24, true));
  if (!bitmap) return nullptr;
  RunPainter painter(h, *bitmap);
  if (!WalkRuns(h.pixels, h.pixels_size, h.bits, h.width, h.height, painter)) return nullptr;
  return bitmap.release();
}

}  // namespace

HBITMAP DecodeBmp(const std::uint8_t* data, std::size_t size) {
  BmpHeader header;
  if (!data || !ParseBmpHeader(data, size, &header)) return nullptr;
  const bool runs = header.compression == kBmpRle8 || header.compression == kBmpRle4;
  return runs ? DecodeRuns(header) : DecodeRows(header);
}

}  // namespace devedu::framework
