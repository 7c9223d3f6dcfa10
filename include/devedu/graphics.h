// The drawing surface a skinned window hands to its client's painting: a
// cairo context directly on the pixels of the bitmap selected into a
// device context. The bitmap must be 32 bits per pixel; its pixels are taken as
// premultiplied blue, green, red, alpha, which is what cairo draws.
#ifndef DEVEDU_GRAPHICS_H_
#define DEVEDU_GRAPHICS_H_

#include "devedu/export.h"
#include "devedu/gdi.h"

using cairo_t = struct _cairo;
using cairo_surface_t = struct _cairo_surface;

namespace Gdiplus {

enum Status { Ok = 0, GenericError = 1, InvalidParameter = 2 };

class DEVEDU_API Graphics {
 public:
  // Draws on the bitmap selected into `dc`; GetLastStatus() is
  // InvalidParameter and GetCairo() null when there is none or it is not
  // 32 bits per pixel.
  explicit Graphics(HDC dc);
  // Finishes the drawing: everything drawn is in the bitmap afterwards.
  ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  static Graphics* FromHDC(HDC dc) { return new Graphics(dc); }

  Status GetLastStatus() const { return status_; }
  // The cairo context, with (0, 0) the bitmap's top-left pixel: on a
  // bottom-up bitmap its transform starts as a turn of the y axis, which
  // drawing keeps (cairo_save/restore, not cairo_identity_matrix).
  cairo_t* GetCairo() const { return cairo_; }
  // Makes everything drawn so far visible in the bitmap's pixels; the
  // caller may then write the pixels directly.
  void Flush();

 private:
  Status status_ = InvalidParameter;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cairo_ = nullptr;
};

}  // namespace Gdiplus

#endif  // DEVEDU_GRAPHICS_H_
