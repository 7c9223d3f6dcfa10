// Device-independent bitmaps, memory device contexts and per-pixel alpha
// blending between them: the drawing services skins are built on.
//
// A bitmap is a block of pixels the library owns: 16 bits (5-5-5 or 5-6-5),
// 24 bits (blue, green, red) or 32 bits (blue, green, red, alpha) per pixel,
// rows padded to four bytes, stored bottom-up (the top row last in memory)
// or top-down. A device context draws into the bitmap selected into it.
#ifndef DEVEDU_GDI_H_
#define DEVEDU_GDI_H_

#include "devedu/exception.h"
#include "devedu/export.h"
#include "devedu/types.h"

#if !defined(_WIN32)
// Elsewhere than on Windows, the platform's names and values for bitmaps,
// contexts and blending; on Windows they are <windows.h>'s own.
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HDC__;
using HDC = HDC__*;

// How AlphaBlend combines source and destination.
constexpr BYTE AC_SRC_OVER = 0x00;
constexpr BYTE AC_SRC_ALPHA = 0x01;
struct BLENDFUNCTION {
  BYTE BlendOp;              // AC_SRC_OVER
  BYTE BlendFlags;           // 0
  BYTE SourceConstantAlpha;  // 255: the source's own alpha only
  BYTE AlphaFormat;          // AC_SRC_ALPHA: the source's alpha byte counts
};

// What GetBitmap reports. `bmBits` is the lowest address of the pixels;
// `bmBottomUp` tells whether that is the bottom row.
struct BITMAP {
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmBitsPixel;
  BOOL bmBottomUp;
  void* bmBits;
};

// GetDeviceCaps indexes.
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
#endif  // !_WIN32

namespace devedu {

// CreateDIBSection() makes a zero-filled bitmap of `width` x |height|
// pixels, bottom-up when `height` is positive and top-down when negative,
// as a device-independent bitmap section does. `bits_per_pixel` is 16
// (5-5-5), 24 or 32. Null for other depths, an empty size or a bitmap too
// large to allocate.
DEVEDU_API HBITMAP CreateDIBSection(LONG width, LONG height, WORD bits_per_pixel);

// GetBitmap() fills `info`; false for a null bitmap.
DEVEDU_API bool GetBitmap(HBITMAP bitmap, BITMAP* info);

// DeleteObject() frees a bitmap that is not selected into a device context;
// false for null or a selected bitmap, which stays alive.
DEVEDU_API bool DeleteObject(HBITMAP bitmap);

// A memory device context; `compatible_with` is accepted and ignored, as
// every memory context here draws the same way. DeleteDC frees the context,
// not its selected bitmap.
DEVEDU_API HDC CreateCompatibleDC(HDC compatible_with);
DEVEDU_API bool DeleteDC(HDC dc);

// SelectObject() selects `bitmap` into `dc` and returns the bitmap selected
// before (null when none). A bitmap is selected into one context at a time:
// selecting it into a second one fails and returns null.
DEVEDU_API HBITMAP SelectObject(HDC dc, HBITMAP bitmap);
DEVEDU_API HBITMAP GetCurrentBitmap(HDC dc);

// The viewport of a context: its origin is added to the logical
// coordinates that fills and blends are given, on either side of a blend.
// Its extent is kept for the caller and, as in the platform's text mapping
// mode, scales nothing. The Set functions return the previous value in
// `previous` when it is not null; all are false for a null context.
DEVEDU_API bool SetViewportOrgEx(HDC dc, int x, int y, CPoint* previous);
DEVEDU_API bool GetViewportOrgEx(HDC dc, CPoint* origin);
DEVEDU_API bool SetViewportExtEx(HDC dc, int cx, int cy, CSize* previous);
DEVEDU_API bool GetViewportExtEx(HDC dc, CSize* extent);

// GetClipBox() gives the pixels of the selected bitmap in the context's
// logical coordinates (the bitmap's rectangle moved back by the viewport
// origin), cut to the range of LONG: the only place where fills and blends
// change pixels. False for a null context or one without a bitmap.
DEVEDU_API bool GetClipBox(HDC dc, CRect* box);

// GetDeviceCaps() answers BITSPIXEL (the selected bitmap's depth, 32 for a
// context without one) and PLANES (1); 0 for other indexes or no context.
DEVEDU_API int GetDeviceCaps(HDC dc, int index);

// AlphaBlend() blends the source rectangle onto the destination rectangle
// with the source-over rule on premultiplied colour: d = s + (1 - sa) d,
// where the source is first scaled by SourceConstantAlpha. A source without
// AC_SRC_ALPHA, or of 16 or 24 bits, counts as opaque. Both rectangles have
// the same size (nothing is stretched); the source rectangle lies inside its
// bitmap, the destination is clipped to its own. False, drawing nothing, for
// other blend operations or flags, different sizes, or a context without a
// bitmap.
DEVEDU_API bool AlphaBlend(HDC dest, int x_dest, int y_dest, int width_dest, int height_dest,
                           HDC source, int x_source, int y_source, int width_source,
                           int height_source, BLENDFUNCTION blend);

}  // namespace devedu

// The framework's device-context object: owns the memory context it
// creates, wraps one it is attached to.
class DEVEDU_API CDC : public CObject {
 public:
  CDC() = default;
  ~CDC() override;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC GetSafeHdc() const { return m_hDC; }
  BOOL Attach(HDC dc);
  HDC Detach();

  // Creates a memory context; `compatible_with` may be null.
  BOOL CreateCompatibleDC(CDC* compatible_with);
  BOOL DeleteDC();

  HBITMAP SelectObject(HBITMAP bitmap);
  BOOL AlphaBlend(int x_dest, int y_dest, int width_dest, int height_dest, CDC* source,
                  int x_source, int y_source, int width_source, int height_source,
                  BLENDFUNCTION blend);

  // FillSolidRect() paints the rectangle of `cx` x `cy` pixels at (x, y) in
  // one colour, clipped to the selected bitmap; a negative size extends the
  // rectangle left or up from (x, y). 32-bit pixels get alpha 0, as the
  // platform's solid fills leave it; 16-bit pixels keep the top bits of each
  // component. Nothing happens without a selected bitmap.
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
  void FillSolidRect(const CRect* rect, COLORREF colour);
  // Draw3dRect() draws the one-pixel outline of the rectangle: its top and
  // left edges in `top_left`, its right and bottom edges (both corners they
  // reach included) in `bottom_right`.
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF top_left, COLORREF bottom_right);
  void Draw3dRect(const CRect* rect, COLORREF top_left, COLORREF bottom_right);

  HDC m_hDC = nullptr;

 private:
  bool owned_ = false;
};

#endif  // DEVEDU_GDI_H_
