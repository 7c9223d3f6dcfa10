// Blending and tiling nine-patch pieces onto a context, limited to the
// part of the destination that the context's bitmap covers. Geometry is
// 64-bit: a destination rectangle anywhere in the range of int, of any
// size, costs only the tiles that can be seen and never overflows.
#ifndef DEVEDU_SKIN_PIECE_DRAWING_H_
#define DEVEDU_SKIN_PIECE_DRAWING_H_

#include <cstdint>

#include "devedu/gdi.h"
#include "devedu/image.h"
#include "framework/image/pixel_rect.h"

namespace devedu::skin {

using framework::PixelRect;

// Where blends onto `hdc` can change pixels, in its logical coordinates;
// empty without a context or bitmap.
PixelRect VisibleArea(HDC hdc);

// Blends the top-left `width` x `height` of `img` at (x, y), the part of it
// inside `visible` only. Nothing when that rectangle is not inside `img`.
void BlendPiece(const ATL::CImage& img, HDC hdc, const PixelRect& visible, std::int64_t x,
                std::int64_t y, std::int64_t width, std::int64_t height);

// Repeats `img` over `area` from its top-left corner; partial tiles at the
// right and bottom show the image's top-left part. A piece without pixels
// draws nothing.
void TilePiece(const ATL::CImage& img, HDC hdc, const PixelRect& area);

}  // namespace devedu::skin

#endif  // DEVEDU_SKIN_PIECE_DRAWING_H_
