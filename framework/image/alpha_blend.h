// Per-pixel alpha blending of one bitmap onto another.
#ifndef DEVEDU_FRAMEWORK_IMAGE_ALPHA_BLEND_H_
#define DEVEDU_FRAMEWORK_IMAGE_ALPHA_BLEND_H_

#include "devedu/gdi.h"

namespace devedu::framework {

// BlendBitmap() blends the `width` x `height` rectangle of `source` at
// (x_source, y_source) onto `dest` at (x_dest, y_dest) as AlphaBlend does.
// False, drawing nothing, when the blend function is not one AlphaBlend
// takes, the size is negative or the source rectangle leaves its bitmap;
// the destination rectangle is clipped to its bitmap.
bool BlendBitmap(HBITMAP dest, int x_dest, int y_dest, HBITMAP source, int x_source,
                 int y_source, int width, int height, BLENDFUNCTION blend);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_IMAGE_ALPHA_BLEND_H_
