// PNG encoding through libpng's simplified interface.
#include <png.h>

#include <cstring>

#include "framework/image/bitmap.h"
#include "framework/image/image_encoder.h"

namespace devedu::framework {

bool SavePngFile(HBITMAP bitmap, const char* path) {
  if (!bitmap || !path || bitmap->bits_per_pixel() < 24) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(bitmap->width);
  image.height = static_cast<png_uint_32>(bitmap->height);
  image.format = bitmap->layout == PixelLayout::kBgra32 ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
  // libpng takes the lowest address and a negative stride for bottom-up rows.
  const png_int_32 stride = bitmap->bottom_up ? -bitmap->stride : bitmap->stride;
  const bool written =
      png_image_write_to_file(&image, path, 0, bitmap->pixels.get(), stride, nullptr) != 0;
  png_image_free(&image);
  return written;
}

}  // namespace devedu::framework
