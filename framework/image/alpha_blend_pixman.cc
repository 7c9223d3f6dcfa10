// AlphaBlend through pixman: PIXMAN_OP_OVER on a8r8g8b8 takes the source as
// premultiplied, which is the platform's own rule to the last bit, so skins
// tuned for it keep their look.
#include <pixman.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "framework/image/alpha_blend.h"
#include "framework/image/bitmap.h"
#include "framework/image/pixel_rect.h"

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
    case PixelLayout::kRgb555:
      return PIXMAN_x1r5g5b5;
    case PixelLayout::kRgb565:
      return PIXMAN_r5g6b5;
    case PixelLayout::kBgr24:
      return PIXMAN_r8g8b8;
    case PixelLayout::kBgra32:
      return source_alpha ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8;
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

}  // namespace

bool BlendBitmap(HBITMAP dest, std::int64_t x_dest, std::int64_t y_dest, HBITMAP source,
                 std::int64_t x_source, std::int64_t y_source, std::int64_t width,
                 std::int64_t height, BLENDFUNCTION blend) {
  if (!dest || !source || blend.BlendOp != AC_SRC_OVER || blend.BlendFlags != 0 || width < 0 ||
      height < 0 ||
      !PixelRect::FromCorner(x_source, y_source, width, height)
           .Within(PixelRect::Bitmap(source->width, source->height))) {
    return false;
  }
  const PixelRect to = PixelRect::FromCorner(x_dest, y_dest, width, height)
                           .Intersect(PixelRect::Bitmap(dest->width, dest->height));
  if (to.empty()) return true;
  // Whatever the clip cut off the destination's corner, it cuts off the
  // source's too. Every value from here on lies inside one of the bitmaps.
  const auto from_x = static_cast<int>(x_source + (to.left - x_dest));
  const auto from_y = static_cast<int>(y_source + (to.top - y_dest));
  const auto to_x = static_cast<int>(to.left);
  const auto to_y = static_cast<int>(to.top);
  const auto columns = static_cast<int>(to.width());
  const auto all_rows = static_cast<int>(to.height());
  const bool source_alpha =
      (blend.AlphaFormat & AC_SRC_ALPHA) && source->layout == PixelLayout::kBgra32;
  PixmanImage mask = ConstantAlphaMask(blend.SourceConstantAlpha);
  for (int done = 0; done < all_rows; done += kBandRows) {
    const int rows = std::min(kBandRows, all_rows - done);
    PixmanImage into = BandImage(*dest, to_y + done, rows, true);
    PixmanImage from = BandImage(*source, from_y + done, rows, source_alpha);
    if (!into || !from) return false;
    pixman_image_composite32(PIXMAN_OP_OVER, from.get(), mask.get(), into.get(), from_x, 0, 0, 0,
                             to_x, 0, columns, rows);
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
  return framework::BlendBitmap(dest->bitmap, std::int64_t{x_dest} + dest->viewport_origin.x,
                                std::int64_t{y_dest} + dest->viewport_origin.y, source->bitmap,
                                std::int64_t{x_source} + source->viewport_origin.x,
                                std::int64_t{y_source} + source->viewport_origin.y, width_source,
                                height_source, blend);
}

}  // namespace devedu
