// Nine-patch images: skin bitmaps whose one-pixel marker border says which
// part stretches (by tiling) and where content goes. A loaded image is cut
// into up to nine pieces - four corners, four edges and the centre - and
// drawn into a rectangle of any size with the corners unscaled.
//
// Markers are black pixels: opaque black at 32 bits (alpha non-zero, colour
// zero), black at 24 bits, zero at 16 bits. Row 0 carries the horizontal
// stretch range, column 0 the vertical one, the last row and column the
// content ranges; corner (0, 0) asks to tile horizontally, corner
// (0, H-1) vertically. The walks along a strip leave its corner pixels out.
#ifndef DEVEDU_SKIN_H_
#define DEVEDU_SKIN_H_

#include "devedu/exception.h"
#include "devedu/export.h"
#include "devedu/gdi.h"
#include "devedu/image.h"
#include "devedu/types.h"

// A marker run: its first position in inner-image coordinates (image
// coordinate minus 1) and its length; (0, 0) when the strip has none.
struct DEVEDU_API CRange {
  int nStart = 0;
  int nLength = 0;
  friend bool operator==(const CRange&, const CRange&) = default;
};

// The plain kind: the whole inner image is the centre, tiled over the
// destination. The static operations read and cut nine-patch images.
class DEVEDU_API CTQNinePatch : public CObject {
 public:
  CTQNinePatch();
  // Takes ownership of `hCenter` and marks it as having alpha.
  CTQNinePatch(HBITMAP hCenter, const CRect& rcContent, int bTileVertically, int bTileHorizontally);
  ~CTQNinePatch() override;
  CTQNinePatch(const CTQNinePatch&) = delete;
  CTQNinePatch& operator=(const CTQNinePatch&) = delete;

  // Draws the pieces into `rc` of the context; nothing without a context.
  virtual void Draw(CDC* pDC, const CRect& rc);

  // Loads and cuts the file; null when it cannot be read or is smaller than
  // 3 x 3. A fault while loading is reported by the crash report filter and
  // gives null; a framework exception is reported by its ReportError.
  static CTQNinePatch* LoadNinePatchFromFile(const char* path);
  // The same without the fault guard.
  static CTQNinePatch* LoadNinePatchFromFileInSafeBlock(const char* path);
  // TRUE when the file loads and its stretch region is not empty.
  static BOOL IsNinePatchImage(const char* path);

  // Clears the colour of fully transparent pixels of a 32-bit image, so
  // they add nothing to a blend that takes colour as premultiplied.
  static void SetBlackAlphaFromWhite(ATL::CImage& img);
  // The image without its marker border (caller owns it); null when there
  // is no inner pixel.
  static HBITMAP AsNinePatchImage(ATL::CImage& img);
  // A copy of `rc` of the image (caller owns it); null when `rc` is empty
  // or does not fit inside the image.
  static HBITMAP extractImage(ATL::CImage& img, const CRect& rc);

  // The first marker run of row 0 (row H-1 when `bLower`), or of column 0
  // (column W-1 when `bRight`).
  static CRange GetBlackPixelRangeInUpperStrip(ATL::CImage& img, int bLower);
  static CRange GetBlackPixelRangeInLeftStrip(ATL::CImage& img, int bRight);
  // The stretch and content rectangles in inner-image coordinates.
  static CRect GetStretchableRegion(ATL::CImage& img);
  static CRect GetContentRegion(ATL::CImage& img);
  static BOOL IsTileCenterHorizontally(ATL::CImage& img);
  static BOOL IsTileCenterVertically(ATL::CImage& img);

  // Cuts `hInner` by the stretch rectangle into the kind it calls for:
  // plain when it covers the image, horizontal or vertical when it leaves
  // edges on one axis only, full otherwise. Takes ownership of `hInner`;
  // null when it is null.
  static CTQNinePatch* CreateNinePatch(HBITMAP hInner, CRect& rcStretch, CRect& rcContent,
                                       int bTileVertically, int bTileHorizontally);

  ATL::CImage m_imgCenter;
  CRect m_rcContent;
  int m_bTileVertically = 0;
  int m_bTileHorizontally = 0;
};

// Left | centre | right, each tiled over the destination's height.
class DEVEDU_API CTQHorizontalNinePatch : public CTQNinePatch {
 public:
  CTQHorizontalNinePatch();
  CTQHorizontalNinePatch(HBITMAP hCenter, const CRect& rcContent, int bTileVertically,
                         int bTileHorizontally, HBITMAP hLeft, HBITMAP hRight);
  ~CTQHorizontalNinePatch() override;
  void Draw(CDC* pDC, const CRect& rc) override;

  ATL::CImage m_imgLeft;
  ATL::CImage m_imgRight;
};

// Top / centre / bottom, each tiled over the destination's width.
class DEVEDU_API CTQVerticalNinePatch : public CTQNinePatch {
 public:
  CTQVerticalNinePatch();
  CTQVerticalNinePatch(HBITMAP hCenter, const CRect& rcContent, int bTileVertically,
                       int bTileHorizontally, HBITMAP hTop, HBITMAP hBottom);
  ~CTQVerticalNinePatch() override;
  void Draw(CDC* pDC, const CRect& rc) override;

  ATL::CImage m_imgTop;
  ATL::CImage m_imgBottom;
};

// All nine pieces: corners once, edges and centre tiled between them.
class DEVEDU_API CTQFulllNinePatch : public CTQNinePatch {
 public:
  CTQFulllNinePatch();
  CTQFulllNinePatch(HBITMAP hCenter, const CRect& rcContent, int bTileVertically,
                    int bTileHorizontally, HBITMAP hTopLeft, HBITMAP hTopRight, HBITMAP hBottomLeft,
                    HBITMAP hBottomRight, HBITMAP hLeft, HBITMAP hRight, HBITMAP hTop,
                    HBITMAP hBottom);
  ~CTQFulllNinePatch() override;
  void Draw(CDC* pDC, const CRect& rc) override;

  // Tiles `img` over `rc`, partial tiles showing the image's top-left part;
  // an image without pixels draws nothing.
  static void Draw(const ATL::CImage& img, HDC hdc, const CRect& rc);
  // Draws `img` once, unscaled, with its top-left corner at `pt`.
  static void Draw(const ATL::CImage& img, HDC hdc, const CPoint& pt);
  // The rectangle (x, y, x + cx, y + cy).
  static CRect RectMake(int x, int y, int cx, int cy);

  // The sizes the corners give the border; 0 where no corner has a bitmap.
  int GetLeftEdgeWidth() const;
  int GetRightEdgeWidth() const;
  int GetUpperEdgeHeight() const;
  int GetLowerEdgeHeight() const;

  ATL::CImage m_imgTop;
  ATL::CImage m_imgBottom;
  ATL::CImage m_imgLeft;
  ATL::CImage m_imgRight;
  ATL::CImage m_imgTopLeft;
  ATL::CImage m_imgBottomLeft;
  ATL::CImage m_imgTopRight;
  ATL::CImage m_imgBottomRight;
};

#endif  // DEVEDU_SKIN_H_
