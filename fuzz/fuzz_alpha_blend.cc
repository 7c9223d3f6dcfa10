// AlphaBlend with any geometry: bitmaps of every depth and row order,
// viewport origins and rectangles anywhere in int. A blend whose source
// rectangle leaves its bitmap must fail and change nothing; any blend may
// change only the destination pixels its rectangle covers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "devedu/gdi.h"
#include "devedu/image.h"
#include "fuzz/fuzz_geometry.h"

namespace {

// One blend's inputs: a viewport origin for each device context, then the destination and source
// rectangles in logical coordinates.
struct Geometry {
  CPoint dest_origin, source_origin;
  int x_dest, y_dest, width_dest, height_dest, x_source, y_source, width_source, height_source;
};

// Every coordinate comes from FuzzedCoordinate, so it is mostly small but sometimes at or near
// either end of int.
Geometry FuzzedGeometry(FuzzedDataProvider& input) {
  Geometry g{};
  g.dest_origin = CPoint(FuzzedCoordinate(input), FuzzedCoordinate(input));
  g.source_origin = CPoint(FuzzedCoordinate(input), FuzzedCoordinate(input));
  g.x_dest = FuzzedCoordinate(input);
  g.y_dest = FuzzedCoordinate(input);
  g.width_dest = FuzzedCoordinate(input);
  g.height_dest = FuzzedCoordinate(input);
  g.x_source = FuzzedCoordinate(input);
  g.y_source = FuzzedCoordinate(input);
  // Independent sizes would nearly always differ, and the blend would then always be expected to
  // fail; sharing the destination size lets the success path be reached often.
  const bool same_size = input.ConsumeBool();
  g.width_source = same_size ? g.width_dest : FuzzedCoordinate(input);
  g.height_source = same_size ? g.height_dest : FuzzedCoordinate(input);
  return g;
}

// Whether device pixel (x, y) lies in the blend's destination rectangle.
bool Covered(const Geometry& g, int x, int y) {
  // Logical x plus origin is the device x, summed in 64 bits because both can be near the ends of
  // int; for example x_dest 5 with origin -3 gives left 2, and width 4 covers x 2 to 5, while a
  // negative width covers nothing.
  const std::int64_t left = std::int64_t{g.x_dest} + g.dest_origin.x;
  const std::int64_t top = std::int64_t{g.y_dest} + g.dest_origin.y;
  return x >= left && x < left + g.width_dest && y >= top && y < top + g.height_dest;
}

// The source rectangle, moved by the source origin, must lie fully inside the bitmap and have no
// negative size.
bool SourceInside(const Geometry& g, const ATL::CImage& source) {
  const std::int64_t x = std::int64_t{g.x_source} + g.source_origin.x;
  const std::int64_t y = std::int64_t{g.y_source} + g.source_origin.y;
  return g.width_source >= 0 && g.height_source >= 0 && x >= 0 && y >= 0 &&
         x + g.width_source <= source.GetWidth() && y + g.height_source <= source.GetHeight();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  ATL::CImage source, dest;
  if (!FuzzedImage(input, source, 24) || !FuzzedImage(input, dest, 24)) return 0;
  const Geometry g = FuzzedGeometry(input);
  // Field order is blend operation, flags, constant alpha, alpha format; only the constant alpha
  // varies here.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, input.ConsumeIntegral<BYTE>(), AC_SRC_ALPHA};
  // One time in eight the operation becomes any byte, which may still equal AC_SRC_OVER, so the
  // expectation tests the value and not this branch.
  if (input.ConsumeIntegralInRange(0, 7) == 0) blend.BlendOp = input.ConsumeIntegral<BYTE>();
  const std::vector<std::uint8_t> before = PixelBytes(dest);

  HDC to = dest.GetDC();
  HDC from = source.GetDC();
  devedu::SetViewportOrgEx(to, g.dest_origin.x, g.dest_origin.y, nullptr);
  devedu::SetViewportOrgEx(from, g.source_origin.x, g.source_origin.y, nullptr);
  const bool blended =
      devedu::AlphaBlend(to, g.x_dest, g.y_dest, g.width_dest, g.height_dest, from, g.x_source,
                         g.y_source, g.width_source, g.height_source, blend);
  // A blend is expected to succeed exactly when the operation is AC_SRC_OVER, the sizes match and
  // the source stays inside its bitmap; the destination rectangle may lie anywhere.
  const bool valid = blend.BlendOp == AC_SRC_OVER && g.width_dest == g.width_source &&
                     g.height_dest == g.height_source && SourceInside(g, source);
  if (blended != valid) std::abort();
  // The image's own blend reads from its pixels without an origin.
  Geometry own = g;
  // The copy differs from g only in its zero source origin, so SourceInside judges the image's own
  // blend by the raw source coordinates.
  own.source_origin = CPoint(0, 0);
  const bool own_blended =
      source.AlphaBlend(to, g.x_dest, g.y_dest, g.width_dest, g.height_dest, g.x_source, g.y_source,
                        g.width_source, g.height_source, blend.SourceConstantAlpha,
                        blend.BlendOp) != FALSE;
  const bool own_valid = blend.BlendOp == AC_SRC_OVER && g.width_dest == g.width_source &&
                         g.height_dest == g.height_source && SourceInside(own, source);
  if (own_blended != own_valid) std::abort();
  CRect box;
  // The destination context must still answer a clip box query after both blends.
  if (!devedu::GetClipBox(to, &box)) std::abort();
  source.ReleaseDC();
  dest.ReleaseDC();

  const std::vector<std::uint8_t> after = PixelBytes(dest);
  const int pixel_bytes = dest.GetBPP() / 8;
  for (std::size_t i = 0; i < after.size(); ++i) {
    // PixelBytes packs rows without padding, so byte index over pixel size gives the pixel; at 24
    // bits and width 5, byte 17 is pixel 5, which is x 0, y 1.
    const int pixel = static_cast<int>(i) / pixel_bytes;
    const int x = pixel % dest.GetWidth();
    const int y = pixel / dest.GetWidth();
    // Only a blend that reported success grants room to change, and only inside its own
    // destination rectangle.
    const bool may_change = (blended && Covered(g, x, y)) || (own_blended && Covered(own, x, y));
    if (after[i] != before[i] && !may_change) std::abort();
  }
  return 0;
}
