// Cutting the inner image of a nine-patch file into its pieces.
#include "devedu/skin.h"
#include "skin/framework_exception_report.h"

namespace {

// Blends `rc` of `img` onto a new image of the same depth and hands its
// bitmap over; null when the new image cannot be made or `rc` leaves `img`.
// The new image is bottom-up and starts fully transparent.
HBITMAP CopyRectangle(ATL::CImage& img, const CRect& rc) {
  ATL::CImage copy;
  // The copy takes the source's bit depth, so a 32-bit source with alpha gives a 32-bit piece.
  if (!copy.Create(rc.Width(), rc.Height(), img.GetBPP())) return nullptr;
  HDC dc = copy.GetDC();
  // The source region starts at the top-left of `rc` and keeps its size, so the blend is a 1:1
  // copy onto the transparent new image.
  const bool copied =
      img.AlphaBlend(dc, 0, 0, rc.Width(), rc.Height(), rc.left, rc.top, rc.Width(), rc.Height());
  copy.ReleaseDC();
  // Detach hands ownership of the bitmap to the caller. On failure, `copy` still holds the bitmap
  // and destroys it as it goes out of scope.
  return copied ? copy.Detach() : nullptr;
}

}  // namespace

HBITMAP CTQNinePatch::AsNinePatchImage(ATL::CImage& img) {
  const int width = img.GetWidth();
  const int height = img.GetHeight();
  // This drops the one-pixel border of the file. For example, a 12×8 image yields the 10×6 region
  // (1,1)-(11,7), and anything under 3 pixels on either side gives null.
  if (width - 2 < 1 || height - 2 < 1) return nullptr;
  return CopyRectangle(img, CRect(1, 1, width - 1, height - 1));
}

HBITMAP CTQNinePatch::extractImage(ATL::CImage& img, const CRect& rc) {
  // Only the sizes are compared here; the position is left to the blend.
  if (rc.Width() > img.GetWidth() || rc.Height() > img.GetHeight()) return nullptr;
  return CopyRectangle(img, rc);
}

CTQNinePatch* CTQNinePatch::CreateNinePatch(HBITMAP hInner, CRect& rcStretch, CRect& rcContent,
                                            int bTileVertically, int bTileHorizontally) {
  if (!hInner) return nullptr;
  return devedu::skin::ReportingFrameworkExceptions<CTQNinePatch*>(
      [&]() -> CTQNinePatch* {
        ATL::CImage inner;
        // From here `inner` owns hInner. It either detaches the bitmap into the single-piece patch
        // or destroys it when the lambda returns, since the pieces are copies.
        inner.Attach(hInner);
        inner.SetHasAlphaChannel(true);
        const int w = inner.GetWidth();
        const int h = inner.GetHeight();
        const LONG l = rcStretch.left, t = rcStretch.top, r = rcStretch.right, b = rcStretch.bottom;
        // An axis has edges when the stretch rectangle stops short of the image on either side of
        // it.
        const bool horizontal_edges = l > 0 || r < w;
        const bool vertical_edges = t > 0 || b < h;
        if (!horizontal_edges && !vertical_edges) {
          // With no edges, the whole image becomes the centre and is handed over without copying.
          return new CTQNinePatch(inner.Detach(), rcContent, bTileVertically, bTileHorizontally);
        }
        auto cut = [&inner](LONG left, LONG top, LONG right, LONG bottom) {
          return extractImage(inner, CRect(left, top, right, bottom));
        };
        HBITMAP center = cut(l, t, r, b);
        if (!vertical_edges) {
          HBITMAP left = cut(0, t, l, b);
          return new CTQHorizontalNinePatch(center, rcContent, bTileVertically, bTileHorizontally,
                                            left, cut(r, t, w, b));
        }
        if (!horizontal_edges) {
          HBITMAP top = cut(l, 0, r, t);
          return new CTQVerticalNinePatch(center, rcContent, bTileVertically, bTileHorizontally,
                                          top, cut(l, b, r, h));
        }
        // For example, a 30×20 image with stretch (5,4)-(25,16) gives four 5×4 corners, 5×12 left
        // and right strips, 20×4 top and bottom strips and a 20×12 centre.
        HBITMAP top_left = cut(0, 0, l, t);
        HBITMAP bottom_left = cut(0, b, l, h);
        HBITMAP top_right = cut(r, 0, w, t);
        HBITMAP bottom_right = cut(r, b, w, h);
        HBITMAP left = cut(0, t, l, b);
        HBITMAP right = cut(r, t, w, b);
        HBITMAP top = cut(l, 0, r, t);
        // The constructor takes the four corners first (top-left, top-right, bottom-left,
        // bottom-right), then left, right, top and bottom. This differs from the order of the cuts
        // above.
        return new CTQFulllNinePatch(center, rcContent, bTileVertically, bTileHorizontally,
                                     top_left, top_right, bottom_left, bottom_right, left, right,
                                     top, cut(l, b, r, h));
      },
      nullptr);
}
