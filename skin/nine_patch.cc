// The nine-patch kinds: what each holds and how it draws.
#include <cstdint>

#include "devedu/skin.h"
#include "skin/piece_drawing.h"

namespace {

using devedu::skin::PixelRect;

// Takes ownership of `bitmap` (when there is one) as a piece with alpha.
void AttachPiece(ATL::CImage& piece, HBITMAP bitmap) {
  // A null bitmap leaves `piece` empty, so every optional edge or corner can be passed straight
  // through here.
  if (!bitmap) return;
  piece.Attach(bitmap);
  // Tells CImage that the fourth channel of the attached bitmap is alpha.
  piece.SetHasAlphaChannel(true);
}

// Three pieces along one axis: `lead` at the start, `trail` at the end and
// `middle` tiled between, each tiled across the other axis. `Span` builds
// the destination rectangle of a piece from its start and size on the axis,
// in 64 bits as the extent is.
template <typename Span>
void DrawThreePieces(HDC dc, std::int64_t extent, const ATL::CImage& lead,
                     const ATL::CImage& middle, const ATL::CImage& trail, std::int64_t lead_size,
                     std::int64_t trail_size, Span span) {
  using devedu::skin::TilePiece;
  // The middle size goes negative when the two ends together exceed the extent. For example,
  // extent 10 with lead 4 and trail 8 gives a middle of -2, so no middle is drawn; the lead covers
  // 0..4 and the trail covers 2..10.
  const std::int64_t middle_size = extent - lead_size - trail_size;
  if (middle_size > 0) TilePiece(middle, dc, span(lead_size, middle_size));
  if (lead_size > 0) TilePiece(lead, dc, span(0, lead_size));
  // The trail is tiled last, so where the ends overlap it covers the lead (2..4 in the example
  // above). Zero-size ends are skipped entirely.
  if (trail_size > 0) TilePiece(trail, dc, span(extent - trail_size, trail_size));
}

// A null CDC gives a null HDC instead of dereferencing the pointer.
HDC SafeHdc(CDC* pDC) { return pDC ? pDC->GetSafeHdc() : nullptr; }

}  // namespace

CTQNinePatch::CTQNinePatch() = default;

// The content rectangle and tile flags are stored as given. Only the centre is attached here; each
// derived kind attaches its own edges after this runs.
CTQNinePatch::CTQNinePatch(HBITMAP hCenter, const CRect& rcContent, int bTileVertically,
                           int bTileHorizontally)
    : m_rcContent(rcContent),
      m_bTileVertically(bTileVertically),
      m_bTileHorizontally(bTileHorizontally) {
  AttachPiece(m_imgCenter, hCenter);
}

CTQNinePatch::~CTQNinePatch() = default;

void CTQNinePatch::Draw(CDC* pDC, const CRect& rc) {
  // Only the centre is drawn, tiled across all of `rc`.
  devedu::skin::TilePiece(m_imgCenter, SafeHdc(pDC), {rc.left, rc.top, rc.right, rc.bottom});
}

CTQHorizontalNinePatch::CTQHorizontalNinePatch() = default;

CTQHorizontalNinePatch::CTQHorizontalNinePatch(HBITMAP hCenter, const CRect& rcContent,
                                               int bTileVertically, int bTileHorizontally,
                                               HBITMAP hLeft, HBITMAP hRight)
    : CTQNinePatch(hCenter, rcContent, bTileVertically, bTileHorizontally) {
  // Either end bitmap may be null, and the pieces take ownership of whatever is passed.
  AttachPiece(m_imgLeft, hLeft);
  AttachPiece(m_imgRight, hRight);
}

CTQHorizontalNinePatch::~CTQHorizontalNinePatch() = default;

void CTQHorizontalNinePatch::Draw(CDC* pDC, const CRect& rc) {
  // The rectangle is widened to 64 bits, so `left + start + size` in the span below cannot
  // overflow LONG.
  const PixelRect r{rc.left, rc.top, rc.right, rc.bottom};
  // The ends keep their natural widths. For example, `rc` 0..100 with a 10-wide left and a 12-wide
  // right gives left 0..10, the centre tiled over 10..88 and right 88..100, each spanning the full
  // height of `rc`.
  DrawThreePieces(SafeHdc(pDC), r.width(), m_imgLeft, m_imgCenter, m_imgRight, m_imgLeft.GetWidth(),
                  m_imgRight.GetWidth(), [&r](std::int64_t start, std::int64_t size) {
                    return PixelRect{r.left + start, r.top, r.left + start + size, r.bottom};
                  });
}

CTQVerticalNinePatch::CTQVerticalNinePatch() = default;

CTQVerticalNinePatch::CTQVerticalNinePatch(HBITMAP hCenter, const CRect& rcContent,
                                           int bTileVertically, int bTileHorizontally, HBITMAP hTop,
                                           HBITMAP hBottom)
    : CTQNinePatch(hCenter, rcContent, bTileVertically, bTileHorizontally) {
  AttachPiece(m_imgTop, hTop);
  AttachPiece(m_imgBottom, hBottom);
}

CTQVerticalNinePatch::~CTQVerticalNinePatch() = default;

void CTQVerticalNinePatch::Draw(CDC* pDC, const CRect& rc) {
  const PixelRect r{rc.left, rc.top, rc.right, rc.bottom};
  // This is the vertical counterpart: the heights of the top and bottom pieces set the bands, and
  // each band spans the full width of `rc`.
  DrawThreePieces(SafeHdc(pDC), r.height(), m_imgTop, m_imgCenter, m_imgBottom,
                  m_imgTop.GetHeight(), m_imgBottom.GetHeight(),
                  [&r](std::int64_t start, std::int64_t size) {
                    return PixelRect{r.left, r.top + start, r.right, r.top + start + size};
                  });
}

CTQFulllNinePatch::CTQFulllNinePatch() = default;

CTQFulllNinePatch::CTQFulllNinePatch(HBITMAP hCenter, const CRect& rcContent, int bTileVertically,
                                     int bTileHorizontally, HBITMAP hTopLeft, HBITMAP hTopRight,
                                     HBITMAP hBottomLeft, HBITMAP hBottomRight, HBITMAP hLeft,
                                     HBITMAP hRight, HBITMAP hTop, HBITMAP hBottom)
    : CTQNinePatch(hCenter, rcContent, bTileVertically, bTileHorizontally) {
  // Every edge and corner bitmap is optional; a null one leaves that piece empty.
  AttachPiece(m_imgTop, hTop);
  AttachPiece(m_imgBottom, hBottom);
  AttachPiece(m_imgLeft, hLeft);
  AttachPiece(m_imgRight, hRight);
  AttachPiece(m_imgTopLeft, hTopLeft);
  AttachPiece(m_imgBottomLeft, hBottomLeft);
  AttachPiece(m_imgTopRight, hTopRight);
  AttachPiece(m_imgBottomRight, hBottomRight);
}

CTQFulllNinePatch::~CTQFulllNinePatch() = default;
