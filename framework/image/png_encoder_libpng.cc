// PNG encoding through libpng's simplified interface, into memory first so
// that the file is replaced whole or not at all.
#include <png.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/base/last_error.h"
#include "framework/files/file_replacement.h"
#include "framework/image/bitmap.h"
#include "framework/image/image_encoder.h"

namespace devedu::framework {
namespace {

// The PNG file's bytes; empty when libpng cannot encode the bitmap.
std::vector<unsigned char> EncodePng(HBITMAP bitmap) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(bitmap->width);
  image.height = static_cast<png_uint_32>(bitmap->height);
  image.format = bitmap->layout == PixelLayout::kBgra32 ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
  // libpng takes the lowest address and a negative stride for bottom-up rows.
  const png_int_32 stride = bitmap->bottom_up ? -bitmap->stride : bitmap->stride;
  png_alloc_size_t size = 0;
  std::vector<unsigned char> bytes;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, bitmap->pixels.get(), stride, nullptr)) {
    bytes.resize(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, bitmap->pixels.get(), stride,
                                   nullptr))
      bytes.clear();
    bytes.resize(bytes.empty() ? 0 : size);
  }
  png_image_free(&image);
  return bytes;
}

}  // namespace

bool SavePngFile(HBITMAP bitmap, const char* path) {
  if (!bitmap || !path || bitmap->bits_per_pixel() < 24) return false;
  const std::vector<unsigned char> bytes = EncodePng(bitmap);
  if (bytes.empty()) return false;
  std::unique_ptr<FileReplacement> file = FileReplacement::Begin(path, "PNG");
  if (!file) return false;
  // A read-only file is refused, as writing over it would be.
  if (!file->target_writable()) {
    SetLastError(EACCES);
    return false;
  }
  return file->Write(bytes.data(), bytes.size()) && file->Finish() && file->Commit();
}

}  // namespace devedu::framework
