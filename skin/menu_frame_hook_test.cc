#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "devedu/cwnd.h"
#include "devedu/gdi.h"
#include "devedu/menu_frame.h"
#include "devedu/window.h"
#include "framework/window/testing/test_windows.h"

namespace {

using devedu::testing::TestWindows;

constexpr int kMenuWidth = 20;
constexpr int kMenuHeight = 10;
// Twice the fixed frame the layer reports (SM_CXFIXEDFRAME, SM_CYFIXEDFRAME).
constexpr int kPrintedFrame = 2 * 3;
// The printed picture, plus a margin the frame must not reach.
constexpr int kPictureWidth = kMenuWidth + kPrintedFrame + 2;
constexpr int kPictureHeight = kMenuHeight + kPrintedFrame + 2;
constexpr LRESULT kMenuPrintResult = 0x4D;
constexpr std::uint32_t kMenuFace = 0xFFFFFFFF;  // white, opaque
constexpr COLORREF kRed = RGB(0xC0, 0x10, 0x20);
constexpr COLORREF kGreen = RGB(0x10, 0xC0, 0x30);
constexpr COLORREF kBlue = RGB(0x10, 0x20, 0xC0);

// A pixel as a 32-bit frame fill leaves it: blue, green, red, alpha 0.
std::uint32_t FramePixel(COLORREF colour) {
  return std::uint32_t{GetBValue(colour)} | std::uint32_t{GetGValue(colour)} << 8 |
         std::uint32_t{GetRValue(colour)} << 16;
}

// The top-down 32-bit pixels behind a context, as a menu prints into them.
std::uint32_t* PixelRow(HDC dc, int y) {
  BITMAP info{};
  devedu::GetBitmap(devedu::GetCurrentBitmap(dc), &info);
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(info.bmBits) +
                                          static_cast<std::ptrdiff_t>(y) * info.bmWidthBytes);
}

// How the test menus print themselves: their client area in white.
LRESULT PrintMenuFace(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != WM_PRINT) return devedu::DefWindowProc(window, message, wparam, lparam);
  RECT client;
  devedu::GetClientRect(window, &client);
  for (int y = client.top; y < client.bottom; ++y) {
    std::uint32_t* row = PixelRow(reinterpret_cast<HDC>(wparam), y);
    for (int x = client.left; x < client.right; ++x) row[x] = kMenuFace;
  }
  return kMenuPrintResult;
}

HWND CreateMenuLike(TestWindows& windows, const std::string& class_name = "#32768") {
  devedu::WindowDescription description;
  description.class_name = class_name;
  description.style = WS_POPUP | WS_VISIBLE;
  description.rect = RECT(100, 50, 100 + kMenuWidth, 50 + kMenuHeight);
  description.procedure = &PrintMenuFace;
  return windows.Create(description);
}

// What printing a window gave: its answer, and its picture with one letter
// per pixel, rows joined by '/': 'W' the menu's face, 'F' the frame colour,
// '.' untouched, '?' anything else.
struct Printed {
  LRESULT result;
  std::string picture;
};

Printed Print(HWND window, COLORREF frame) {
  HBITMAP bitmap = devedu::CreateDIBSection(kPictureWidth, -kPictureHeight, 32);
  HDC dc = devedu::CreateCompatibleDC(nullptr);
  devedu::SelectObject(dc, bitmap);
  Printed printed{devedu::SendMessage(window, WM_PRINT, reinterpret_cast<WPARAM>(dc),
                                      PRF_CLIENT | PRF_NONCLIENT),
                  ""};
  for (int y = 0; y < kPictureHeight; ++y) {
    if (y > 0) printed.picture += '/';
    const std::uint32_t* row = PixelRow(dc, y);
    for (int x = 0; x < kPictureWidth; ++x) {
      printed.picture += row[x] == kMenuFace           ? 'W'
                         : row[x] == FramePixel(frame) ? 'F'
                         : row[x] == 0                 ? '.'
                                                       : '?';
    }
  }
  devedu::DeleteDC(dc);
  devedu::DeleteObject(bitmap);
  return printed;
}

// The menu's face, framed by `width` rings from the client origin to the
// far edges of the printed fixed frame.
std::string Expected(int width) {
  std::string picture;
  constexpr int kRight = kMenuWidth + kPrintedFrame;
  constexpr int kBottom = kMenuHeight + kPrintedFrame;
  for (int y = 0; y < kPictureHeight; ++y) {
    if (y > 0) picture += '/';
    for (int x = 0; x < kPictureWidth; ++x) {
      // The ring a pixel of the printed rectangle lies on: its distance to
      // the nearest edge.
      const int ring = std::min({x, y, kRight - 1 - x, kBottom - 1 - y});
      char pixel = x < kMenuWidth && y < kMenuHeight ? 'W' : '.';
      if (ring >= 0 && ring < width) pixel = 'F';
      picture += pixel;
    }
  }
  return picture;
}

