// Solid fills and one-pixel outlines on a device context's bitmap.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "devedu/gdi.h"
#include "framework/image/bitmap.h"
#include "framework/image/pixel_rect.h"

namespace {

using devedu::framework::PixelLayout;
using devedu::framework::PixelRect;

// One pixel of a colour as the bitmap stores it, lowest address first.
struct PixelBytes {
  std::uint8_t bytes[4];
  int count;
};

PixelBytes Encode(COLORREF colour, PixelLayout layout) {
  const unsigned r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
  unsigned packed = 0;
  switch (layout) {
    case PixelLayout::kRgb555:
      packed = (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
      break;
    case PixelLayout::kRgb565:
      packed = (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
      break;
    case PixelLayout::kBgr24:
      return {{static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g),
               static_cast<std::uint8_t>(r), 0},
              3};
    case PixelLayout::kBgra32:
      return {{static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g),
               static_cast<std::uint8_t>(r), 0},
              4};
  }
  return {{static_cast<std::uint8_t>(packed & 0xFF), static_cast<std::uint8_t>(packed >> 8), 0, 0},
          2};
}

// The rectangle of `cx` x `cy` pixels at (x, y), a negative size counting
// left or up from there.
PixelRect Normalised(std::int64_t x, std::int64_t y, std::int64_t cx, std::int64_t cy) {
  return {std::min(x, x + cx), std::min(y, y + cy), std::max(x, x + cx), std::max(y, y + cy)};
}

void Fill(HDC dc, std::int64_t x, std::int64_t y, std::int64_t cx, std::int64_t cy,
          COLORREF colour) {
  HBITMAP bitmap = devedu::GetCurrentBitmap(dc);
  if (!bitmap) return;
  // Wide arithmetic keeps sizes near the ends of int from overflowing.
  const PixelRect area = Normalised(x + dc->viewport_origin.x, y + dc->viewport_origin.y, cx, cy)
                             .Intersect(PixelRect::Bitmap(bitmap->width, bitmap->height));
  if (area.empty()) return;
  const PixelBytes pixel = Encode(colour, bitmap->layout);
  for (auto row = static_cast<LONG>(area.top); row < area.bottom; ++row) {
    std::uint8_t* at = bitmap->row(row) + static_cast<std::ptrdiff_t>(area.left) * pixel.count;
    for (std::int64_t column = area.left; column < area.right; ++column, at += pixel.count)
      std::memcpy(at, pixel.bytes, static_cast<size_t>(pixel.count));
  }
}

// The top and left edges stop one pixel short, so the right and bottom
// edges own the two corners they share with them.
void Outline(HDC dc, std::int64_t x, std::int64_t y, std::int64_t cx, std::int64_t cy,
             COLORREF top_left, COLORREF bottom_right) {
  Fill(dc, x, y, cx - 1, 1, top_left);
  Fill(dc, x, y, 1, cy - 1, top_left);
  Fill(dc, x + cx, y, -1, cy, bottom_right);
  Fill(dc, x, y + cy, cx, -1, bottom_right);
}

}  // namespace

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour) {
  Fill(m_hDC, x, y, cx, cy, colour);
}

void CDC::FillSolidRect(const CRect* rect, COLORREF colour) {
  if (!rect) return;
  Fill(m_hDC, rect->left, rect->top, std::int64_t{rect->right} - rect->left,
       std::int64_t{rect->bottom} - rect->top, colour);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF top_left, COLORREF bottom_right) {
  Outline(m_hDC, x, y, cx, cy, top_left, bottom_right);
}

void CDC::Draw3dRect(const CRect* rect, COLORREF top_left, COLORREF bottom_right) {
  if (!rect) return;
  Outline(m_hDC, rect->left, rect->top, std::int64_t{rect->right} - rect->left,
          std::int64_t{rect->bottom} - rect->top, top_left, bottom_right);
}
