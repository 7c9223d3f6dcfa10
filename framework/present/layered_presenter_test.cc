/*
 * Tests the layered-window presenter. `UpdateLayeredWindow` copies a rectangle of a memory
 * context's bitmap into a picture kept for the window and moves and resizes the window to match,
 * and `GetLayeredWindowPicture` reads that picture back. `Source` fills a bitmap with a pattern
 * that can be computed again, so each pixel read back can be checked against `Pattern` of the
 * source pixel it came from. Further tests cover the window device-context helpers and a display
 * presenter that cannot start.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "devedu/present.h"
#include "framework/window/testing/test_windows.h"

namespace devedu {
namespace {

// A memory context with a selected bitmap whose pixel (x, y) holds
// `Pattern(x, y)`.
class Source {
 public:
  // Each logical pixel (x, y) gets `Pattern(x, y)`, whatever row order the bitmap is stored in.
  Source(int width, int height, WORD bits = 32)
      : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateDIBSection(width, height, bits)) {
    SelectObject(dc_, bitmap_);
    BITMAP info;
    GetBitmap(bitmap_, &info);
    for (int y = 0; y < info.bmHeight; ++y) {
      // For a bottom-up bitmap 6 rows high, logical row 0 is memory row 5, so row 0 is always the
      // top row as the tests read it.
      const int row = info.bmBottomUp ? info.bmHeight - 1 - y : y;
      auto* pixel = static_cast<unsigned char*>(info.bmBits) + row * info.bmWidthBytes;
      // The pixel pointer steps `bits / 8` bytes, so a 16-bit source receives only the first two
      // bytes of each 32-bit value.
      for (int x = 0; x < info.bmWidth; ++x, pixel += bits / 8) {
        const std::uint32_t value = Pattern(x, y);
        std::memcpy(pixel, &value, bits / 8);
      }
    }
  }
  // The bitmap is deselected before the context and then the bitmap are deleted.
  ~Source() {
    SelectObject(dc_, nullptr);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  HDC dc() const { return dc_; }
  // Premultiplied: colour never above alpha.
  static std::uint32_t Pattern(int x, int y) {
    // For (2, 1): a = 0x80 + 33 = 0xA1, and the pixel is 0xA1500201. On an 8×6 source the largest
    // a is 0x80 + 117 = 245, so alpha stays within a byte.
    const std::uint32_t a = 0x80 + static_cast<std::uint32_t>(x * 16 + y);
    return (a << 24) | ((a / 2) << 16) | (static_cast<std::uint32_t>(x) << 8) |
           static_cast<std::uint32_t>(y);
  }

 private:
  HDC dc_;
  HBITMAP bitmap_;
};

class LayeredPresenterTest : public ::testing::Test {
 protected:
  HWND Layered(DWORD ex_style = WS_EX_LAYERED) {
    WindowDescription description;
    description.class_name = "panel";
    description.style = WS_POPUP | WS_VISIBLE;
    description.ex_style = ex_style;
    // Refused updates are checked against this starting rectangle, (5, 5, 6, 6).
    description.rect = RECT(5, 5, 6, 6);
    return windows_.Create(description);
  }
  static BOOL Update(HWND window, HDC source, POINT at, CSize size, POINT from,
                     DWORD flags = ULW_ALPHA, BYTE constant_alpha = 255) {
    // `AC_SRC_ALPHA` blends with each pixel's own alpha, scaled by `constant_alpha`.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, constant_alpha, AC_SRC_ALPHA};
    return UpdateLayeredWindow(window, nullptr, &at, &size, source, &from, 0, &blend, flags);
  }

  devedu::testing::TestWindows windows_;
};

TEST_F(LayeredPresenterTest, KeepsThePictureAndPlacesTheWindow) {
  HWND window = Layered();
  Source source(8, 6);  // bottom-up, as the pattern is read top row first
  // The window is placed at (100, 50) with size 4×3, and the copy starts from source pixel (2, 1).
  ASSERT_TRUE(Update(window, source.dc(), POINT(100, 50), CSize(4, 3), POINT(2, 1)));
  RECT rect;
  GetWindowRect(window, &rect);
  EXPECT_EQ(rect, RECT(100, 50, 104, 53));
  LayeredPicture picture;
  ASSERT_TRUE(GetLayeredWindowPicture(window, &picture));
  ASSERT_EQ(picture.width, 4);
  ASSERT_EQ(picture.height, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(picture.pixels[y * 4 + x], Source::Pattern(x + 2, y + 1)) << x << "," << y;
  }
}

TEST_F(LayeredPresenterTest, ConstantAlphaScalesAndOpaqueFillsAlpha) {
  HWND window = Layered();
  Source source(1, 1);
  const std::uint32_t pixel = Source::Pattern(0, 0);  // 0x80400000
  LayeredPicture picture;
  ASSERT_TRUE(Update(window, source.dc(), POINT(0, 0), CSize(1, 1), POINT(0, 0), ULW_ALPHA, 128));
  ASSERT_TRUE(GetLayeredWindowPicture(window, &picture));
  // Every channel of 0x80400000 is scaled by about 128/255, so 0x80 becomes 0x40 and 0x40 becomes
  // 0x20.
  EXPECT_EQ(picture.pixels[0], 0x40200000u) << std::hex << pixel;
  // `ULW_OPAQUE` sets alpha to 0xFF and leaves the colour as it is.
  ASSERT_TRUE(Update(window, source.dc(), POINT(0, 0), CSize(1, 1), POINT(0, 0), ULW_OPAQUE));
  ASSERT_TRUE(GetLayeredWindowPicture(window, &picture));
  EXPECT_EQ(picture.pixels[0], 0xFF400000u);
}

TEST_F(LayeredPresenterTest, RefusesWhatItCannotShowAndChangesNothing) {
  HWND plain = Layered(0);
  HWND window = Layered();
  Source source(4, 4);
  Source shallow(4, 4, 16);
  HDC empty = CreateCompatibleDC(nullptr);
  struct Case {
    const char* what;
    HWND window;
    HDC source;
    POINT from;
    CSize size;
    DWORD flags;
  };
  // Every case asks to place the window at (70, 70), so an update that was wrongly accepted would
  // show up as a moved window.
  const Case cases[] = {
      {"not layered", plain, source.dc(), POINT(0, 0), CSize(4, 4), ULW_ALPHA},
      {"no bitmap", window, empty, POINT(0, 0), CSize(4, 4), ULW_ALPHA},
      {"16 bits", window, shallow.dc(), POINT(0, 0), CSize(4, 4), ULW_ALPHA},
      {"past the right edge", window, source.dc(), POINT(1, 0), CSize(4, 4), ULW_ALPHA},
      {"above the top", window, source.dc(), POINT(0, -1), CSize(4, 4), ULW_ALPHA},
      // A corner plus a size past the end of int once wrapped round to
      // pass the check and read memory before the bitmap.
      {"column near the end of int", window, source.dc(), POINT(INT32_MAX - 1, 0), CSize(4, 4),
       ULW_ALPHA},
      {"row near the end of int", window, source.dc(), POINT(0, INT32_MAX - 2), CSize(4, 4),
       ULW_ALPHA},
      {"most negative column", window, source.dc(), POINT(INT32_MIN, 0), CSize(4, 4), ULW_ALPHA},
      {"empty", window, source.dc(), POINT(0, 0), CSize(0, 4), ULW_ALPHA},
      {"colour key", window, source.dc(), POINT(0, 0), CSize(4, 4), ULW_COLORKEY},
  };
  for (const Case& c : cases) {
    // A refusal must leave the window where it was created.
    EXPECT_FALSE(Update(c.window, c.source, POINT(70, 70), c.size, c.from, c.flags)) << c.what;
    RECT rect;
    GetWindowRect(c.window, &rect);
    EXPECT_EQ(rect, RECT(5, 5, 6, 6)) << c.what;
  }
  // A window whose right or bottom edge would lie past the end of int.
  for (const POINT at : {POINT(INT32_MAX - 2, 0), POINT(0, INT32_MAX - 1)}) {
    EXPECT_FALSE(Update(window, source.dc(), at, CSize(4, 4), POINT(0, 0))) << at.x << "," << at.y;
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(rect, RECT(5, 5, 6, 6));
  }
  LayeredPicture picture;
  // No update was accepted, so no picture was ever stored for the window.
  EXPECT_FALSE(GetLayeredWindowPicture(window, &picture));
  DeleteDC(empty);
}

TEST_F(LayeredPresenterTest, ADestroyedWindowsPictureIsForgotten) {
  HWND window = Layered();
  Source source(2, 2);
  ASSERT_TRUE(Update(window, source.dc(), POINT(0, 0), CSize(2, 2), POINT(0, 0)));
  DestroyWindow(window);
  LayeredPicture picture;
  // After `DestroyWindow`, asking for the picture of the same handle fails.
  EXPECT_FALSE(GetLayeredWindowPicture(window, &picture));
}

TEST(WindowDcTest, GivesMemoryContextsAndTopDown32BitBitmaps) {
  testing::TestWindows windows;
  HWND window = windows.Create("frame", WS_VISIBLE);
  HDC dc = GetDC(window);
  ASSERT_NE(dc, nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 3, 2);
  BITMAP info;
  ASSERT_TRUE(GetBitmap(bitmap, &info));
  EXPECT_EQ(info.bmBitsPixel, 32);
  // `CreateCompatibleBitmap` passes a negative height, so the bitmap is top-down.
  EXPECT_FALSE(info.bmBottomUp);
  EXPECT_EQ(info.bmWidth, 3);
  EXPECT_EQ(info.bmHeight, 2);
  DeleteObject(bitmap);
  EXPECT_EQ(ReleaseDC(window, dc), 1);
  // A handle that names no window gets no context.
  EXPECT_EQ(GetDC(reinterpret_cast<HWND>(0x7)), nullptr);
}

TEST(DisplayPresenterTest, ADisplayThatCannotOpenIsReported) {
  std::string error;
  // A display that cannot be opened gives false with an error text, and afterwards nothing runs
  // and pumping reports false.
  EXPECT_FALSE(StartDisplayPresenter("no-such-host:97", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(DisplayPresenterRunning());
  EXPECT_FALSE(PumpDisplayEvents(0));
}

}  // namespace
}  // namespace devedu