TEST(MenuFrameHookTest, FramesAPrintedMenuWithRingsOfTheWidth) {
  for (int width : {0, 1, 2}) {
    SCOPED_TRACE(width);
    CTQDrawMenuFrameUsingHook hook(kRed, width);
    ASSERT_TRUE(hook.IsHooked());
    TestWindows windows;
    HWND menu = CreateMenuLike(windows);
    ASSERT_NE(menu, nullptr);
    const Printed printed = Print(menu, kRed);
    EXPECT_EQ(printed.result, kMenuPrintResult);
    EXPECT_EQ(printed.picture, Expected(width));
  }
}

TEST(MenuFrameHookTest, LeavesWindowsOfOtherClassesAlone) {
  CTQDrawMenuFrameUsingHook hook(kRed, 1);
  for (const char* class_name : {"#32770", "#3276", "#327680", CFrameWnd::kClassName}) {
    SCOPED_TRACE(class_name);
    TestWindows windows;
    HWND window = CreateMenuLike(windows, class_name);
    EXPECT_EQ(CWnd::FromHandlePermanent(window), nullptr);
    EXPECT_EQ(Print(window, kRed).picture, Expected(0));
  }
}

TEST(MenuFrameHookTest, FramesTheNewestMenuUntilItIsDestroyed) {
  CTQDrawMenuFrameUsingHook hook(kRed, 1);
  TestWindows windows;
  HWND first = CreateMenuLike(windows);
  HWND second = CreateMenuLike(windows);
  EXPECT_EQ(Print(first, kRed).picture, Expected(0));
  EXPECT_EQ(Print(second, kRed).picture, Expected(1));

  // Another window's end leaves the menu framed; the menu's own end lets
  // the window object go, free for the next menu.
  devedu::DestroyWindow(CreateMenuLike(windows, "#32770"));
  EXPECT_EQ(Print(second, kRed).picture, Expected(1));
  devedu::DestroyWindow(second);
  HWND third = CreateMenuLike(windows);
  EXPECT_EQ(Print(third, kRed).picture, Expected(1));
}

TEST(MenuFrameHookTest, NoMenuIsFramedWithoutAHookedInstance) {
  const CTQDrawMenuFrameUsingHook plain;
  EXPECT_FALSE(plain.IsHooked());
  { const CTQDrawMenuFrameUsingHook gone(kRed, 2); }
  TestWindows windows;
  EXPECT_EQ(Print(CreateMenuLike(windows), kRed).picture, Expected(0));
}

TEST(MenuFrameHookTest, ASecondInstanceStaysUnhookedAndItsEndLetsTheNextOneHook) {
  auto first = std::make_unique<CTQDrawMenuFrameUsingHook>(kRed, 1);
  auto second = std::make_unique<CTQDrawMenuFrameUsingHook>(kBlue, 2);
  EXPECT_TRUE(first->IsHooked());
  EXPECT_FALSE(second->IsHooked());
  {
    TestWindows windows;
    EXPECT_EQ(Print(CreateMenuLike(windows), kRed).picture, Expected(1));
  }

  // The second's end clears the thread's record though the first still
  // hooks, so the third installs a hook of its own above the first's and
  // the thread's colour and width become its own.
  second.reset();
  CTQDrawMenuFrameUsingHook third(kGreen, 2);
  EXPECT_TRUE(third.IsHooked());
  EXPECT_TRUE(first->IsHooked());
  // Both hooks see the menu made, and each passes on with the record's
  // handle, the third's: the chain goes on from the hook running, not from
  // that handle, so the first's passes on to the end of the chain rather
  // than to itself. The menu keeps one window object and prints framed
  // once, in the thread's newest colour and width.
  TestWindows windows;
  HWND menu = CreateMenuLike(windows);
  EXPECT_NE(CWnd::FromHandlePermanent(menu), nullptr);
  const Printed printed = Print(menu, kGreen);
  EXPECT_EQ(printed.result, kMenuPrintResult);
  EXPECT_EQ(printed.picture, Expected(2));
}

TEST(MenuFrameHookTest, EachThreadFramesOnlyItsOwnMenus) {
  CTQDrawMenuFrameUsingHook hook(kRed, 1);
  std::string unhooked_thread_menu, hooked_thread_menu;
  bool other_thread_hooked = false;
  std::thread([&] {
    TestWindows windows;
    unhooked_thread_menu = Print(CreateMenuLike(windows), kRed).picture;
    CTQDrawMenuFrameUsingHook own(kGreen, 2);
    other_thread_hooked = own.IsHooked() != FALSE;
    hooked_thread_menu = Print(CreateMenuLike(windows), kGreen).picture;
  }).join();
  EXPECT_EQ(unhooked_thread_menu, Expected(0));
  EXPECT_TRUE(other_thread_hooked);
  EXPECT_EQ(hooked_thread_menu, Expected(2));

  TestWindows windows;
  EXPECT_EQ(Print(CreateMenuLike(windows), kRed).picture, Expected(1));
}

}  // namespace
