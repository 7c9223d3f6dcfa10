// Tiling pieces and drawing all nine of them.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "devedu/skin.h"

namespace {

// The size of the first of two pieces that has a bitmap; 0 when neither has.
template <typename Size>
int SizeOfFirstPresent(const ATL::CImage& first, const ATL::CImage& second, Size size) {
  if (!first.IsNull()) return size(first);
  if (!second.IsNull()) return size(second);
  return 0;
}

int WidthOf(const ATL::CImage& img) { return img.GetWidth(); }
int HeightOf(const ATL::CImage& img) { return img.GetHeight(); }

// Blends the top-left `width` x `height` of `img` once at (x, y).
void DrawPart(const ATL::CImage& img, HDC hdc, int x, int y, int width, int height) {
  img.AlphaBlend(hdc, x, y, width, height, 0, 0, width, height);
}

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

}  // namespace

void CTQFulllNinePatch::Draw(const ATL::CImage& img, HDC hdc, const CRect& rc) {
  const int w = img.GetWidth();
  const int h = img.GetHeight();
  // A piece without pixels has no tile step.
  if (w <= 0 || h <= 0 || rc.top >= rc.bottom) return;
  // A row of tiles goes as one strip: blending long rows once costs little
  // more than the pixels, where a call per small tile pays pixman's setup
  // and short spans each time. Without a strip the tiles go one by one.
  ATL::CImage strip;
  const ATL::CImage& row = rc.Width() > w && RepeatAcross(img, rc.Width(), strip) ? strip : img;
  const int step = row.GetWidth();
  for (LONG y = rc.top; y < rc.bottom; y += h) {
    const int th = std::min<LONG>(h, rc.bottom - y);
    for (LONG x = rc.left; x < rc.right; x += step) {
      DrawPart(row, hdc, x, y, std::min<LONG>(step, rc.right - x), th);
    }
  }
}

void CTQFulllNinePatch::Draw(const ATL::CImage& img, HDC hdc, const CPoint& pt) {
  DrawPart(img, hdc, pt.x, pt.y, img.GetWidth(), img.GetHeight());
}

CRect CTQFulllNinePatch::RectMake(int x, int y, int cx, int cy) {
  return CRect(x, y, x + cx, y + cy);
}

int CTQFulllNinePatch::GetLeftEdgeWidth() const {
  return SizeOfFirstPresent(m_imgTopLeft, m_imgBottomLeft, WidthOf);
}
int CTQFulllNinePatch::GetRightEdgeWidth() const {
  return SizeOfFirstPresent(m_imgTopRight, m_imgBottomRight, WidthOf);
}
int CTQFulllNinePatch::GetUpperEdgeHeight() const {
  return SizeOfFirstPresent(m_imgTopLeft, m_imgTopRight, HeightOf);
}
int CTQFulllNinePatch::GetLowerEdgeHeight() const {
  return SizeOfFirstPresent(m_imgBottomLeft, m_imgBottomRight, HeightOf);
}

void CTQFulllNinePatch::Draw(CDC* pDC, const CRect& rc) {
  HDC hdc = pDC ? pDC->GetSafeHdc() : nullptr;
  const int left_w = GetLeftEdgeWidth();
  const int right_w = GetRightEdgeWidth();
  const int top_h = GetUpperEdgeHeight();
  const int bottom_h = GetLowerEdgeHeight();
  const int centre_w = rc.Width() - right_w - left_w;
  const int centre_h = rc.Height() - bottom_h - top_h;
  if (centre_w > 0) {
    if (centre_h > 0) {
      Draw(m_imgCenter, hdc, RectMake(rc.left + left_w, rc.top + top_h, centre_w, centre_h));
    }
    if (top_h > 0) Draw(m_imgTop, hdc, RectMake(rc.left + left_w, rc.top, centre_w, top_h));
    if (bottom_h > 0) {
      Draw(m_imgBottom, hdc, RectMake(rc.left + left_w, rc.bottom - bottom_h, centre_w, bottom_h));
    }
  }
  if (centre_h > 0) {
    if (left_w > 0) Draw(m_imgLeft, hdc, RectMake(rc.left, rc.top + top_h, left_w, centre_h));
    if (right_w > 0) {
      Draw(m_imgRight, hdc, RectMake(rc.right - right_w, rc.top + top_h, right_w, centre_h));
    }
  }
  struct Corner {
    const ATL::CImage& img;
    int width;
    int height;
    LONG x;
    LONG y;
  };
  const Corner corners[] = {
      {m_imgTopLeft, left_w, top_h, rc.left, rc.top},
      {m_imgTopRight, right_w, top_h, rc.right - right_w, rc.top},
      {m_imgBottomLeft, left_w, bottom_h, rc.left, rc.bottom - bottom_h},
      {m_imgBottomRight, right_w, bottom_h, rc.right - right_w, rc.bottom - bottom_h},
  };
  for (const Corner& corner : corners) {
    if (corner.width > 0 && corner.height > 0 && !corner.img.IsNull()) {
      DrawPart(corner.img, hdc, corner.x, corner.y, corner.width, corner.height);
    }
  }
}
