/*
 * Tests devedu::AlphaBlend and the bitmap and device-context calls beneath it, mostly through
 * ATL::CImage images whose raw pixel bytes are written with Put and read with Get. Blend wraps one
 * whole-image blend between two borrowed contexts; other tests call AlphaBlend on the contexts
 * directly so they can set viewport origins or mismatched sizes. The checks cover the
 * premultiplied over rule on every alpha and destination value, sources read as opaque, 16-bit
 * layouts, constant alpha, both row orders, clipping and refused requests, coordinates near the
 * ends of int, tall bitmaps, bitmap selection, and the limits on creating bitmaps.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "devedu/gdi.h"
#include "devedu/image.h"

namespace {

using Bgra = std::array<std::uint8_t, 4>;

// Constant alpha 255 means ConstantAlphaMask makes no mask, so only the per-pixel alpha counts;
// kOpaque lacks AC_SRC_ALPHA, so even a 32-bit source is read as x8r8g8b8 and its alpha byte is
// ignored.
constexpr BLENDFUNCTION kPerPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
constexpr BLENDFUNCTION kOpaque{AC_SRC_OVER, 0, 255, 0};

// The platform's rule on premultiplied colour: d = s + d (255 - sa) / 255,
// rounded to nearest.
std::uint8_t Over(int s, int sa, int d) {
  // For example s 64, sa 128, d 200: (200 * 127 + 127) / 255 = 25527 / 255 = 100, so the result is
  // 164.
  return static_cast<std::uint8_t>(s + (d * (255 - sa) + 127) / 255);
}

// Copies only GetBPP() / 8 bytes, so on a 24-bit image the fourth byte is dropped, and on a 16-bit
// image the first two bytes land as raw pixel bits.
void Put(ATL::CImage& image, int x, int y, const Bgra& pixel) {
  auto* p = static_cast<std::uint8_t*>(image.GetPixelAddress(x, y));
  for (int i = 0; i < image.GetBPP() / 8; ++i) p[i] = pixel[static_cast<size_t>(i)];
}
Bgra Get(ATL::CImage& image, int x, int y) {
  auto* p = static_cast<std::uint8_t*>(image.GetPixelAddress(x, y));
  // Starts at zero, so bytes a shallower image lacks read as 0.
  Bgra pixel{0, 0, 0, 0};
  for (int i = 0; i < image.GetBPP() / 8; ++i) pixel[static_cast<size_t>(i)] = p[i];
  return pixel;
}

// Blends the whole of `source` onto `dest` at (x, y) through two contexts.
bool Blend(ATL::CImage& dest, int x, int y, ATL::CImage& source, BLENDFUNCTION blend) {
  // Both contexts stay borrowed only for the one call and are released in reverse order;
  // destination and source sizes are passed equal because AlphaBlend refuses any stretch.
  HDC to = dest.GetDC();
  HDC from = source.GetDC();
  const bool done = devedu::AlphaBlend(to, x, y, source.GetWidth(), source.GetHeight(), from, 0, 0,
                                       source.GetWidth(), source.GetHeight(), blend);
  source.ReleaseDC();
  dest.ReleaseDC();
  return done;
}

// Row sa, column d holds one combination, so a single 256 x 256 blend checks all 65536 of them;
// ASSERT_EQ stops at the first mismatch instead of reporting thousands.
TEST(AlphaBlendTest, OverMatchesThePremultipliedRuleForEverySourceAlphaAndDestination) {
  ATL::CImage source, dest;
  ASSERT_TRUE(source.Create(256, 256, 32));
  ASSERT_TRUE(dest.Create(256, 256, 32));
  for (int sa = 0; sa < 256; ++sa) {
    for (int d = 0; d < 256; ++d) {
      // Premultiplied source: blue sa / 2 and green sa never exceed the alpha sa, and red stays 0.
      Put(source, d, sa,
          {static_cast<std::uint8_t>(sa / 2), static_cast<std::uint8_t>(sa), 0,
           static_cast<std::uint8_t>(sa)});
      // Green runs against d as 255 - d, so the rule is checked on a destination channel that
      // falls while alpha rises.
      Put(dest, d, sa,
          {static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(255 - d),
           static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(d)});
    }
  }
  ASSERT_TRUE(Blend(dest, 0, 0, source, kPerPixel));
  for (int sa = 0; sa < 256; ++sa) {
    for (int d = 0; d < 256; ++d) {
      const Bgra want{Over(sa / 2, sa, d), Over(sa, sa, 255 - d), Over(0, sa, d), Over(sa, sa, d)};
      ASSERT_EQ(Get(dest, d, sa), want) << "sa " << sa << " d " << d;
    }
  }
}

struct OpaqueCase {
  const char* name;
  int source_bpp;
  BLENDFUNCTION blend;
};

// AlphaBlend treats a source as having alpha only when the flag is set and the source is 32-bit;
// in all three cases the alpha bytes 0 and 7 must not matter and the result alpha is 255.
TEST(AlphaBlendTest, ASourceWithoutAlphaIsCopiedOpaque) {
  const OpaqueCase cases[] = {
      {"32 bits without the alpha format", 32, kOpaque},
      {"24 bits with the alpha format", 24, kPerPixel},
      {"24 bits", 24, kOpaque},
  };
  for (const auto& c : cases) {
    ATL::CImage source, dest;
    ASSERT_TRUE(source.Create(2, 1, c.source_bpp));
    ASSERT_TRUE(dest.Create(2, 1, 32));
    Put(source, 0, 0, {10, 20, 30, 0});
    Put(source, 1, 0, {40, 50, 60, 7});
    Put(dest, 0, 0, {1, 2, 3, 4});
    ASSERT_TRUE(Blend(dest, 0, 0, source, c.blend)) << c.name;
    EXPECT_EQ(Get(dest, 0, 0), (Bgra{10, 20, 30, 255})) << c.name;
    EXPECT_EQ(Get(dest, 1, 0), (Bgra{40, 50, 60, 255})) << c.name;
  }
}

TEST(AlphaBlendTest, SixteenBitSourcesAndDestinationsConvertByTheirLayout) {
  ATL::CImage source16, dest32, dest16;
  // CreateDIBSection maps 16 bits to kRgb555, read by pixman as x1r5g5b5.
  ASSERT_TRUE(source16.Create(1, 1, 16));  // 5-5-5
  ASSERT_TRUE(dest32.Create(1, 1, 32));
  ASSERT_TRUE(dest16.Create(1, 1, 16));
  // Red fills bits 10 to 14 of 5-5-5; it widens to 255 in the red byte with alpha 255, since
  // x1r5g5b5 has no alpha.
  const std::uint16_t red = 0x1F << 10;
  *static_cast<std::uint16_t*>(source16.GetPixelAddress(0, 0)) = red;
  ASSERT_TRUE(Blend(dest32, 0, 0, source16, kPerPixel));
  EXPECT_EQ(Get(dest32, 0, 0), (Bgra{0, 0, 255, 255}));
  // Half-transparent green over black into 5-5-5: green 0x80 keeps 5 bits.
  ATL::CImage green;
  ASSERT_TRUE(green.Create(1, 1, 32));
  Put(green, 0, 0, {0, 0x80, 0, 0x80});
  ASSERT_TRUE(Blend(dest16, 0, 0, green, kPerPixel));
  // 0x80 >> 3 is 16, placed in the green bits 5 to 9, so the expected pixel is 0x200; the low
  // three bits of green are cut off, not rounded.
  EXPECT_EQ(*static_cast<std::uint16_t*>(dest16.GetPixelAddress(0, 0)), (0x80 >> 3) << 5);
}

TEST(AlphaBlendTest, ConstantAlphaScalesTheSource) {
  ATL::CImage source, dest;
  ASSERT_TRUE(source.Create(1, 1, 32));
  ASSERT_TRUE(dest.Create(1, 1, 32));
  Put(source, 0, 0, {200, 100, 0, 255});
  // Constant alpha 128 becomes a solid mask with alpha 128 * 257 = 32896, the 16-bit form of 128.
  const BLENDFUNCTION half{AC_SRC_OVER, 0, 128, AC_SRC_ALPHA};
  ASSERT_TRUE(Blend(dest, 0, 0, source, half));
  // Source scaled by 128/255 first, then over transparent black.
  auto scale = [](int v) { return static_cast<std::uint8_t>((v * 128 + 127) / 255); };
  EXPECT_EQ(Get(dest, 0, 0), (Bgra{scale(200), scale(100), 0, scale(255)}));
}

// Rows of distinct colours land on the same rows whatever order either
// bitmap keeps them in.
TEST(AlphaBlendTest, RowOrderOfEitherBitmapDoesNotMatter) {
  for (int source_sign : {1, -1}) {
    for (int dest_sign : {1, -1}) {
      ATL::CImage source, dest;
      // A positive height makes a bottom-up bitmap, whose rows run upwards, hence a negative
      // pitch; a negative height makes a top-down one. A row of two 32-bit pixels is 8 bytes.
      ASSERT_TRUE(source.Create(2, 3 * source_sign, 32));
      ASSERT_TRUE(dest.Create(4, 5 * dest_sign, 32));
      EXPECT_EQ(source.GetPitch(), -8 * source_sign);
      for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 2; ++x)
          Put(source, x, y, {static_cast<std::uint8_t>(y * 10 + x), 0, 0, 255});
      }
      // The 2 x 3 source lands on columns 1 and 2, rows 2 to 4 of the 4 x 5 destination; every
      // other pixel must stay zero.
      ASSERT_TRUE(Blend(dest, 1, 2, source, kPerPixel));
      for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 4; ++x) {
          const bool inside = x >= 1 && x < 3 && y >= 2;
          const Bgra want = inside
                                ? Bgra{static_cast<std::uint8_t>((y - 2) * 10 + x - 1), 0, 0, 255}
                                : Bgra{0, 0, 0, 0};
          EXPECT_EQ(Get(dest, x, y), want) << source_sign << dest_sign << " at " << x << "," << y;
        }
      }
    }
  }
}

TEST(AlphaBlendTest, TheDestinationIsClippedAndBadRequestsDrawNothing) {
  ATL::CImage source, dest;
  ASSERT_TRUE(source.Create(3, 3, 32));
  ASSERT_TRUE(dest.Create(3, 3, 32));
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x)
      Put(source, x, y, {static_cast<std::uint8_t>(y * 3 + x + 1), 0, 0, 255});
  }
  HDC to = dest.GetDC();
  HDC from = source.GetDC();
  // At (-1, -2) the clip keeps destination columns 0 to 1 of row 0 and reads source columns 1 to 2
  // of row 2, so dest (x, 0) gets 2 * 3 + (x + 1) + 1, which is the want formula at y 0.
  EXPECT_TRUE(devedu::AlphaBlend(to, -1, -2, 3, 3, from, 0, 0, 3, 3, kPerPixel));
  // Each of these is refused before drawing: a source rectangle leaving the 3 x 3 source, a width
  // stretch from 1 to 2, a BlendOp other than AC_SRC_OVER, nonzero BlendFlags, and a negative
  // width.
  EXPECT_FALSE(devedu::AlphaBlend(to, 0, 0, 2, 2, from, 2, 2, 2, 2, kPerPixel));
  EXPECT_FALSE(devedu::AlphaBlend(to, 0, 0, 2, 2, from, 0, 0, 1, 2, kPerPixel));
  EXPECT_FALSE(devedu::AlphaBlend(to, 0, 0, 1, 1, from, 0, 0, 1, 1, {1, 0, 255, AC_SRC_ALPHA}));
  EXPECT_FALSE(devedu::AlphaBlend(to, 0, 0, 1, 1, from, 0, 0, 1, 1, {AC_SRC_OVER, 1, 255, 0}));
  EXPECT_FALSE(devedu::AlphaBlend(to, 0, 0, -1, 1, from, 0, 0, -1, 1, kPerPixel));
  source.ReleaseDC();
  dest.ReleaseDC();
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 3; ++x) {
      // Only the first, clipped call drew: dest (x, 0) for x 0 and 1 holds x + 8.
      const std::uint8_t want =
          x < 2 && y < 1 ? static_cast<std::uint8_t>((y + 2) * 3 + x + 1 + 1) : 0;
      EXPECT_EQ(Get(dest, x, y)[0], want) << x << "," << y;
    }
  }
}

// Corners near the ends of int, alone or moved by a viewport origin, are
// judged as they are: they once wrapped round onto the bitmaps.
TEST(AlphaBlendTest, CornersNearTheEndsOfIntNeverWrapOntoTheBitmaps) {
  struct Case {
    const char* name;
    CPoint dest_origin;
    CPoint source_origin;
    int x_dest, y_dest, x_source, y_source;
    bool result;
  };
  constexpr int kMax = INT32_MAX;
  constexpr int kMin = INT32_MIN;
  // Source cases must fail because the source rectangle, added up in 64 bits, leaves the source
  // bitmap. Destination cases succeed because the clip leaves nothing to draw, so BlendBitmap
  // returns true without touching a pixel.
  const Case cases[] = {
      {"source column near the end", {}, {}, 0, 0, kMax - 1, 0, false},
      {"source row near the end", {}, {}, 0, 0, 0, kMax, false},
      {"most negative source column", {}, {}, 0, 0, kMin, 0, false},
      {"source origin adds past the end", {}, {kMax, 0}, 0, 0, kMax, 0, false},
      {"source origin adds below the start", {}, {kMin, kMin}, 0, 0, kMin, kMin, false},
      {"destination far right", {}, {}, kMax, 0, 0, 0, true},
      {"destination far left", {}, {}, kMin, kMin, 0, 0, true},
      {"destination origin adds past the end", {kMax, kMax}, {}, kMax, kMax, 0, 0, true},
      {"destination origin adds below the start", {kMin, 0}, {}, kMin, 0, 0, 0, true},
  };
  for (const auto& c : cases) {
    ATL::CImage source, dest;
    ASSERT_TRUE(source.Create(3, 3, 32));
    ASSERT_TRUE(dest.Create(3, 3, 32));
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) Put(source, x, y, {9, 9, 9, 255});
    }
    HDC to = dest.GetDC();
    HDC from = source.GetDC();
    devedu::SetViewportOrgEx(to, c.dest_origin.x, c.dest_origin.y, nullptr);
    devedu::SetViewportOrgEx(from, c.source_origin.x, c.source_origin.y, nullptr);
    EXPECT_EQ(devedu::AlphaBlend(to, c.x_dest, c.y_dest, 3, 3, from, c.x_source, c.y_source, 3, 3,
                                 kPerPixel),
              c.result)
        << c.name;
    // The image's own blend goes through the destination's origin too.
    if (c.result) {
      // The CImage's own AlphaBlend onto the same context must also land off the bitmap and draw
      // nothing.
      EXPECT_TRUE(source.AlphaBlend(to, c.x_dest, c.y_dest, 3, 3, 0, 0, 3, 3)) << c.name;
    }
    source.ReleaseDC();
    dest.ReleaseDC();
    // Whatever each case returned, the destination must still be all zero.
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) EXPECT_EQ(Get(dest, x, y), (Bgra{0, 0, 0, 0})) << c.name;
    }
  }
}

TEST(AlphaBlendTest, BitmapsTallerThanPixmanTakesAreBlendedInBands) {
  // Blending works in bands of 8192 rows, so 40000 rows take five bands, the last one 7232 rows.
  constexpr int kHeight = 40000;
  ATL::CImage source, dest;
  ASSERT_TRUE(source.Create(1, kHeight, 32));
  ASSERT_TRUE(dest.Create(1, kHeight, 32));
  for (int y = 0; y < kHeight; ++y)
    Put(source, 0, y, {static_cast<std::uint8_t>(y % 251), 1, 2, 255});
  ASSERT_TRUE(Blend(dest, 0, 0, source, kPerPixel));
  for (int y = 0; y < kHeight; ++y) {
    ASSERT_EQ(Get(dest, 0, y), (Bgra{static_cast<std::uint8_t>(y % 251), 1, 2, 255})) << y;
  }
}

TEST(DeviceContextTest, ABitmapIsSelectedIntoOneContextAndOutlivesIt) {
  HBITMAP first = devedu::CreateDIBSection(2, 2, 32);
  HBITMAP second = devedu::CreateDIBSection(2, -2, 24);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  CDC one, two;
  ASSERT_TRUE(one.CreateCompatibleDC(nullptr));
  ASSERT_TRUE(two.CreateCompatibleDC(&one));
  // One returns nullptr because it held no bitmap before. Two returns nullptr because first
  // already belongs to one, so two is left without a bitmap.
  EXPECT_EQ(one.SelectObject(first), nullptr);
  EXPECT_EQ(two.SelectObject(first), nullptr);
  EXPECT_EQ(devedu::GetCurrentBitmap(two.GetSafeHdc()), nullptr);
  // A selected bitmap cannot be deleted until selecting another bitmap frees it.
  EXPECT_FALSE(devedu::DeleteObject(first));
  EXPECT_EQ(one.SelectObject(second), first);
  EXPECT_TRUE(devedu::DeleteObject(first));
  BITMAP info{};
  ASSERT_TRUE(devedu::GetBitmap(second, &info));
  EXPECT_EQ(info.bmWidth, 2);
  EXPECT_EQ(info.bmHeight, 2);
  // Two 24-bit pixels are 6 bytes, rounded up to whole 32-bit words: 8. The negative height gives
  // a top-down bitmap, reported with a positive bmHeight.
  EXPECT_EQ(info.bmWidthBytes, 8);
  EXPECT_EQ(info.bmBitsPixel, 24);
  EXPECT_FALSE(info.bmBottomUp);
  // Deleting the context frees second's selection, so second can then be deleted; two is deleted
  // by its destructor.
  EXPECT_TRUE(one.DeleteDC());
  EXPECT_TRUE(devedu::DeleteObject(second));
}

// Each side's viewport origin moves its own coordinates; the extent
// scales nothing.
TEST(DeviceContextTest, ViewportOriginsMoveEachSidesCoordinates) {
  ATL::CImage dest, source;
  ASSERT_TRUE(dest.Create(4, 4, 32));
  ASSERT_TRUE(source.Create(4, 4, 32));
  Put(source, 3, 3, {10, 20, 30, 255});
  HDC to = dest.GetDC();
  HDC from = source.GetDC();
  // Starts at 9, 9 so that a report of the old origin 0, 0 is seen to overwrite it.
  CPoint previous(9, 9);
  ASSERT_TRUE(devedu::SetViewportOrgEx(to, 2, 1, &previous));
  EXPECT_EQ(previous, CPoint(0, 0));
  ASSERT_TRUE(devedu::SetViewportOrgEx(from, 1, 1, nullptr));
  ASSERT_TRUE(devedu::SetViewportExtEx(to, 100, 100, nullptr));
  // Source (2, 2) moved by (1, 1) reads (3, 3), and destination (0, 0) moved by (2, 1) writes (2,
  // 1); the extent of 100 scales neither.
  EXPECT_TRUE(devedu::AlphaBlend(to, 0, 0, 1, 1, from, 2, 2, 1, 1, kPerPixel));
  EXPECT_EQ(devedu::GetDeviceCaps(to, BITSPIXEL), 32);
  EXPECT_EQ(devedu::GetDeviceCaps(to, PLANES), 1);
  source.ReleaseDC();
  dest.ReleaseDC();
  EXPECT_EQ(Get(dest, 2, 1), (Bgra{10, 20, 30, 255}));
  EXPECT_EQ(Get(dest, 0, 0), (Bgra{0, 0, 0, 0}));
  EXPECT_FALSE(devedu::SetViewportOrgEx(nullptr, 0, 0, nullptr));
  EXPECT_EQ(devedu::GetDeviceCaps(nullptr, BITSPIXEL), 0);
}

// The clip box is the bitmap in logical coordinates, cut to LONG.
TEST(DeviceContextTest, TheClipBoxIsTheBitmapMovedBackByTheOrigin) {
  struct Case {
    CPoint origin;
    CRect box;
  };
  // Box is the bitmap rectangle minus the origin, saturated to the LONG range. For example 0 -
  // INT32_MIN does not fit, so left and right both become INT32_MAX, while 0 - INT32_MAX is
  // INT32_MIN + 1.
  const Case cases[] = {
      {CPoint(0, 0), CRect(0, 0, 4, 3)},
      {CPoint(2, -1), CRect(-2, 1, 2, 4)},
      {CPoint(INT32_MIN, INT32_MAX), CRect(INT32_MAX, INT32_MIN + 1, INT32_MAX, INT32_MIN + 4)},
      {CPoint(INT32_MAX, 0), CRect(INT32_MIN + 1, 0, INT32_MIN + 5, 3)},
  };
  ATL::CImage image;
  ASSERT_TRUE(image.Create(4, 3, 32));
  HDC dc = image.GetDC();
  for (const Case& c : cases) {
    // The origin carries over between cases, so each case sets its own.
    devedu::SetViewportOrgEx(dc, c.origin.x, c.origin.y, nullptr);
    CRect box;
    ASSERT_TRUE(devedu::GetClipBox(dc, &box));
    EXPECT_EQ(box, c.box) << c.origin.x << "," << c.origin.y;
  }
  image.ReleaseDC();
  CRect box;
  EXPECT_FALSE(devedu::GetClipBox(nullptr, &box));
  HDC empty = devedu::CreateCompatibleDC(nullptr);
  // A context with no bitmap selected has no clip box.
  EXPECT_FALSE(devedu::GetClipBox(empty, &box));
  devedu::DeleteDC(empty);
}

TEST(DeviceContextTest, BitmapsOfNoSizeOrUnknownDepthAreNotMade) {
  // Refused: zero width, zero height, 8 bits per pixel (no layout), 40000 columns (over the width
  // limit), and INT32_MIN height, which has no positive counterpart.
  EXPECT_EQ(devedu::CreateDIBSection(0, 1, 32), nullptr);
  EXPECT_EQ(devedu::CreateDIBSection(1, 0, 32), nullptr);
  EXPECT_EQ(devedu::CreateDIBSection(1, 1, 8), nullptr);
  EXPECT_EQ(devedu::CreateDIBSection(40000, 1, 32), nullptr);
  EXPECT_EQ(devedu::CreateDIBSection(1, INT32_MIN, 32), nullptr);
}

}  // namespace
