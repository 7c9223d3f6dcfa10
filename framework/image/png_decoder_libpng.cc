// PNG decoding through libpng's simplified interface.
#include <png.h>

#include <cstring>

#include "framework/image/bitmap.h"
#include "framework/image/image_decoders.h"

namespace devedu::framework {

HBITMAP DecodePng(const std::uint8_t* data, size_t size) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return nullptr;
  const bool alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
  HBITMAP bitmap =
      image.width <= static_cast<png_uint_32>(kMaxBitmapWidth) &&
              image.height <= static_cast<png_uint_32>(kMaxBitmapHeight)
          ? CreateBitmap(static_cast<LONG>(image.width), static_cast<LONG>(image.height),
                         alpha ? PixelLayout::kBgra32 : PixelLayout::kBgr24, true)
          : nullptr;
  // A negative row stride tells libpng that the first row in memory is the
  // bottom one.
  if (!bitmap ||
      !png_image_finish_read(&image, nullptr, bitmap->pixels.get(), -bitmap->stride, nullptr)) {
    png_image_free(&image);
    delete bitmap;
    return nullptr;
  }
  return bitmap;
}

}  // namespace devedu::framework
