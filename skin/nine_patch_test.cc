/*
 * Tests the nine-patch code from its marker border to loading and drawing. Small helpers build
 * 32-bit skins in memory, each a block of uniquely coloured inner pixels framed by a one-pixel
 * marker border. Some tests write those skins as top-down BMP files into a scratch folder so the
 * real load path runs. Each expected pixel is worked out on its own terms by Over, Seen and
 * Axis::Source, then compared byte by byte with what Draw leaves on a canvas. Every test makes its
 * own images and folder; the last one swaps the current directory and message-box handler and puts
 * both back at its end.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devedu/host.h"
#include "devedu/skin.h"
#include "framework/testing/test_support.h"

namespace {

using Bgra = std::array<std::uint8_t, 4>;
// All bytes zero is what a newly created canvas holds, so the tests expect it wherever nothing is
// drawn; kMarker is opaque black, which meets the 32-bit marker rule.
constexpr Bgra kClear{0, 0, 0, 0};
constexpr Bgra kMarker{0, 0, 0, 255};

// The pixel's bytes; those past its depth are 0.
Bgra Get(ATL::CImage& img, int x, int y) {
  // Only GetBPP()/8 bytes are copied, so at 24 bits the alpha slot stays 0 and at 16 bits only the
  // first two bytes are filled.
  const auto* p = static_cast<const std::uint8_t*>(img.GetPixelAddress(x, y));
  Bgra pixel{0, 0, 0, 0};
  for (int i = 0; i < img.GetBPP() / 8; ++i) pixel[static_cast<size_t>(i)] = p[i];
  return pixel;
}
void Put(ATL::CImage& img, int x, int y, const Bgra& pixel) {
  auto* p = static_cast<std::uint8_t*>(img.GetPixelAddress(x, y));
  for (int i = 0; i < img.GetBPP() / 8; ++i) p[i] = pixel[static_cast<size_t>(i)];
}

// The colour of inner pixel (x, y) in the test skins: opaque and unique.
Bgra InnerColour(int x, int y) {
  // Adding 1 keeps the first byte non-zero, so no inner colour can read as a marker; for example,
  // (0, 0) gives {1, 1, 100, 255}.
  return {static_cast<std::uint8_t>(x + 1), static_cast<std::uint8_t>(y + 1), 100, 255};
}

// A 32-bit skin of `inner_w` x `inner_h` inner pixels whose stretch markers
// cover [l, r) of row 0 and [t, b) of column 0 (inner coordinates).
void MakeSkin(ATL::CImage& img, int inner_w, int inner_h, int l, int r, int t, int b) {
  // Inner pixel (x, y) sits at image (x + 1, y + 1); the bottom row and right column stay clear,
  // so the content region comes out empty.
  ASSERT_TRUE(img.Create(inner_w + 2, inner_h + 2, 32));
  for (int y = 0; y < inner_h; ++y) {
    for (int x = 0; x < inner_w; ++x) Put(img, x + 1, y + 1, InnerColour(x, y));
  }
  // Markers go in at image column x + 1, and FirstMarkerRun subtracts 1 again: with l = 2 and r =
  // 4, image columns 3 and 4 read back as a run starting at 2 with length 2.
  for (int x = l; x < r; ++x) Put(img, x + 1, 0, kMarker);
  for (int y = t; y < b; ++y) Put(img, 0, y + 1, kMarker);
}

void PutLittleEndian(std::string& file, size_t at, std::uint32_t value) {
  // BMP header fields are little-endian, so the lowest byte is written first.
  for (size_t i = 0; i < 4; ++i) file[at + i] = static_cast<char>(value >> (8 * i));
}

// The headers of a top-down BMP file whose pixels start at `pixels_at`.
std::string BmpHeader(int w, int h, int bpp, std::uint32_t pixels_at) {
  // The string already spans the 14-byte file header, the 40-byte info header at offset 14 and any
  // colour table, all zero until filled; compression at offset 30 stays 0 unless a caller sets it.
  std::string file(pixels_at, '\0');
  file[0] = 'B';
  file[1] = 'M';
  PutLittleEndian(file, 10, pixels_at);
  PutLittleEndian(file, 14, 40);
  PutLittleEndian(file, 18, static_cast<std::uint32_t>(w));
  // A negative height marks the rows as top-down, so the first row in the file is the top of the
  // image.
  PutLittleEndian(file, 22, static_cast<std::uint32_t>(-h));
  file[26] = 1;
  file[28] = static_cast<char>(bpp);
  return file;
}

// A 32-bit BMP file of the image's pixels, top row first.
std::string BmpOf(ATL::CImage& img) {
  const int w = img.GetWidth();
  const int h = img.GetHeight();
  // 54 is the two headers with no table; 32-bit rows are always a multiple of four bytes, so no
  // row padding is needed.
  std::string file = BmpHeader(w, h, 32, 54);
  for (int y = 0; y < h; ++y) {
    // Rows are copied one at a time through GetPixelAddress because a CImage may store them in
    // memory in either direction.
    file.append(static_cast<const char*>(img.GetPixelAddress(0, y)), static_cast<size_t>(w) * 4);
  }
  return file;
}

// For each depth, both strips of each axis carry the case's pixel and everything else is white,
// which never marks at any depth; marker cases expect the same run from every strip.
TEST(NinePatchMarkersTest, RunsFollowTheMarkerRuleOfEachDepth) {
  struct Case {
    const char* name;
    int bpp;
    Bgra pixel;
    bool marker;
  };
  // The 32-bit cases show that any non-zero alpha is enough; alpha 1 still marks, and a blue byte
  // of 1 is enough to stop a pixel from marking.
  const Case cases[] = {
      {"opaque black", 32, {0, 0, 0, 255}, true},
      {"barely visible black", 32, {0, 0, 0, 1}, true},
      {"transparent black", 32, {0, 0, 0, 0}, false},
      {"opaque dark blue", 32, {1, 0, 0, 255}, false},
      {"24-bit black", 24, {0, 0, 0, 0}, true},
      {"24-bit red", 24, {0, 0, 9, 0}, false},
      {"16-bit zero", 16, {0, 0, 0, 0}, true},
      {"16-bit one", 16, {1, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    ATL::CImage img;
    ASSERT_TRUE(img.Create(12, 8, c.bpp));
    // Everything white but image columns 5..9 of each strip.
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 12; ++x) Put(img, x, y, {255, 255, 255, 255});
    }
    for (int x = 5; x <= 9; ++x) {
      Put(img, x, 0, c.pixel);
      Put(img, x, 7, c.pixel);
    }
    for (int y = 2; y <= 4; ++y) {
      Put(img, 0, y, c.pixel);
      Put(img, 11, y, c.pixel);
    }
    // Columns 5 to 9 give a run starting at 5 - 1 = 4 with length 5; rows 2 to 4 give start 1 and
    // length 3, so both regions are CRect(4, 1, 9, 4).
    const CRange row = c.marker ? CRange{4, 5} : CRange{};
    const CRange column = c.marker ? CRange{1, 3} : CRange{};
    EXPECT_EQ(CTQNinePatch::GetBlackPixelRangeInUpperStrip(img, FALSE), row) << c.name;
    EXPECT_EQ(CTQNinePatch::GetBlackPixelRangeInUpperStrip(img, TRUE), row) << c.name;
    EXPECT_EQ(CTQNinePatch::GetBlackPixelRangeInLeftStrip(img, FALSE), column) << c.name;
    EXPECT_EQ(CTQNinePatch::GetBlackPixelRangeInLeftStrip(img, TRUE), column) << c.name;
    EXPECT_EQ(CTQNinePatch::GetStretchableRegion(img), c.marker ? CRect(4, 1, 9, 4) : CRect())
        << c.name;
    EXPECT_EQ(CTQNinePatch::GetContentRegion(img), c.marker ? CRect(4, 1, 9, 4) : CRect())
        << c.name;
  }
}

// The marked corners (0, 0) and (11, 0) fall outside the scan; columns 3 and 4 make the first run
// {2, 2}, and the later run at 7 to 9 is ignored.
TEST(NinePatchMarkersTest, OnlyTheFirstRunCountsAndCornersAreFlagsNotMarks) {
  ATL::CImage img;
  ASSERT_TRUE(img.Create(12, 6, 32));
  Put(img, 0, 0, kMarker);  // tile horizontally
  for (int x : {3, 4, 7, 8, 9}) Put(img, x, 0, kMarker);
  Put(img, 11, 0, kMarker);
  EXPECT_EQ(CTQNinePatch::GetBlackPixelRangeInUpperStrip(img, FALSE), (CRange{2, 2}));
  EXPECT_TRUE(CTQNinePatch::IsTileCenterHorizontally(img));
  EXPECT_FALSE(CTQNinePatch::IsTileCenterVertically(img));
  // The vertical flag reads (0, height - 1); the left-strip scan covers only y 1 to 4, so marking
  // corner (0, 5) leaves that strip with no run.
  Put(img, 0, 5, kMarker);
  EXPECT_TRUE(CTQNinePatch::IsTileCenterVertically(img));
  EXPECT_EQ(CTQNinePatch::GetBlackPixelRangeInLeftStrip(img, FALSE), CRange{});
  // A null image gives an empty region and clear flags, because the IsNull checks come before any
  // pixel is read.
  ATL::CImage empty;
  EXPECT_EQ(CTQNinePatch::GetStretchableRegion(empty), CRect());
  EXPECT_FALSE(CTQNinePatch::IsTileCenterHorizontally(empty));
  EXPECT_FALSE(CTQNinePatch::IsTileCenterVertically(empty));
}

TEST(NinePatchMarkersTest, ClearPixelsLoseTheirColourOnlyAtThirtyTwoBits) {
  ATL::CImage img, rgb;
  ASSERT_TRUE(img.Create(2, 1, 32));
  ASSERT_TRUE(rgb.Create(1, 1, 24));
  // Only alpha 0 clears the colour; the pixel with alpha 1 keeps 9, 8 and 7, and the 24-bit image
  // is left alone, so its bytes still add up to 24.
  Put(img, 0, 0, {9, 8, 7, 0});
  Put(img, 1, 0, {9, 8, 7, 1});
  Put(rgb, 0, 0, {9, 8, 7, 0});
  CTQNinePatch::SetBlackAlphaFromWhite(img);
  CTQNinePatch::SetBlackAlphaFromWhite(rgb);
  EXPECT_EQ(Get(img, 0, 0), kClear);
  EXPECT_EQ(Get(img, 1, 0), (Bgra{9, 8, 7, 1}));
  const auto* p = static_cast<const std::uint8_t*>(rgb.GetPixelAddress(0, 0));
  EXPECT_EQ(p[0] + p[1] + p[2], 24);
}

// A 3 x 2 skin whose markers cover every inner pixel; AsNinePatchImage drops the one-pixel border
// and returns a bitmap with negative pitch.
TEST(NinePatchCuttingTest, InnerImageAndExtractsCopyPixelsOrGiveNothing) {
  ATL::CImage img;
  MakeSkin(img, 3, 2, 0, 3, 0, 2);
  ATL::CImage inner;
  inner.Attach(CTQNinePatch::AsNinePatchImage(img));
  ASSERT_FALSE(inner.IsNull());
  ASSERT_EQ(inner.GetWidth(), 3);
  ASSERT_EQ(inner.GetHeight(), 2);
  EXPECT_LT(inner.GetPitch(), 0);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Get(inner, x, y), InnerColour(x, y));
  }
  ATL::CImage piece;
  // The 2 x 1 piece starts at inner (1, 1), so its pixel (1, 0) is inner (2, 1).
  piece.Attach(CTQNinePatch::extractImage(inner, CRect(1, 1, 3, 2)));
  ASSERT_FALSE(piece.IsNull());
  EXPECT_EQ(Get(piece, 1, 0), InnerColour(2, 1));
  // A rectangle reaching past the width, one with left equal to right and one partly outside the
  // image all give null.
  EXPECT_EQ(CTQNinePatch::extractImage(inner, CRect(0, 0, 4, 1)), nullptr);
  EXPECT_EQ(CTQNinePatch::extractImage(inner, CRect(1, 1, 1, 2)), nullptr);
  EXPECT_EQ(CTQNinePatch::extractImage(inner, CRect(2, 1, 4, 2)), nullptr);
  ATL::CImage tiny;
  ASSERT_TRUE(tiny.Create(2, 5, 32));
  // A 2-pixel-wide image, whose inner width would be 0, gives null.
  EXPECT_EQ(CTQNinePatch::AsNinePatchImage(tiny), nullptr);
}

TEST(NinePatchDrawTest, RectMakeAndTilesOfTheTopLeftPart) {
  // RectMake takes a position and a size: (1, 2) with size 3 x 4 gives right 1 + 3 = 4 and bottom
  // 2 + 4 = 6.
  EXPECT_EQ(CTQFulllNinePatch::RectMake(1, 2, 3, 4), CRect(1, 2, 4, 6));
  ATL::CImage tile, canvas;
  ASSERT_TRUE(tile.Create(10, 2, 32));
  for (int x = 0; x < 10; ++x) Put(tile, x, 0, InnerColour(x, 0));
  tile.SetHasAlphaChannel(true);
  ASSERT_TRUE(canvas.Create(30, 2, 32));
  HDC dc = canvas.GetDC();
  // Row 0 of the 25-wide rectangle repeats the 10-wide tile, so canvas column x shows tile column
  // x % 10 and columns 20 to 24 start the tile over.
  CTQFulllNinePatch::Draw(tile, dc, CRect(0, 0, 25, 1));
  // The point form draws one copy with its top-left at (20, 1); tile row 0 lands on canvas row 1,
  // and tile row 1 falls below the 2-row canvas.
  CTQFulllNinePatch::Draw(tile, dc, CPoint(20, 1));
  canvas.ReleaseDC();
  for (int x = 0; x < 30; ++x) {
    EXPECT_EQ(Get(canvas, x, 0), x < 25 ? InnerColour(x % 10, 0) : kClear) << x;
    EXPECT_EQ(Get(canvas, x, 1), x >= 20 ? InnerColour(x - 20, 0) : kClear) << x;
  }
}

// The kinds of piece a tiled draw meets: 16-bit in both layouts, 24-bit,
// and 32-bit with or without the alpha flag.
enum class PieceKind { kRgb555, kRgb565, kBgr24, kBgra32, kBgra32WithAlpha };

// Raw 16-bit pixel (x, y) of a piece: every bit pattern reads as a colour.
std::uint16_t Raw16(int x, int y) {
  // A varying pattern over all 16 bits, so every 16-bit layout decodes some colour from it.
  return static_cast<std::uint16_t>(0x1234 + 0x9C3 * x + 0x4E1 * y);
}

// Colour (blue, green, red) and alpha byte of pixel (x, y) of a deeper
// piece: opaque, clear and half-transparent pixels by turns.
Bgra Raw32(int x, int y) {
  // (x + 2y) % 3 cycles the alpha between horizontal neighbours and between vertical ones.
  constexpr std::uint8_t kAlphas[] = {255, 0x80, 0};
  return {static_cast<std::uint8_t>(40 * x + 9 * y + 3),
          static_cast<std::uint8_t>(250 - 30 * x - 7 * y),
          static_cast<std::uint8_t>(60 + 17 * x * y), kAlphas[(x + 2 * y) % 3]};
}

Bgra Premultiplied(Bgra pixel) {
  // Integer division truncates; for example, 200 at alpha 128 becomes 25600 / 255 = 100.
  for (size_t i = 0; i < 3; ++i) pixel[i] = static_cast<std::uint8_t>(pixel[i] * pixel[3] / 255);
  return pixel;
}

// A 5-bit or 6-bit component widened to 8 bits by repeating its top bits.
std::uint8_t Widen(unsigned value, int bits) {
  // For example, 5-bit 31 gives 248 | 7 = 255, 6-bit 63 gives 252 | 3 = 255, and 5-bit 1 gives 8.
  return static_cast<std::uint8_t>(value << (8 - bits) | value >> (2 * bits - 8));
}

// Piece pixel (x, y) as the blend takes it: premultiplied blue, green, red
// and alpha, opaque for every piece but a 32-bit one with the alpha flag.
Bgra Seen(PieceKind kind, int x, int y) {
  const unsigned raw16 = Raw16(x, y);
  switch (kind) {
    case PieceKind::kRgb555:
      // 5-5-5 holds blue in the low five bits, then green, then red; the top bit is unused.
      return {Widen(raw16 & 31, 5), Widen(raw16 >> 5 & 31, 5), Widen(raw16 >> 10 & 31, 5), 255};
    case PieceKind::kRgb565:
      // 5-6-5 gives green six bits and red the top five.
      return {Widen(raw16 & 31, 5), Widen(raw16 >> 5 & 63, 6), Widen(raw16 >> 11, 5), 255};
    case PieceKind::kBgr24:
    // 24-bit pieces and 32-bit pieces without the alpha flag count as opaque, whatever their alpha
    // byte holds.
    case PieceKind::kBgra32: {
      Bgra pixel = Raw32(x, y);
      pixel[3] = 255;
      return pixel;
    }
    case PieceKind::kBgra32WithAlpha:
      return Premultiplied(Raw32(x, y));
  }
  return kClear;
}

// A `w` x `h` piece of the kind. New 16-bit images are 5-5-5, so a 5-6-5
// one comes from a BMP file with its colour masks.
void MakePiece(ATL::CImage& piece, PieceKind kind, int w, int h,
               const devedu::testing::ScratchFolder& folder) {
  if (kind == PieceKind::kRgb565) {
    // BMP rows pad to four bytes: 7 pixels take 14 bytes and get a stride of 16, and 1 pixel takes
    // 2 bytes and gets 4.
    const size_t stride = static_cast<size_t>(w * 2 + 3) / 4 * 4;
    // Pixel data starts at 66, which is the 54 header bytes plus three 4-byte masks.
    std::string file = BmpHeader(w, h, 16, 66);
    file[30] = 3;  // colour masks follow the header
    // Red, green and blue masks, in that order, describe the 5-6-5 layout.
    PutLittleEndian(file, 54, 0xF800);
    PutLittleEndian(file, 58, 0x07E0);
    PutLittleEndian(file, 62, 0x001F);
    file.resize(file.size() + stride * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const size_t at = 66 + stride * static_cast<size_t>(y) + 2 * static_cast<size_t>(x);
        file[at] = static_cast<char>(Raw16(x, y));
        file[at + 1] = static_cast<char>(Raw16(x, y) >> 8);
      }
    }
    devedu::testing::WriteBytes(folder / "565.bmp", file);
    ASSERT_EQ(piece.Load((folder / "565.bmp").c_str()), S_OK);
    return;
  }
  // Both 32-bit kinds share a depth; only the alpha flag set below tells them apart.
  const int bpp = kind == PieceKind::kRgb555 ? 16 : kind == PieceKind::kBgr24 ? 24 : 32;
  ASSERT_TRUE(piece.Create(w, h, bpp));
  piece.SetHasAlphaChannel(kind == PieceKind::kBgra32WithAlpha);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint16_t raw16 = Raw16(x, y);
      Bgra pixel = Raw32(x, y);
      if (bpp == 16) {
        // A 16-bit pixel is raw16 in two little-endian bytes; Put writes only those two.
        pixel = {static_cast<std::uint8_t>(raw16), static_cast<std::uint8_t>(raw16 >> 8)};
      }
      // Pieces flagged with alpha hold premultiplied colour, matching what Seen expects from them.
      if (piece.HasAlphaChannel()) pixel = Premultiplied(pixel);
      Put(piece, x, y, pixel);
    }
  }
}

// Source over destination on premultiplied colour, rounded to nearest.
Bgra Over(const Bgra& source, const Bgra& dest) {
  Bgra out;
  for (size_t i = 0; i < 4; ++i) {
    // Each channel is the source plus the destination scaled by 255 minus the source alpha; for
    // example, destination 200 under alpha 128 adds (200 * 127 + 127) / 255 = 100.
    out[i] = static_cast<std::uint8_t>(source[i] + (dest[i] * (255 - source[3]) + 127) / 255);
  }
  return out;
}

// Each case tiles a piece over rc on a 13 x 7 canvas whose pixels all start different; tiles line
// up with rc's own corner even where rc runs off the canvas.
TEST(NinePatchDrawTest, TilingBlendsThePieceOverTheCanvasPixelByPixel) {
  struct Case {
    const char* name;
    PieceKind piece;
    int w, h;
    int canvas_bpp;
    CRect rc;
  };
  using enum PieceKind;
  const Case cases[] = {
      {"5-5-5 off the left", kRgb555, 3, 2, 32, CRect(-2, 1, 9, 6)},
      {"5-5-5 off the right", kRgb555, 5, 1, 24, CRect(4, 0, 17, 3)},
      {"5-6-5 off the top", kRgb565, 7, 3, 32, CRect(1, -1, 12, 7)},
      {"5-6-5 one pixel wide", kRgb565, 1, 2, 24, CRect(0, 2, 5, 7)},
      {"24-bit one pixel wide off the top", kBgr24, 1, 3, 32, CRect(2, -2, 8, 5)},
      {"24-bit wider than the rectangle", kBgr24, 7, 2, 24, CRect(3, 1, 8, 6)},
      {"24-bit off three sides", kBgr24, 5, 3, 32, CRect(-1, -1, 15, 7)},
      {"32-bit off the left", kBgra32WithAlpha, 5, 3, 32, CRect(-3, 0, 11, 7)},
      {"32-bit off the right", kBgra32WithAlpha, 7, 2, 24, CRect(1, 2, 20, 6)},
      {"32-bit one pixel wide off the top", kBgra32WithAlpha, 1, 3, 32, CRect(6, -1, 12, 4)},
      {"32-bit wider than the rectangle", kBgra32WithAlpha, 7, 3, 32, CRect(2, 1, 6, 7)},
      {"32-bit as wide as the rectangle", kBgra32WithAlpha, 5, 2, 24, CRect(4, 2, 9, 7)},
      {"32-bit without the alpha flag", kBgra32, 3, 2, 32, CRect(1, 0, 12, 5)},
      {"too wide for one strip", kBgra32WithAlpha, 3, 1, 32, CRect(-33000, 3, 13, 5)},
  };
  constexpr int kWidth = 13, kHeight = 7;
  // The canvas starts with a different colour and alpha in every pixel.
  const auto start = [](int x, int y) {
    return Bgra{static_cast<std::uint8_t>(19 * x + 7 * y), static_cast<std::uint8_t>(255 - 5 * x),
                static_cast<std::uint8_t>(37 * y), static_cast<std::uint8_t>(60 + 9 * x + 11 * y)};
  };
  devedu::testing::ScratchFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ATL::CImage piece, canvas;
    MakePiece(piece, c.piece, c.w, c.h, folder);
    ASSERT_TRUE(canvas.Create(kWidth, kHeight, c.canvas_bpp));
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) Put(canvas, x, y, start(x, y));
    }
    CTQFulllNinePatch::Draw(piece, canvas.GetDC(), c.rc);
    canvas.ReleaseDC();
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const bool inside = x >= c.rc.left && x < c.rc.right && y >= c.rc.top && y < c.rc.bottom;
        Bgra want = start(x, y);
        // Piece column (x - left) % w ties the pattern to rc.left; with left -2 and w 3, canvas x
        // 0 is offset 2, so it shows column 2.
        if (inside) want = Over(Seen(c.piece, (x - c.rc.left) % c.w, (y - c.rc.top) % c.h), want);
        // A 24-bit canvas has no alpha byte, and Get reads 0 there.
        if (c.canvas_bpp == 24) want[3] = 0;
        ASSERT_EQ(Get(canvas, x, y), want) << "at " << x << "," << y;
      }
    }
  }
}

// Where a destination offset along one axis takes its source: the leading
// piece, the trailing piece, or the stretch range repeated between them.
struct Axis {
  // lead and trail are the widths of the end pieces, and [start, end) is the stretch range in
  // inner coordinates. With {2, 2, 2, 4} and extent 11, offsets 0 and 1 map to 0 and 1, offsets 2
  // to 8 alternate between 2 and 3, and offsets 9 and 10 map to 4 and 5.
  int lead, trail, start, end;
  // Offsets and extents are 64-bit, so a rectangle spanning all of int still gives exact
  // positions.
  int Source(std::int64_t offset, std::int64_t extent) const {
    if (offset < lead) return static_cast<int>(offset);
    if (offset >= extent - trail) return static_cast<int>(end + offset - (extent - trail));
    return static_cast<int>(start + (offset - lead) % (end - start));
  }
};

struct KindCase {
  const char* name;
  // In every case below, lead equals l or t and trail equals the inner size minus r or b.
  int l, r, t, b;  // stretch range in the 6 x 5 inner image
  const char* kind;
  Axis x, y;
};

class NinePatchKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(NinePatchKindTest, LoadsAsItsKindAndDrawsEveryPixelFromTheRightPiece) {
  const KindCase& c = GetParam();
  devedu::testing::ScratchFolder folder;
  ATL::CImage skin;
  MakeSkin(skin, 6, 5, c.l, c.r, c.t, c.b);
  // The skin goes through a BMP file so that loading, marker reading and the choice of kind all
  // run.
  devedu::testing::WriteBytes(folder / "skin.bmp", BmpOf(skin));
  std::unique_ptr<CTQNinePatch> patch(
      CTQNinePatch::LoadNinePatchFromFile((folder / "skin.bmp").c_str()));
  ASSERT_NE(patch, nullptr);
  // The dynamic_cast chain names the class the loader built; any other class counts as "plain".
  const std::string kind = dynamic_cast<CTQFulllNinePatch*>(patch.get())        ? "full"
                           : dynamic_cast<CTQHorizontalNinePatch*>(patch.get()) ? "horizontal"
                           : dynamic_cast<CTQVerticalNinePatch*>(patch.get())   ? "vertical"
                                                                                : "plain";
  EXPECT_EQ(kind, c.kind);
  EXPECT_TRUE(CTQNinePatch::IsNinePatchImage((folder / "skin.bmp").c_str()));

  ATL::CImage canvas;
  ASSERT_TRUE(canvas.Create(16, 14, 32));
  // An 11 x 9 rectangle inside a 16 x 14 canvas, so a border of canvas pixels must stay clear.
  const CRect rc(1, 2, 12, 11);
  CDC dc;
  ASSERT_TRUE(dc.Attach(canvas.GetDC()));
  patch->Draw(&dc, rc);
  dc.Detach();
  canvas.ReleaseDC();
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 16; ++x) {
      const bool inside = x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
      // Every case expects its stretch range to repeat, never to scale, along each axis.
      const Bgra want = inside ? InnerColour(c.x.Source(x - rc.left, rc.Width()),
                                             c.y.Source(y - rc.top, rc.Height()))
                               : kClear;
      ASSERT_EQ(Get(canvas, x, y), want) << c.name << " at " << x << "," << y;
    }
  }
}

// A stretch range covering a whole axis drops the end pieces on that axis; the kind string also
// names each instance.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NinePatchKindTest,
    ::testing::Values(
        KindCase{"nine pieces", 2, 4, 1, 3, "full", {2, 2, 2, 4}, {1, 2, 1, 3}},
        KindCase{"left and right", 2, 4, 0, 5, "horizontal", {2, 2, 2, 4}, {0, 0, 0, 5}},
        KindCase{"top and bottom", 0, 6, 1, 3, "vertical", {0, 0, 0, 6}, {1, 2, 1, 3}},
        KindCase{"centre only", 0, 6, 0, 5, "plain", {0, 0, 0, 6}, {0, 0, 0, 5}}),
    [](const ::testing::TestParamInfo<KindCase>& param) { return std::string(param.param.kind); });

// Destinations near the ends of int, or spanning all of it, draw what the
// canvas can show of them. Their sizes once overflowed: a rectangle over
// all of int drew no centre at all, and rows of tiles ending near the end
// of int wrapped round and never ended.
TEST(NinePatchDrawTest, DestinationsNearTheEndsOfIntDrawWhatTheCanvasShows) {
  // The viewport origin shifts logical coordinates onto the 8 x 6 canvas: with the "ending at the
  // end of int" origin, canvas x 0, 6 and 7 are offsets 12, 18 and 19 and show inner columns 2, 4
  // and 5.
  constexpr LONG kMax = INT32_MAX;
  constexpr LONG kMin = INT32_MIN;
  struct Case {
    const char* name;
    CRect rc;
    CPoint origin;  // the canvas shows logical (x, y) at (x, y) + origin
  };
  const Case cases[] = {
      {"all of int", CRect(kMin, kMin, kMax, kMax), CPoint(0, 0)},
      {"all of int, the canvas at its end", CRect(kMin, kMin, kMax, kMax),
       CPoint(-kMax + 5, -kMax + 3)},
      {"ending at the end of int", CRect(kMax - 20, kMax - 12, kMax, kMax),
       CPoint(-kMax + 8, -kMax + 6)},
      {"starting at the start of int", CRect(kMin, kMin, kMin + 20, kMin + 12), CPoint(kMax, kMax)},
  };
  ATL::CImage skin;
  MakeSkin(skin, 6, 5, 2, 4, 1, 3);
  skin.SetHasAlphaChannel(true);
  CRect stretch(2, 1, 4, 3), content;
  std::unique_ptr<CTQNinePatch> patch(
      CTQNinePatch::CreateNinePatch(CTQNinePatch::AsNinePatchImage(skin), stretch, content, 0, 0));
  ASSERT_NE(dynamic_cast<CTQFulllNinePatch*>(patch.get()), nullptr);
  const Axis x_axis{2, 2, 2, 4}, y_axis{1, 2, 1, 3};
  for (const Case& c : cases) {
    ATL::CImage canvas;
    ASSERT_TRUE(canvas.Create(8, 6, 32));
    CDC dc;
    ASSERT_TRUE(dc.Attach(canvas.GetDC()));
    devedu::SetViewportOrgEx(dc.GetSafeHdc(), c.origin.x, c.origin.y, nullptr);
    patch->Draw(&dc, c.rc);
    dc.Detach();
    canvas.ReleaseDC();
    const std::int64_t width = std::int64_t{c.rc.right} - c.rc.left;
    const std::int64_t height = std::int64_t{c.rc.bottom} - c.rc.top;
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 8; ++x) {
        // 64-bit arithmetic keeps the logical position and the inside test exact for every origin
        // listed.
        const std::int64_t lx = std::int64_t{x} - c.origin.x, ly = std::int64_t{y} - c.origin.y;
        const bool inside =
            lx >= c.rc.left && lx < c.rc.right && ly >= c.rc.top && ly < c.rc.bottom;
        const Bgra want = inside ? InnerColour(x_axis.Source(lx - c.rc.left, width),
                                               y_axis.Source(ly - c.rc.top, height))
                                 : kClear;
        ASSERT_EQ(Get(canvas, x, y), want) << c.name << " at " << x << "," << y;
      }
    }
  }
  // The far edges of a rectangle made near the end of int stop there.
  EXPECT_EQ(CTQFulllNinePatch::RectMake(kMax - 1, kMin, 10, -5), CRect(kMax - 1, kMin, kMax, kMin));
}

TEST(NinePatchDrawTest, ANarrowDestinationStillGetsItsCorners) {
  ATL::CImage skin, inner, canvas;
  MakeSkin(skin, 6, 5, 2, 4, 1, 3);
  skin.SetHasAlphaChannel(true);
  CRect stretch(2, 1, 4, 3), content;
  std::unique_ptr<CTQNinePatch> patch(
      CTQNinePatch::CreateNinePatch(CTQNinePatch::AsNinePatchImage(skin), stretch, content, 0, 0));
  auto* full = dynamic_cast<CTQFulllNinePatch*>(patch.get());
  ASSERT_NE(full, nullptr);
  // The end pieces together are 2 + 2 = 4 wide, more than the 3-wide destination.
  EXPECT_EQ(full->GetLeftEdgeWidth() + full->GetRightEdgeWidth(), 4);
  ASSERT_TRUE(canvas.Create(3, 5, 32));
  CDC dc;
  ASSERT_TRUE(dc.Attach(canvas.GetDC()));
  full->Draw(&dc, CRect(0, 0, 3, 5));
  // A null DC must return without disturbing the pixels the first call drew.
  full->Draw(nullptr, CRect(0, 0, 3, 5));
  dc.Detach();
  canvas.ReleaseDC();
  // Top-left covers x 0-1, top-right x 1-2 drawn after it; no top edge.
  EXPECT_EQ(Get(canvas, 0, 0), InnerColour(0, 0));
  EXPECT_EQ(Get(canvas, 1, 0), InnerColour(4, 0));
  EXPECT_EQ(Get(canvas, 2, 0), InnerColour(5, 0));
  EXPECT_EQ(Get(canvas, 2, 4), InnerColour(5, 4));
}

// With no markers the stretch region is empty, so IsNinePatchImage is false; the loader still
// builds a full patch whose only non-null piece is the 4 x 3 bottom-right one.
TEST(NinePatchLoadTest, ABorderWithoutMarkersLeavesOnlyTheBottomRightCorner) {
  devedu::testing::ScratchFolder folder;
  ATL::CImage skin;
  MakeSkin(skin, 4, 3, 0, 0, 0, 0);
  devedu::testing::WriteBytes(folder / "plain.bmp", BmpOf(skin));
  const std::string path = folder / "plain.bmp";
  EXPECT_FALSE(CTQNinePatch::IsNinePatchImage(path.c_str()));
  std::unique_ptr<CTQNinePatch> patch(CTQNinePatch::LoadNinePatchFromFile(path.c_str()));
  auto* full = dynamic_cast<CTQFulllNinePatch*>(patch.get());
  ASSERT_NE(full, nullptr);
  for (const ATL::CImage* piece :
       {&full->m_imgCenter, &full->m_imgTop, &full->m_imgBottom, &full->m_imgLeft,
        &full->m_imgRight, &full->m_imgTopLeft, &full->m_imgBottomLeft, &full->m_imgTopRight}) {
    EXPECT_TRUE(piece->IsNull());
  }
  ASSERT_EQ(full->m_imgBottomRight.GetWidth(), 4);
  ASSERT_EQ(full->m_imgBottomRight.GetHeight(), 3);
  EXPECT_TRUE(full->m_imgBottomRight.HasAlphaChannel());
  EXPECT_EQ(Get(full->m_imgBottomRight, 3, 2), InnerColour(3, 2));
}

// A skin saved with a colour table: its black entry marks, as a 24-bit
// skin's black does, and its pieces take the table's colours.
TEST(NinePatchLoadTest, APaletteSkinLoadsWithItsMarkers) {
  // Table entries are stored as blue, green, red and a spare byte, so 0xFF0000 written
  // little-endian is red.
  constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0, kRed = 0xFF0000, kBlue = 0x0000FF;
  // An 8-bit file whose pixels follow the headers and a 16-byte, four-entry table.
  std::string file = BmpHeader(5, 5, 8, 54 + 4 * 4);
  PutLittleEndian(file, 46, 4);  // colours used
  const std::uint32_t palette[] = {kWhite, kBlack, kRed, kBlue};
  for (size_t i = 0; i < 4; ++i) PutLittleEndian(file, 54 + 4 * i, palette[i]);
  // Top-down rows of five indexes padded to eight: markers (1) at inner
  // column 1 of the top row and inner row 1 of the left column; a blue
  // centre in red.
  const char* rows[] = {"00100", "02220", "12320", "02220", "00000"};
  for (const char* row : rows) {
    for (int x = 0; x < 8; ++x) file += static_cast<char>(x < 5 ? row[x] - '0' : 0);
  }
  devedu::testing::ScratchFolder folder;
  devedu::testing::WriteBytes(folder / "palette.bmp", file);
  const std::string path = folder / "palette.bmp";
  EXPECT_TRUE(CTQNinePatch::IsNinePatchImage(path.c_str()));
  std::unique_ptr<CTQNinePatch> patch(CTQNinePatch::LoadNinePatchFromFile(path.c_str()));
  auto* full = dynamic_cast<CTQFulllNinePatch*>(patch.get());
  ASSERT_NE(full, nullptr);
  ATL::CImage canvas;
  ASSERT_TRUE(canvas.Create(4, 3, 32));
  CDC dc;
  ASSERT_TRUE(dc.Attach(canvas.GetDC()));
  full->Draw(&dc, CRect(0, 0, 4, 3));
  dc.Detach();
  canvas.ReleaseDC();
  EXPECT_EQ(Get(canvas, 0, 0), (Bgra{0, 0, 255, 255}));
  EXPECT_EQ(Get(canvas, 1, 1), (Bgra{255, 0, 0, 255}));
  EXPECT_EQ(Get(canvas, 2, 1), (Bgra{255, 0, 0, 255}));
}

TEST(NinePatchLoadTest, FilesThatCannotBeNinePatchesGiveNothing) {
  devedu::testing::ScratchFolder folder;
  ATL::CImage small;
  // With no inner pixels, only a 2 x 2 border is left.
  MakeSkin(small, 0, 0, 0, 0, 0, 0);
  devedu::testing::WriteBytes(folder / "small.bmp", BmpOf(small));
  devedu::testing::WriteBytes(folder / "text.png", "not an image");
  // A file that holds text and a path that does not exist join the small file; each must give null
  // and false.
  for (const std::string name : {"small.bmp", "text.png", "missing.png"}) {
    EXPECT_EQ(CTQNinePatch::LoadNinePatchFromFile((folder / name).c_str()), nullptr) << name;
    EXPECT_FALSE(CTQNinePatch::IsNinePatchImage((folder / name).c_str())) << name;
  }
  CRect stretch, content;
  // A null inner bitmap gives no patch.
  EXPECT_EQ(CTQNinePatch::CreateNinePatch(nullptr, stretch, content, 0, 0), nullptr);
}

TEST(NinePatchLoadTest, AFaultWhileLoadingIsReportedAndGivesNothing) {
  devedu::testing::ScratchFolder folder;
  const auto previous = std::filesystem::current_path();
  // The crash log is written relative to the current directory, so the test moves into the scratch
  // folder and checks for the log there.
  std::filesystem::current_path(folder.path());
  std::vector<std::string> boxes;
  auto handler =
      devedu::SetTitledMessageBoxHandler([&boxes](std::string_view title, std::string_view) {
        boxes.emplace_back(title);
        return devedu::IDOK;
      });
  // A path that runs into an inaccessible page without its terminating
  // zero faults inside the loader as it measures the path.
  const long page = sysconf(_SC_PAGESIZE);
  void* pages = mmap(nullptr, static_cast<size_t>(2 * page), PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(pages, MAP_FAILED);
  auto* text = static_cast<char*>(pages);
  std::fill(text, text + page, 'a');
  ASSERT_EQ(mprotect(text + page, static_cast<size_t>(page), PROT_NONE), 0);
  EXPECT_EQ(CTQNinePatch::LoadNinePatchFromFile(text + page - 4), nullptr);
  munmap(pages, static_cast<size_t>(2 * page));
  // The handler returned earlier is put back, so later tests see the handler that was set before
  // this one.
  devedu::SetTitledMessageBoxHandler(std::move(handler));
  std::filesystem::current_path(previous);
  EXPECT_EQ(boxes, std::vector<std::string>{"ZUZez"});
  EXPECT_TRUE(std::filesystem::exists(folder / "crash_log.txt"));
}

}  // namespace
