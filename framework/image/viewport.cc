// A context's viewport and what it says about its device.
#include <algorithm>
#include <limits>

#include "devedu/gdi.h"
#include "framework/image/bitmap.h"
#include "framework/image/pixel_rect.h"

namespace devedu {

bool SetViewportOrgEx(HDC dc, int x, int y, CPoint* previous) {
  if (!dc) return false;
  if (previous) *previous = dc->viewport_origin;
  dc->viewport_origin = CPoint(x, y);
  return true;
}

bool GetViewportOrgEx(HDC dc, CPoint* origin) {
  if (!dc || !origin) return false;
  *origin = dc->viewport_origin;
  return true;
}

bool SetViewportExtEx(HDC dc, int cx, int cy, CSize* previous) {
  if (!dc) return false;
  if (previous) *previous = dc->viewport_extent;
  dc->viewport_extent = CSize(cx, cy);
  return true;
}

bool GetViewportExtEx(HDC dc, CSize* extent) {
  if (!dc || !extent) return false;
  *extent = dc->viewport_extent;
  return true;
}

bool GetClipBox(HDC dc, CRect* box) {
  if (!dc || !dc->bitmap || !box) return false;
  const auto cut = [](std::int64_t v) {
    return static_cast<LONG>(std::clamp<std::int64_t>(v, std::numeric_limits<LONG>::min(),
                                                      std::numeric_limits<LONG>::max()));
  };
  const framework::PixelRect logical =
      framework::PixelRect::Bitmap(dc->bitmap->width, dc->bitmap->height)
          .Offset(-std::int64_t{dc->viewport_origin.x}, -std::int64_t{dc->viewport_origin.y});
  *box = CRect(cut(logical.left), cut(logical.top), cut(logical.right), cut(logical.bottom));
  return true;
}

int GetDeviceCaps(HDC dc, int index) {
  if (!dc) return 0;
  if (index == PLANES) return 1;
  if (index == BITSPIXEL) return dc->bitmap ? dc->bitmap->bits_per_pixel() : 32;
  return 0;
}

}  // namespace devedu
