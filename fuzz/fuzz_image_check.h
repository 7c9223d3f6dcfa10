// What every decoded bitmap must satisfy, checked by the image fuzzers: a
// size inside the limits, every byte of every row readable, and a blend of
// the whole image that succeeds.
#ifndef DEVEDU_FUZZ_FUZZ_IMAGE_CHECK_H_
#define DEVEDU_FUZZ_FUZZ_IMAGE_CHECK_H_

#include <cstdlib>

#include "devedu/gdi.h"
#include "devedu/image.h"
#include "framework/image/bitmap.h"

inline void CheckDecodedBitmap(HBITMAP bitmap) {
  if (!bitmap) return;
  if (bitmap->width <= 0 || bitmap->height <= 0 ||
      bitmap->width > devedu::framework::kMaxBitmapWidth ||
      bitmap->height > devedu::framework::kMaxBitmapHeight) {
    std::abort();
  }
  unsigned sum = 0;
  const int row_bytes = bitmap->width * bitmap->bits_per_pixel() / 8;
  for (LONG y = 0; y < bitmap->height; ++y) {
    for (int i = 0; i < row_bytes; ++i) sum += bitmap->row(y)[i];
  }
  ATL::CImage image, canvas;
  image.Attach(bitmap);
  image.SetHasAlphaChannel(sum % 2 == 0);
  if (!canvas.Create(16, 16, 32)) std::abort();
  HDC dc = canvas.GetDC();
  if (!image.AlphaBlend(dc, -3, -3)) std::abort();
  canvas.ReleaseDC();
}

#endif  // DEVEDU_FUZZ_FUZZ_IMAGE_CHECK_H_
