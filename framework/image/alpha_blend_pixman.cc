// AlphaBlend through pixman: PIXMAN_OP_OVER on a8r8g8b8 takes the source as
// premultiplied, which is the platform's own rule to the last bit, so skins
// tuned for it keep their look.
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "framework/image/alpha_blend.h"
#include "framework/image/bitmap.h"

namespace devedu::framework {
namespace {

// pixman ignores images of 32767 rows or more; tall blends go in bands.
constexpr int kBandRows = 8192;

struct ImageDeleter {
  void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, ImageDeleter>;

pixman_format_code_t FormatOf(const HBITMAP__& bitmap, bool source_alpha) {
  switch (bitmap.layout) {
    case PixelLayout::kRgb555: return PIXMAN_x1r5g5b5;
    case PixelLayout::kRgb565: return PIXMAN_r5g6b5;
    case PixelLayout::kBgr24: return PIXMAN_r8g8b8;
    case PixelLayout::kBgra32: return source_alpha ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8;
  }
  return PIXMAN_a8r8g8b8;
}

// `rows` rows of `bitmap` from `first_row` down, as pixman sees them: the
// top row's address and the signed distance between rows.
PixmanImage BandImage(const HBITMAP__& bitmap, int first_row, int rows, bool source_alpha) {
  return PixmanImage(pixman_image_create_bits(
      FormatOf(bitmap, source_alpha), bitmap.width, rows,
      reinterpret_cast<std::uint32_t*>(bitmap.row(first_row)), bitmap.pitch()));
}

// A solid mask that scales the source by the constant alpha; none at 255.
PixmanImage ConstantAlphaMask(BYTE alpha) {
  if (alpha == 255) return nullptr;
  const pixman_color_t color{0, 0, 0, static_cast<std::uint16_t>(alpha * 257)};
  return PixmanImage(pixman_image_create_solid_fill(&color));
}

bool Clip(const HBITMAP__& dest, int& x_dest, int& y_dest, int& x_source, int& y_source,
          int& width, int& height) {
  const int left = std::max(0, -x_dest);
  const int top = std::max(0, -y_dest);
  x_dest += left;
  x_source += left;
  y_dest += top;
  y_source += top;
  width = std::min<std::int64_t>(std::int64_t{width} - left, std::int64_t{dest.width} - x_dest);
  height = std::min<std::int64_t>(std::int64_t{height} - top, std::int64_t{dest.height} - y_dest);
  return width > 0 && height > 0;
}

}  // namespace

bool BlendBitmap(HBITMAP dest, int x_dest, int y_dest, HBITMAP source, int x_source,
                 int y_source, int width, int height, BLENDFUNCTION blend) {
  if (!dest || !source || blend.BlendOp != AC_SRC_OVER || blend.BlendFlags != 0 || width < 0 ||
      height < 0 || x_source < 0 || y_source < 0 ||
      std::int64_t{x_source} + width > source->width ||
      std::int64_t{y_source} + height > source->height) {
    return false;
  }
  if (!Clip(*dest, x_dest, y_dest, x_source, y_source, width, height)) return true;
  const bool source_alpha =
      (blend.AlphaFormat & AC_SRC_ALPHA) && source->layout == PixelLayout::kBgra32;
  PixmanImage mask = ConstantAlphaMask(blend.SourceConstantAlpha);
  for (int done = 0; done < height; done += kBandRows) {
    const int rows = std::min(kBandRows, height - done);
    PixmanImage to = BandImage(*dest, y_dest + done, rows, true);
    PixmanImage from = BandImage(*source, y_source + done, rows, source_alpha);
    if (!to || !from) return false;
    pixman_image_composite32(PIXMAN_OP_OVER, from.get(), mask.get(), to.get(), x_source, 0, 0, 0,
                             x_dest, 0, width, rows);
  }
  return true;
}

}  // namespace devedu::framework

namespace devedu {

bool AlphaBlend(HDC dest, int x_dest, int y_dest, int width_dest, int height_dest, HDC source,
                int x_source, int y_source, int width_source, int height_source,
                BLENDFUNCTION blend) {
  if (!dest || !source || width_dest != width_source || height_dest != height_source) {
    return false;
  }
  return framework::BlendBitmap(dest->bitmap, x_dest + dest->viewport_origin.x,
                                y_dest + dest->viewport_origin.y, source->bitmap,
                                x_source + source->viewport_origin.x,
                                y_source + source->viewport_origin.y, width_source, height_source,
                                blend);
}

}  // namespace devedu
