// Reading the marker border of a nine-patch image.
#include <cstdint>

#include "devedu/skin.h"

namespace {

// Marker pixels are black: opaque at 32 bits, any black at 24, zero at 16.
bool IsMarkerPixel(ATL::CImage& img, int x, int y) {
  const auto* pixel = static_cast<const std::uint8_t*>(img.GetPixelAddress(x, y));
  if (!pixel) return false;
  switch (img.GetBPP()) {
    case 32:
      return pixel[3] != 0 && pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0;
    case 24:
      return pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0;
    case 16:
      return pixel[0] == 0 && pixel[1] == 0;
    default:
      return false;
  }
}

// The first run of marker pixels along a strip, leaving out its two corner
// pixels: those carry the tile flags, and a set flag would otherwise open
// the run at -1 and shift every piece.
template <typename PixelAt>
CRange FirstMarkerRun(int length, PixelAt is_marker) {
  CRange range;
  bool in_run = false;
  for (int i = 1; i < length - 1; ++i) {
    if (is_marker(i)) {
      if (!in_run) range.nStart = i - 1;
      in_run = true;
      ++range.nLength;
    } else if (in_run) {
      break;
    }
  }
  return range;
}

CRect RegionOf(const CRange& horizontal, const CRange& vertical) {
  return CRect(horizontal.nStart, vertical.nStart, horizontal.nStart + horizontal.nLength,
               vertical.nStart + vertical.nLength);
}

}  // namespace

CRange CTQNinePatch::GetBlackPixelRangeInUpperStrip(ATL::CImage& img, int bLower) {
  if (img.IsNull()) return CRange{};
  const int y = bLower ? img.GetHeight() - 1 : 0;
  return FirstMarkerRun(img.GetWidth(), [&](int x) { return IsMarkerPixel(img, x, y); });
}

CRange CTQNinePatch::GetBlackPixelRangeInLeftStrip(ATL::CImage& img, int bRight) {
  if (img.IsNull()) return CRange{};
  const int x = bRight ? img.GetWidth() - 1 : 0;
  return FirstMarkerRun(img.GetHeight(), [&](int y) { return IsMarkerPixel(img, x, y); });
}

CRect CTQNinePatch::GetStretchableRegion(ATL::CImage& img) {
  return RegionOf(GetBlackPixelRangeInUpperStrip(img, FALSE),
                  GetBlackPixelRangeInLeftStrip(img, FALSE));
}

CRect CTQNinePatch::GetContentRegion(ATL::CImage& img) {
  return RegionOf(GetBlackPixelRangeInUpperStrip(img, TRUE),
                  GetBlackPixelRangeInLeftStrip(img, TRUE));
}

BOOL CTQNinePatch::IsTileCenterHorizontally(ATL::CImage& img) {
  return !img.IsNull() && IsMarkerPixel(img, 0, 0);
}

BOOL CTQNinePatch::IsTileCenterVertically(ATL::CImage& img) {
  return !img.IsNull() && IsMarkerPixel(img, 0, img.GetHeight() - 1);
}

void CTQNinePatch::SetBlackAlphaFromWhite(ATL::CImage& img) {
  if (img.GetBPP() != 32) return;
  for (int y = 0; y < img.GetHeight(); ++y) {
    auto* pixel = static_cast<std::uint8_t*>(img.GetPixelAddress(0, y));
    for (int x = 0; x < img.GetWidth(); ++x, pixel += 4) {
      if (pixel[3] == 0) pixel[0] = pixel[1] = pixel[2] = 0;
    }
  }
}
