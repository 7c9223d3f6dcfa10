// Solid fills and one-pixel outlines on a device context's bitmap.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "devedu/gdi.h"
#include "framework/image/bitmap.h"

namespace {

using devedu::framework::PixelLayout;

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

// The pixels [begin, end) of one axis that `size` pixels from `start` cover
// (counted backwards when negative), cut to [0, limit). Wide arithmetic
// keeps sizes near the ends of int from overflowing.
struct Span {
  LONG begin;
  LONG end;
};

Span Clip(std::int64_t start, std::int64_t size, LONG limit) {
  std::int64_t begin = start;
  std::int64_t end = start + size;
  if (end < begin) std::swap(begin, end);
  begin = std::clamp<std::int64_t>(begin, 0, limit);
  end = std::clamp<std::int64_t>(end, begin, limit);
  return {static_cast<LONG>(begin), static_cast<LONG>(end)};
}

void Fill(HDC dc, std::int64_t x, std::int64_t y, std::int64_t cx, std::int64_t cy,
          COLORREF colour) {
  HBITMAP bitmap = devedu::GetCurrentBitmap(dc);
  if (!bitmap) return;
  const Span columns = Clip(x + dc->viewport_origin.x, cx, bitmap->width);
  const Span rows = Clip(y + dc->viewport_origin.y, cy, bitmap->height);
  const PixelBytes pixel = Encode(colour, bitmap->layout);
  for (LONG row = rows.begin; row < rows.end; ++row) {
    std::uint8_t* at = bitmap->row(row) + static_cast<std::ptrdiff_t>(columns.begin) * pixel.count;
    for (LONG column = columns.begin; column < columns.end; ++column, at += pixel.count)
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
