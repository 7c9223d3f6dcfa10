// Cutting and drawing nine-patch images with any geometry: an inner image
// of any depth cut at any stretch rectangle, drawn into any destination
// rectangle of a canvas of any depth whose viewport origin lies anywhere
// in int. Drawing must end quickly and may change only the canvas pixels
// of the destination, widened by the largest piece on each side (pieces
// larger than a small or turned-over destination overhang it).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "devedu/skin.h"
#include "fuzz/fuzz_geometry.h"

namespace {

constexpr int kLargestInner = 12;

CRect FuzzedRect(FuzzedDataProvider& input) {
  return CRect(FuzzedCoordinate(input), FuzzedCoordinate(input), FuzzedCoordinate(input),
               FuzzedCoordinate(input));
}

// Whether device pixel (x, y) may be drawn: inside `rc`, taken with its
// edges in either order (corners of a turned-over rectangle still draw),
// widened by `margin`, in logical coordinates.
bool MayChange(const CRect& rc, const CPoint& origin, int margin, int x, int y) {
  const std::int64_t lx = std::int64_t{x} - origin.x;
  const std::int64_t ly = std::int64_t{y} - origin.y;
  const auto near = [margin](std::int64_t v, LONG a, LONG b) {
    return v >= std::int64_t{std::min(a, b)} - margin && v < std::int64_t{std::max(a, b)} + margin;
  };
  return near(lx, rc.left, rc.right) && near(ly, rc.top, rc.bottom);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  ATL::CImage inner;
  if (!FuzzedImage(input, inner, kLargestInner)) return 0;
  CRect stretch = FuzzedRect(input);
  CRect content = FuzzedRect(input);
  std::unique_ptr<CTQNinePatch> patch(
      CTQNinePatch::CreateNinePatch(inner.Detach(), stretch, content, 0, 0));
  if (!patch) return 0;

  ATL::CImage canvas;
  if (!FuzzedImage(input, canvas, 48)) return 0;
  const CPoint origin(FuzzedCoordinate(input), FuzzedCoordinate(input));
  const CRect rc = FuzzedRect(input);
  const std::vector<std::uint8_t> before = PixelBytes(canvas);
  CDC dc;
  dc.Attach(canvas.GetDC());
  devedu::SetViewportOrgEx(dc.GetSafeHdc(), origin.x, origin.y, nullptr);
  patch->Draw(&dc, rc);
  dc.Detach();
  canvas.ReleaseDC();

  const std::vector<std::uint8_t> after = PixelBytes(canvas);
  const int pixel_bytes = canvas.GetBPP() / 8;
  for (std::size_t i = 0; i < after.size(); ++i) {
    const int pixel = static_cast<int>(i) / pixel_bytes;
    if (after[i] != before[i] && !MayChange(rc, origin, kLargestInner, pixel % canvas.GetWidth(),
                                            pixel / canvas.GetWidth())) {
      std::abort();
    }
  }
  return 0;
}
