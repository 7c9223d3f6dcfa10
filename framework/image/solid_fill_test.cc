#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "devedu/gdi.h"
#include "framework/image/bitmap.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint8_t kUntouched = 0xEE;
constexpr COLORREF kColour = RGB(0x12, 0x34, 0x56);

// A bitmap with every byte kUntouched, selected into a memory context.
class Canvas {
 public:
  explicit Canvas(HBITMAP bitmap) : bitmap_(bitmap) {
    devedu::GetBitmap(bitmap_, &info_);
    std::memset(info_.bmBits, kUntouched, static_cast<size_t>(info_.bmWidthBytes) * info_.bmHeight);
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(bitmap_);
  }
  Canvas(LONG width, LONG height, WORD bits_per_pixel = 32)
      : Canvas(devedu::CreateDIBSection(width, height, bits_per_pixel)) {}
  ~Canvas() {
    dc.DeleteDC();
    devedu::DeleteObject(bitmap_);
  }

  // The bytes of pixel (x, y), counting rows from the top.
  Bytes Pixel(int x, int y) const {
    const int row = info_.bmBottomUp ? info_.bmHeight - 1 - y : y;
    const int size = info_.bmBitsPixel / 8;
    const auto* at = static_cast<const std::uint8_t*>(info_.bmBits) +
                     static_cast<std::ptrdiff_t>(row) * info_.bmWidthBytes + x * size;
    return Bytes(at, at + size);
  }
  Bytes Untouched() const { return Bytes(info_.bmBitsPixel / 8, kUntouched); }
  int width() const { return info_.bmWidth; }
  int height() const { return info_.bmHeight; }

  // One letter per pixel, rows joined by '/': `key` names a pixel's bytes,
  // '.' an untouched pixel and '?' anything else.
  std::string Picture(const std::vector<std::pair<char, Bytes>>& key) const {
    std::string picture;
    for (int y = 0; y < height(); ++y) {
      if (y > 0) picture += '/';
      for (int x = 0; x < width(); ++x) {
        const Bytes pixel = Pixel(x, y);
        char letter = pixel == Untouched() ? '.' : '?';
        for (const auto& [name, bytes] : key) {
          if (pixel == bytes) letter = name;
        }
        picture += letter;
      }
    }
    return picture;
  }

  CDC dc;

 private:
  HBITMAP bitmap_;
  BITMAP info_{};
};

struct LayoutCase {
  const char* name;
  HBITMAP (*make)();
  Bytes colour;
};

TEST(SolidFillTest, WritesTheColourInEachLayoutAndRowOrder) {
  using devedu::framework::PixelLayout;
  const LayoutCase cases[] = {
      {"32 bits bottom-up",
       [] { return devedu::CreateDIBSection(4, 3, 32); },
       {0x56, 0x34, 0x12, 0x00}},
      {"32 bits top-down",
       [] { return devedu::CreateDIBSection(4, -3, 32); },
       {0x56, 0x34, 0x12, 0x00}},
      {"24 bits bottom-up", [] { return devedu::CreateDIBSection(4, 3, 24); }, {0x56, 0x34, 0x12}},
      {"24 bits top-down", [] { return devedu::CreateDIBSection(4, -3, 24); }, {0x56, 0x34, 0x12}},
      // 0x12 >> 3 = 2, 0x34 >> 3 = 6, 0x56 >> 3 = 10: 2 << 10 | 6 << 5 | 10.
      {"16 bits 5-5-5 bottom-up", [] { return devedu::CreateDIBSection(4, 3, 16); }, {0xCA, 0x08}},
      {"16 bits 5-5-5 top-down", [] { return devedu::CreateDIBSection(4, -3, 16); }, {0xCA, 0x08}},
      // Green keeps six bits: 0x34 >> 2 = 13; 2 << 11 | 13 << 5 | 10.
      {"16 bits 5-6-5 top-down",
       [] { return devedu::framework::CreateBitmap(4, 3, PixelLayout::kRgb565, false); },
       {0xAA, 0x11}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(c.make());
    canvas.dc.FillSolidRect(1, 0, 2, 1, kColour);
    EXPECT_EQ(canvas.Picture({{'C', c.colour}}), ".CC./..../....");
  }
}

struct ClipCase {
  int x, y, cx, cy;
  const char* picture;
};

TEST(SolidFillTest, ClipsToTheBitmapAndCountsNegativeSizesBackwards) {
  const ClipCase cases[] = {
      {1, 1, 2, 1, "..../.CC./...."},       {-2, -1, 4, 3, "CC../CC../...."},
      {3, 2, -2, -1, "..../.CC./...."},     {2, 1, 100, 100, "..../..CC/..CC"},
      {2, 1, INT_MIN, 1, "..../CC../...."}, {4, 0, 1, 1, "..../..../...."},
      {0, 0, 0, 3, "..../..../...."},
  };
  const Bytes colour{0x56, 0x34, 0x12, 0x00};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y << ", " << c.cx << ", " << c.cy);
    Canvas by_size(4, 3);
    by_size.dc.FillSolidRect(c.x, c.y, c.cx, c.cy, kColour);
    EXPECT_EQ(by_size.Picture({{'C', colour}}), c.picture);
    Canvas by_rect(4, 3);
    const CRect rect(c.x, c.y, c.x + c.cx, c.y + c.cy);
    by_rect.dc.FillSolidRect(&rect, kColour);
    EXPECT_EQ(by_rect.Picture({{'C', colour}}), c.picture);
  }
}

TEST(SolidFillTest, Draw3dRectGivesTheRightAndBottomEdgesTheirCorners) {
  const COLORREF top_left = RGB(1, 2, 3);
  const COLORREF bottom_right = RGB(4, 5, 6);
  const std::vector<std::pair<char, Bytes>> key{{'T', {3, 2, 1, 0}}, {'B', {6, 5, 4, 0}}};
  const std::string outline = "....../.TTTB./.T..B./.BBBB./......";
  Canvas by_size(6, -5);
  by_size.dc.Draw3dRect(1, 1, 4, 3, top_left, bottom_right);
  EXPECT_EQ(by_size.Picture(key), outline);
  Canvas by_rect(6, 5);
  const CRect rect(1, 1, 5, 4);
  by_rect.dc.Draw3dRect(&rect, top_left, bottom_right);
  EXPECT_EQ(by_rect.Picture(key), outline);
}

TEST(SolidFillTest, NoRectangleOrNoContextDrawsNothing) {
  Canvas canvas(2, 2);
  canvas.dc.FillSolidRect(nullptr, kColour);
  canvas.dc.Draw3dRect(nullptr, kColour, kColour);
  EXPECT_EQ(canvas.Picture({}), "../..");
  // Must not reach for pixels that are not there.
  CDC without_context;
  without_context.FillSolidRect(0, 0, 2, 2, kColour);
  without_context.Draw3dRect(0, 0, 2, 2, kColour, kColour);
}

}  // namespace
