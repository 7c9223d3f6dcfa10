// Bitmaps and memory device contexts.
#include "framework/image/bitmap.h"

#include <limits>
#include <new>

namespace devedu::framework {

// Returns 16 for both 16-bit layouts; 0 only for a value outside the enum.
int BitsPerPixel(PixelLayout layout) {
  switch (layout) {
    case PixelLayout::kRgb555:
    case PixelLayout::kRgb565:
      return 16;
    case PixelLayout::kBgr24:
      return 24;
    case PixelLayout::kBgra32:
      return 32;
  }
  return 0;
}

HBITMAP CreateBitmap(LONG width, LONG height, PixelLayout layout, bool bottom_up) {
  // The pixel count is multiplied in 64 bits, so a large width times height cannot overflow before
  // the limit check.
  if (width <= 0 || height <= 0 || width > kMaxBitmapWidth || height > kMaxBitmapHeight ||
      std::int64_t{width} * height > kMaxBitmapPixels) {
    return nullptr;
  }
  auto bitmap = std::make_unique<HBITMAP__>();
  bitmap->width = width;
  bitmap->height = height;
  bitmap->layout = layout;
  bitmap->bottom_up = bottom_up;
  // Each row rounds up to whole 32-bit words: width 3 at 24 bits gives (72 + 31) / 32 = 3 words,
  // 12 bytes.
  bitmap->stride = (width * BitsPerPixel(layout) + 31) / 32 * 4;
  const size_t size = static_cast<size_t>(bitmap->stride) * static_cast<size_t>(height);
  // The trailing () zero-fills the pixels; nothrow turns an allocation failure into nullptr, and
  // the unique_ptr then frees the half-built bitmap.
  bitmap->pixels.reset(new (std::nothrow) std::uint8_t[size]());
  if (!bitmap->pixels) return nullptr;
  return bitmap.release();
}

}  // namespace devedu::framework

namespace devedu {

HBITMAP CreateDIBSection(LONG width, LONG height, WORD bits_per_pixel) {
  using framework::PixelLayout;
  PixelLayout layout;
  switch (bits_per_pixel) {
    case 16:
      layout = PixelLayout::kRgb555;
      break;
    case 24:
      layout = PixelLayout::kBgr24;
      break;
    case 32:
      layout = PixelLayout::kBgra32;
      break;
    default:
      return nullptr;
  }
  // The sign chooses the row order; the most negative value has no size.
  if (height == std::numeric_limits<LONG>::min()) return nullptr;
  // A positive height is bottom-up; -2 gives a 2-row top-down bitmap.
  return framework::CreateBitmap(width, height > 0 ? height : -height, layout, height > 0);
}

bool GetBitmap(HBITMAP bitmap, BITMAP* info) {
  if (!bitmap || !info) return false;
  *info = BITMAP{bitmap->width,
                 bitmap->height,
                 bitmap->stride,
                 static_cast<WORD>(bitmap->bits_per_pixel()),
                 bitmap->bottom_up ? TRUE : FALSE,
                 bitmap->pixels.get()};
  return true;
}

bool DeleteObject(HBITMAP bitmap) {
  // A bitmap still selected into a context is refused and stays alive.
  if (!bitmap || bitmap->selected_into) return false;
  delete bitmap;
  return true;
}

// The context argument is ignored; nullptr only when allocation fails.
HDC CreateCompatibleDC(HDC) { return new (std::nothrow) HDC__; }

bool DeleteDC(HDC dc) {
  if (!dc) return false;
  // Frees the bitmap's selection so it can be deleted later; the bitmap itself is not deleted.
  if (dc->bitmap) dc->bitmap->selected_into = nullptr;
  delete dc;
  return true;
}

HBITMAP SelectObject(HDC dc, HBITMAP bitmap) {
  // A bitmap belongs to one context at a time; reselecting it into the same context is allowed.
  // Returns the previous bitmap, or nullptr both when there was none and when the call is refused.
  if (!dc || !bitmap || (bitmap->selected_into && bitmap->selected_into != dc)) return nullptr;
  HBITMAP previous = dc->bitmap;
  if (previous) previous->selected_into = nullptr;
  dc->bitmap = bitmap;
  bitmap->selected_into = dc;
  return previous;
}

HBITMAP GetCurrentBitmap(HDC dc) { return dc ? dc->bitmap : nullptr; }

}  // namespace devedu

CDC::~CDC() { DeleteDC(); }

// An attached context is not owned, so DeleteDC and the destructor only forget it.
BOOL CDC::Attach(HDC dc) {
  if (m_hDC || !dc) return FALSE;
  m_hDC = dc;
  owned_ = false;
  return TRUE;
}

HDC CDC::Detach() {
  HDC dc = m_hDC;
  m_hDC = nullptr;
  owned_ = false;
  return dc;
}

BOOL CDC::CreateCompatibleDC(CDC* compatible_with) {
  if (m_hDC) return FALSE;
  m_hDC = devedu::CreateCompatibleDC(compatible_with ? compatible_with->m_hDC : nullptr);
  owned_ = m_hDC != nullptr;
  return m_hDC ? TRUE : FALSE;
}

// A context that is not owned is not deleted, yet the call still reports TRUE.
BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  const bool deleted = owned_ ? devedu::DeleteDC(m_hDC) : true;
  m_hDC = nullptr;
  owned_ = false;
  return deleted ? TRUE : FALSE;
}

HBITMAP CDC::SelectObject(HBITMAP bitmap) { return devedu::SelectObject(m_hDC, bitmap); }

BOOL CDC::AlphaBlend(int x_dest, int y_dest, int width_dest, int height_dest, CDC* source,
                     int x_source, int y_source, int width_source, int height_source,
                     BLENDFUNCTION blend) {
  // A null source CDC becomes a null HDC, which AlphaBlend refuses.
  return devedu::AlphaBlend(m_hDC, x_dest, y_dest, width_dest, height_dest,
                            source ? source->m_hDC : nullptr, x_source, y_source, width_source,
                            height_source, blend)
             ? TRUE
             : FALSE;
}
