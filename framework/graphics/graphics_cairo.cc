// Graphics over cairo: an image surface straight on the bitmap's pixels.
// A bottom-up bitmap's rows run upwards in memory, so its context starts
// with a transform that turns y around; everything drawn lands in the
// bitmap at once, beside what the caller writes to the pixels directly.
#include <cairo.h>

#include "devedu/graphics.h"

namespace Gdiplus {

Graphics::Graphics(HDC dc) {
  BITMAP info;
  if (!dc || !devedu::GetBitmap(devedu::GetCurrentBitmap(dc), &info) || info.bmBitsPixel != 32)
    return;
  surface_ = cairo_image_surface_create_for_data(static_cast<unsigned char*>(info.bmBits),
                                                 CAIRO_FORMAT_ARGB32, info.bmWidth, info.bmHeight,
                                                 info.bmWidthBytes);
  cairo_ = cairo_create(surface_);
  if (info.bmBottomUp) {
    cairo_translate(cairo_, 0, info.bmHeight);
    cairo_scale(cairo_, 1, -1);
  }
  status_ = cairo_status(cairo_) == CAIRO_STATUS_SUCCESS ? Ok : GenericError;
}

Graphics::~Graphics() {
  Flush();
  if (cairo_) cairo_destroy(cairo_);
  if (surface_) cairo_surface_destroy(surface_);
}

void Graphics::Flush() {
  if (surface_) cairo_surface_flush(surface_);
}

}  // namespace Gdiplus
