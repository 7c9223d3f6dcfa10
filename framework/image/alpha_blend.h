// Per-pixel alpha blending of one bitmap onto another.
#ifndef DEVEDU_FRAMEWORK_IMAGE_ALPHA_BLEND_H_
#define DEVEDU_FRAMEWORK_IMAGE_ALPHA_BLEND_H_

#include <cstdint>

#include "devedu/gdi.h"

namespace devedu::framework {

// BlendBitmap() blends the `width` x `height` rectangle of `source` at
// (x_source, y_source) onto `dest` at (x_dest, y_dest) as AlphaBlend does.
// False, drawing nothing, when the blend function is not one AlphaBlend
// takes, the size is negative or the source rectangle leaves its bitmap;
// the destination rectangle is clipped to its bitmap.
// Coordinates are 64-bit so that callers can add a viewport origin to a
// 32-bit coordinate without overflow.
bool BlendBitmap(HBITMAP dest, std::int64_t x_dest, std::int64_t y_dest, HBITMAP source,
                 std::int64_t x_source, std::int64_t y_source, std::int64_t width,
                 std::int64_t height, BLENDFUNCTION blend);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_IMAGE_ALPHA_BLEND_H_
