// Blending and tiling pieces, limited to what the context's bitmap covers.
#include "skin/piece_drawing.h"

#include <algorithm>
#include <cstring>

namespace devedu::skin {
namespace {

// Makes `strip` `width` pixels wide, with `img` repeated across it from its
// left edge: the same pixels the tiles would blend. False when it cannot be
// made.
bool RepeatAcross(const ATL::CImage& img, int width, ATL::CImage& strip) {
  // A new 16-bit image is 5-5-5 whatever layout the piece has, so a 16-bit
  // piece goes into a 32-bit strip once by a blend, which reads it as the
  // blend onto the canvas would; the copies across take it from there.
  const bool widened = img.GetBPP() == 16;
  if (!strip.Create(width, img.GetHeight(), widened ? 32 : img.GetBPP())) return false;
  strip.SetHasAlphaChannel(img.HasAlphaChannel());
  const ATL::CImage* source = &img;
  if (widened) {
    const BOOL blended = img.AlphaBlend(strip.GetDC(), 0, 0);
    strip.ReleaseDC();
    if (!blended) return false;
    source = &strip;
  }
  const int first = widened ? img.GetWidth() : 0;
  const size_t pixel_bytes = strip.GetBPP() / 8;
  const auto* from = static_cast<const std::uint8_t*>(source->GetBits());
  auto* to = static_cast<std::uint8_t*>(strip.GetBits());
  for (int y = 0; y < img.GetHeight(); ++y, from += source->GetPitch(), to += strip.GetPitch()) {
    for (int x = first; x < width; x += img.GetWidth()) {
      std::memcpy(to + x * pixel_bytes, from, std::min(img.GetWidth(), width - x) * pixel_bytes);
    }
  }
  return true;
}

// The first origin of a grid of `step` from `start` whose tile reaches
// `from`.
std::int64_t FirstTile(std::int64_t start, std::int64_t step, std::int64_t from) {
  return start + (std::max<std::int64_t>(from - start, 0) / step) * step;
}

}  // namespace

PixelRect VisibleArea(HDC hdc) {
  CRect box;
  if (!GetClipBox(hdc, &box)) return {};
  return {box.left, box.top, box.right, box.bottom};
}

void BlendPiece(const ATL::CImage& img, HDC hdc, const PixelRect& visible, std::int64_t x,
                std::int64_t y, std::int64_t width, std::int64_t height) {
  if (width < 0 || height < 0 || width > img.GetWidth() || height > img.GetHeight()) return;
  const PixelRect part = PixelRect::FromCorner(x, y, width, height).Intersect(visible);
  if (part.empty()) return;
  // Inside the visible area every value fits in int.
  const auto w = static_cast<int>(part.width());
  const auto h = static_cast<int>(part.height());
  img.AlphaBlend(hdc, static_cast<int>(part.left), static_cast<int>(part.top), w, h,
                 static_cast<int>(part.left - x), static_cast<int>(part.top - y), w, h);
}

void TilePiece(const ATL::CImage& img, HDC hdc, const PixelRect& area) {
  const int w = img.GetWidth();
  const int h = img.GetHeight();
  // A piece without pixels has no tile step.
  if (w <= 0 || h <= 0) return;
  const PixelRect visible = VisibleArea(hdc).Intersect(area);
  if (visible.empty()) return;
  const std::int64_t first_x = FirstTile(area.left, w, visible.left);
  const std::int64_t first_y = FirstTile(area.top, h, visible.top);
  // A row of tiles goes as one strip: blending long rows once costs little
  // more than the pixels, where a call per small tile pays pixman's setup
  // and short spans each time. Without a strip the tiles go one by one.
  const std::int64_t span = visible.right - first_x;
  ATL::CImage strip;
  const ATL::CImage& row =
      span > w && RepeatAcross(img, static_cast<int>(span), strip) ? strip : img;
  const int step = row.GetWidth();
  for (std::int64_t y = first_y; y < visible.bottom; y += h) {
    const std::int64_t th = std::min<std::int64_t>(h, area.bottom - y);
    for (std::int64_t x = first_x; x < visible.right; x += step) {
      BlendPiece(row, hdc, visible, x, y, std::min<std::int64_t>(step, area.right - x), th);
    }
  }
}

}  // namespace devedu::skin
