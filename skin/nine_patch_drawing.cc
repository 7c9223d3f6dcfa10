// Tiling pieces and drawing all nine of them. Destination geometry is
// 64-bit, so rectangles near the ends of int neither overflow nor wrap.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "devedu/skin.h"
#include "skin/piece_drawing.h"

namespace {

using devedu::skin::PixelRect;

// The size of the first of two pieces that has a bitmap; 0 when neither has.
template <typename Size>
int SizeOfFirstPresent(const ATL::CImage& first, const ATL::CImage& second, Size size) {
  // The first piece wins even when the second differs in size. For example, a 6-wide top-left and
  // an 8-wide bottom-left give a left edge of 6.
  if (!first.IsNull()) return size(first);
  if (!second.IsNull()) return size(second);
  return 0;
}

int WidthOf(const ATL::CImage& img) { return img.GetWidth(); }
int HeightOf(const ATL::CImage& img) { return img.GetHeight(); }

LONG Saturated(std::int64_t value) {
  // For example, 2147483640 + 20 clamps to 2147483647 instead of turning negative.
  return static_cast<LONG>(std::clamp<std::int64_t>(value, std::numeric_limits<LONG>::min(),
                                                    std::numeric_limits<LONG>::max()));
}

}  // namespace

void CTQFulllNinePatch::Draw(const ATL::CImage& img, HDC hdc, const CRect& rc) {
  // This overload tiles the image over all of `rc`. The point overload below instead blends it
  // once at its natural size.
  devedu::skin::TilePiece(img, hdc, {rc.left, rc.top, rc.right, rc.bottom});
}

void CTQFulllNinePatch::Draw(const ATL::CImage& img, HDC hdc, const CPoint& pt) {
  // The image's top-left corner is placed at `pt`, and the visible area of the context is passed
  // along with it.
  devedu::skin::BlendPiece(img, hdc, devedu::skin::VisibleArea(hdc), pt.x, pt.y, img.GetWidth(),
                           img.GetHeight());
}

// The far edges stop at the end of LONG rather than wrap round.
CRect CTQFulllNinePatch::RectMake(int x, int y, int cx, int cy) {
  return CRect(x, y, Saturated(std::int64_t{x} + cx), Saturated(std::int64_t{y} + cy));
}

// The edge widths and heights come from the corners, not from the strips. With neither corner
// present, the edge is 0 and its strip is not drawn.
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
  using devedu::skin::BlendPiece;
  using devedu::skin::TilePiece;
  HDC hdc = pDC ? pDC->GetSafeHdc() : nullptr;
  const PixelRect r{rc.left, rc.top, rc.right, rc.bottom};
  const std::int64_t left_w = GetLeftEdgeWidth();
  const std::int64_t right_w = GetRightEdgeWidth();
  const std::int64_t top_h = GetUpperEdgeHeight();
  const std::int64_t bottom_h = GetLowerEdgeHeight();
  // The centre sizes go negative when `rc` is smaller than the edges combined. For example, a
  // 10-wide `rc` with edges of 6 and 8 gives -4: the centre, top and bottom strips are skipped,
  // while the corners still draw and overlap.
  const std::int64_t centre_w = r.width() - right_w - left_w;
  const std::int64_t centre_h = r.height() - bottom_h - top_h;
  // The top and bottom strips share the centre's width, so they are drawn only when that width is
  // positive.
  if (centre_w > 0) {
    if (centre_h > 0) {
      TilePiece(m_imgCenter, hdc,
                PixelRect::FromCorner(r.left + left_w, r.top + top_h, centre_w, centre_h));
    }
    if (top_h > 0) {
      TilePiece(m_imgTop, hdc, PixelRect::FromCorner(r.left + left_w, r.top, centre_w, top_h));
    }
    if (bottom_h > 0) {
      TilePiece(m_imgBottom, hdc,
                PixelRect::FromCorner(r.left + left_w, r.bottom - bottom_h, centre_w, bottom_h));
    }
  }
  // The left and right strips share the centre's height and depend only on it.
  if (centre_h > 0) {
    if (left_w > 0) {
      TilePiece(m_imgLeft, hdc, PixelRect::FromCorner(r.left, r.top + top_h, left_w, centre_h));
    }
    if (right_w > 0) {
      TilePiece(m_imgRight, hdc,
                PixelRect::FromCorner(r.right - right_w, r.top + top_h, right_w, centre_h));
    }
  }
  struct Corner {
    const ATL::CImage& img;
    std::int64_t width;
    std::int64_t height;
    std::int64_t x;
    std::int64_t y;
  };
  // Each corner is drawn at its own edge sizes, anchored to its corner of `rc`.
  const Corner corners[] = {
      {m_imgTopLeft, left_w, top_h, r.left, r.top},
      {m_imgTopRight, right_w, top_h, r.right - right_w, r.top},
      {m_imgBottomLeft, left_w, bottom_h, r.left, r.bottom - bottom_h},
      {m_imgBottomRight, right_w, bottom_h, r.right - right_w, r.bottom - bottom_h},
  };
  // The visible area is fetched once and shared by all four corner blends.
  const PixelRect visible = devedu::skin::VisibleArea(hdc);
  for (const Corner& corner : corners) {
    // A corner is skipped when it is missing or when either of its sizes is zero.
    if (corner.width > 0 && corner.height > 0 && !corner.img.IsNull()) {
      BlendPiece(corner.img, hdc, visible, corner.x, corner.y, corner.width, corner.height);
    }
  }
}
