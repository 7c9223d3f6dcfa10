// Rectangles of pixels in 64-bit coordinates, for every check of a
// rectangle against a bitmap: a corner plus a size given as 32-bit values,
// or a viewport origin added to a coordinate, never overflows here, so a
// point near the ends of int is judged as it is instead of wrapping round.
#ifndef DEVEDU_FRAMEWORK_IMAGE_PIXEL_RECT_H_
#define DEVEDU_FRAMEWORK_IMAGE_PIXEL_RECT_H_

#include <algorithm>
#include <cstdint>

namespace devedu::framework {

// Half-open: [left, right) x [top, bottom).
struct PixelRect {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t right = 0;
  std::int64_t bottom = 0;

  static constexpr PixelRect FromCorner(std::int64_t x, std::int64_t y, std::int64_t width,
                                        std::int64_t height) {
    return {x, y, x + width, y + height};
  }
  // The pixels of a bitmap of `width` x `height`.
  static constexpr PixelRect Bitmap(std::int64_t width, std::int64_t height) {
    return {0, 0, width, height};
  }

  constexpr std::int64_t width() const { return right - left; }
  constexpr std::int64_t height() const { return bottom - top; }
  constexpr bool empty() const { return right <= left || bottom <= top; }

  constexpr PixelRect Offset(std::int64_t dx, std::int64_t dy) const {
    return {left + dx, top + dy, right + dx, bottom + dy};
  }
  // The part of this rectangle inside `other`; empty when none is.
  constexpr PixelRect Intersect(const PixelRect& other) const {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }
  // Whether every pixel of this rectangle lies in `outer`: a negative size
  // never does; an empty rectangle does when its corner is inside or on
  // the edge of `outer`.
  constexpr bool Within(const PixelRect& outer) const {
    return left <= right && top <= bottom && left >= outer.left && top >= outer.top &&
           right <= outer.right && bottom <= outer.bottom;
  }
};

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_IMAGE_PIXEL_RECT_H_
