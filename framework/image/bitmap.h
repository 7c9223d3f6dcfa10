// The pixels behind a bitmap handle, and the device context a bitmap is
// selected into.
#ifndef DEVEDU_FRAMEWORK_IMAGE_BITMAP_H_
#define DEVEDU_FRAMEWORK_IMAGE_BITMAP_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "devedu/gdi.h"

namespace devedu::framework {

// The order of bits in a pixel; 16-bit pixels come in two layouts.
enum class PixelLayout { kRgb555, kRgb565, kBgr24, kBgra32 };

// The largest bitmap made: decoders of outside files reject anything bigger
// before they allocate.
// pixman draws nothing into images 32767 or more pixels wide or high, so
// widths stay below that and tall bitmaps are blended in bands of rows.
constexpr LONG kMaxBitmapWidth = 32766;
constexpr LONG kMaxBitmapHeight = 1 << 20;
constexpr std::int64_t kMaxBitmapPixels = std::int64_t{1} << 26;

int BitsPerPixel(PixelLayout layout);

// Makes a zero-filled bitmap, bottom-up or top-down; null for an empty or
// oversized size or when memory runs out.
HBITMAP CreateBitmap(LONG width, LONG height, PixelLayout layout, bool bottom_up);

}  // namespace devedu::framework

struct HBITMAP__ {
  LONG width = 0;
  LONG height = 0;
  devedu::framework::PixelLayout layout = devedu::framework::PixelLayout::kBgra32;
  bool bottom_up = true;
  LONG stride = 0;  // bytes from one row to the next in memory, positive
  std::unique_ptr<std::uint8_t[]> pixels;
  HDC selected_into = nullptr;

  int bits_per_pixel() const { return devedu::framework::BitsPerPixel(layout); }
  // The top row, and the signed distance from a row to the one below it.
  std::uint8_t* top_row() const {
    return bottom_up ? pixels.get() + static_cast<std::ptrdiff_t>(height - 1) * stride
                     : pixels.get();
  }
  LONG pitch() const { return bottom_up ? -stride : stride; }
  std::uint8_t* row(LONG y) const { return top_row() + static_cast<std::ptrdiff_t>(y) * pitch(); }
};

struct HDC__ {
  HBITMAP bitmap = nullptr;
  // Device coordinates are logical ones plus the origin; the extent is
  // kept and, as in the platform's text mapping mode, scales nothing.
  CPoint viewport_origin;
  CSize viewport_extent{1, 1};
};

#endif  // DEVEDU_FRAMEWORK_IMAGE_BITMAP_H_
