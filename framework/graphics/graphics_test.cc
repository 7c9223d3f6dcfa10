#include "devedu/graphics.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// A memory context with a selected 32-bit bitmap, freed at the end.
class Canvas {
 public:
  Canvas(int width, int height, WORD bits = 32)
      : dc_(devedu::CreateCompatibleDC(nullptr)),
        bitmap_(devedu::CreateDIBSection(width, height, bits)) {
    devedu::SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    devedu::SelectObject(dc_, nullptr);
    devedu::DeleteDC(dc_);
    devedu::DeleteObject(bitmap_);
  }
  HDC dc() const { return dc_; }
  // The pixel at (x, y), y counted from the top.
  std::uint32_t At(int x, int y) const {
    std::uint32_t pixel;
    std::memcpy(&pixel, Address(x, y), 4);
    return pixel;
  }
  void Set(int x, int y, std::uint32_t pixel) { std::memcpy(Address(x, y), &pixel, 4); }

 private:
  unsigned char* Address(int x, int y) const {
    BITMAP info;
    devedu::GetBitmap(bitmap_, &info);
    const int row = info.bmBottomUp ? info.bmHeight - 1 - y : y;
    return static_cast<unsigned char*>(info.bmBits) + row * info.bmWidthBytes + x * 4;
  }

  HDC dc_;
  HBITMAP bitmap_;
};

// Fills the top half with half-transparent red, premultiplied.
void PaintTopHalf(Gdiplus::Graphics& g, int width, int height) {
  cairo_t* cr = g.GetCairo();
  cairo_set_source_rgba(cr, 1, 0, 0, 0.5);
  cairo_rectangle(cr, 0, 0, width, height / 2.0);
  cairo_fill(cr);
}

class GraphicsTest : public testing::TestWithParam<int> {};

// Positive heights are bottom-up bitmaps, negative ones top-down: either
// way the cairo origin is the top-left pixel.
TEST_P(GraphicsTest, DrawsOnTheBitmapsTopRowsFirst) {
  Canvas canvas(4, GetParam());
  {
    Gdiplus::Graphics g(canvas.dc());
    ASSERT_EQ(g.GetLastStatus(), Gdiplus::Ok);
    PaintTopHalf(g, 4, 4);
  }
  EXPECT_EQ(canvas.At(0, 0), 0x80800000u);  // alpha 0x80, red scaled by it
  EXPECT_EQ(canvas.At(3, 1), 0x80800000u);
  EXPECT_EQ(canvas.At(0, 2), 0u);
  EXPECT_EQ(canvas.At(3, 3), 0u);
}

// Drawing goes to the bitmap itself: pixels written directly before the
// graphics ends stay beside what cairo drew.
TEST_P(GraphicsTest, DirectWritesAndDrawingMeet) {
  Canvas canvas(4, GetParam());
  {
    Gdiplus::Graphics g(canvas.dc());
    PaintTopHalf(g, 4, 4);
    g.Flush();
    canvas.Set(1, 3, 0xFF00FF00u);
  }
  EXPECT_EQ(canvas.At(1, 3), 0xFF00FF00u);
  EXPECT_EQ(canvas.At(1, 1), 0x80800000u);
}

INSTANTIATE_TEST_SUITE_P(RowOrders, GraphicsTest, testing::Values(4, -4));

TEST(GraphicsStatusTest, NeedsA32BitBitmap) {
  Canvas canvas(4, 4, 24);
  Gdiplus::Graphics on_24_bits(canvas.dc());
  EXPECT_EQ(on_24_bits.GetLastStatus(), Gdiplus::InvalidParameter);
  EXPECT_EQ(on_24_bits.GetCairo(), nullptr);
  HDC empty = devedu::CreateCompatibleDC(nullptr);
  Gdiplus::Graphics without_bitmap(empty);
  EXPECT_EQ(without_bitmap.GetLastStatus(), Gdiplus::InvalidParameter);
  devedu::DeleteDC(empty);
}

}  // namespace
