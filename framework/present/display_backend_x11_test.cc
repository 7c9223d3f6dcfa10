// The X11 display backend against the display named by $DISPLAY (an Xvfb
// in the test run), read back through a second connection of the test's
// own. Skips when there is no display.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "devedu/gdi.h"
#include "devedu/present.h"
#include "devedu/window.h"
#include "framework/present/display_backend.h"
#include "framework/present/display_backend_x11.h"
#include "framework/window/testing/test_windows.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace devedu::framework {
namespace {

// Premultiplied 0xAARRGGBB: clear, opaque, half and quarter covered.
const std::vector<std::uint32_t> kPixels = {0x00000000, 0xFF102030, 0x80402010, 0x40101010,
                                            0xFFFFFFFF, 0x01010000, 0xC0C00000, 0x20002000};
constexpr int kWidth = 4;
constexpr int kHeight = 2;

// A mouse message a window procedure got, with the point in client
// coordinates.
struct Received {
  UINT message;
  WPARAM flags;
  POINT client;
  friend bool operator==(const Received&, const Received&) = default;
};
void PrintTo(const Received& r, std::ostream* out) {
  *out << "message 0x" << std::hex << r.message << std::dec << " flags " << r.flags << " at ("
       << r.client.x << ", " << r.client.y << ")";
}

class X11DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) return Skip("DISPLAY is not set");
    connection_ = XOpenDisplay(nullptr);
    if (!connection_) Skip(std::string("cannot open the X display ") + display);
  }
  void TearDown() override {
    StopDisplayPresenter();
    if (connection_) XCloseDisplay(connection_);
  }

  static void Skip(const std::string& reason) {
    std::fprintf(stderr, "X11 display test skipped: %s\n", reason.c_str());
    GTEST_SKIP() << reason;
  }

  // Every window made here is a visible top-level popup. The procedure records only the
  // left-button and move messages, with lparam split into client coordinates, and hands every
  // message on to DefWindowProc.
  HWND Create(RECT rect, DWORD ex_style, std::vector<Received>* received = nullptr) {
    WindowDescription description;
    description.class_name = "Frame";
    description.style = WS_POPUP | WS_VISIBLE;
    description.ex_style = ex_style;
    description.rect = rect;
    description.procedure = [received](HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
      if (received &&
          (message == WM_LBUTTONDOWN || message == WM_MOUSEMOVE || message == WM_LBUTTONUP))
        received->push_back({message, wparam, POINT(GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam))});
      return DefWindowProc(window, message, wparam, lparam);
    };
    return windows_.Create(description);
  }

  // The attributes are zero-initialised, so when the query fails, or X11WindowOf gives 0 for an
  // unshown window, the expectation fails and later checks see zeros.
  XWindowAttributes Attributes(HWND window) {
    XWindowAttributes attributes{};
    EXPECT_TRUE(XGetWindowAttributes(connection_, X11WindowOf(window), &attributes));
    return attributes;
  }

  // The window's pixels as the display holds them.
  std::vector<std::uint32_t> ReadBack(HWND window, int width, int height) {
    // The image is read through the test's own connection, so it holds what the server has, not
    // what the backend meant to send. For a 32-deep window, each XGetPixel value is the stored
    // premultiplied 0xAARRGGBB. Rows are read top-down, in the same order as kPixels.
    XImage* image =
        XGetImage(connection_, X11WindowOf(window), 0, 0, width, height, AllPlanes, ZPixmap);
    // An empty vector never equals a non-empty picture, so a failed read shows up as a mismatch.
    if (!image) return {};
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)));
    XDestroyImage(image);
    return pixels;
  }

  bool IsChildOfRoot(Window xwindow) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    // Only direct children of the root are listed, so this tells whether the window is a top-level
    // X window. If the query fails, `children` stays null with count 0, and the search finds
    // nothing.
    XQueryTree(connection_, DefaultRootWindow(connection_), &root, &parent, &children, &count);
    const bool found = std::find(children, children + count, xwindow) != children + count;
    if (children) XFree(children);
    return found;
  }

  // Pumps until `done`; false when it never was.
  static bool PumpUntil(const std::function<bool(int)>& pump, const std::function<bool()>& done) {
    // This makes at most 50 pumps of up to 100 ms each, so it waits about five seconds at most. It
    // stops early as soon as a pump returns false.
    for (int i = 0; i < 50 && !done(); ++i)
      if (!pump(100)) return false;
    return done();
  }

  // This is the test's own connection, separate from any the backend opens. Whatever it sees has
  // reached the server.
  Display* connection_ = nullptr;
  testing::TestWindows windows_;
};

class X11BackendTest : public X11DisplayTest {
 protected:
  void SetUp() override {
    X11DisplayTest::SetUp();
    // GTEST_SKIP inside Skip returns only from Skip, so a derived SetUp has to check IsSkipped
    // before opening anything.
    if (IsSkipped()) return;
    std::string error;
    backend_ = OpenDisplayBackend("", &error);
    ASSERT_TRUE(backend_) << error;
  }
  bool PumpUntil(const std::function<bool()>& done) {
    // This drives the backend directly, with no presenter involved.
    return X11DisplayTest::PumpUntil([this](int ms) { return backend_->Pump(ms); }, done);
  }
  // An event as the pointer would make it, sent to the backend's window.
  void Send(Window xwindow, int type, long mask, unsigned button, unsigned state, POINT at) {
    XEvent event{};
    if (type == MotionNotify) {
      // The event-local x and y are 0; only x_root and y_root carry `at`. The backend therefore
      // has to derive client coordinates from root coordinates and the window's position. For
      // example, (105, 125) on a window at (100, 120) gives (5, 5).
      event.xmotion = {type,    0,
                       True,    connection_,
                       xwindow, DefaultRootWindow(connection_),
                       0,       CurrentTime,
                       0,       0,
                       at.x,    at.y,
                       state,   NotifyNormal,
                       True};
    } else {
      event.xbutton = {
          type,  0,           True, connection_, xwindow, DefaultRootWindow(connection_),
          0,     CurrentTime, 0,    0,           at.x,    at.y,
          state, button,      True};
    }
    // `propagate` is False, so the event goes only to `xwindow`, and only if something there
    // selected `mask`. XSync makes sure the server has queued it before the test pumps.
    XSendEvent(connection_, xwindow, False, mask, &event);
    XSync(connection_, False);
  }

  std::unique_ptr<DisplayBackend> backend_;
};

TEST(X11DisplayBackendTest, ADisplayThatCannotOpenIsNamed) {
  std::string error;
  // This assumes no server answers at ":9876". The error has to name the display and say that it
  // cannot be opened.
  EXPECT_EQ(OpenDisplayBackend(":9876", &error), nullptr);
  EXPECT_NE(error.find(":9876"), std::string::npos) << error;
  EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

TEST_F(X11BackendTest, ALayeredWindowKeepsItsPictureWithAlphaWhereverItIs) {
  const RECT rect(100, 120, 100 + kWidth, 120 + kHeight);
  HWND window = Create(rect, WS_EX_LAYERED);
  backend_->ShowPicture(window, rect, {kWidth, kHeight, kPixels});
  ASSERT_NE(X11WindowOf(window), 0u);
  XWindowAttributes attributes = Attributes(window);
  // A layered window needs a 32-deep visual to hold alpha. Override-redirect keeps a window
  // manager from moving it.
  EXPECT_EQ(attributes.depth, 32);
  EXPECT_TRUE(attributes.override_redirect);
  EXPECT_EQ(attributes.map_state, IsViewable);
  EXPECT_EQ(RECT(attributes.x, attributes.y, attributes.x + attributes.width,
                 attributes.y + attributes.height),
            rect);
  EXPECT_EQ(ReadBack(window, kWidth, kHeight), kPixels);

  // Moved, hidden and shown again: still the same picture.
  const RECT moved(300, 200, 300 + kWidth, 200 + kHeight);
  // Placing the window hidden unmaps it but still moves it. Showing it again has to bring back the
  // same pixels without a new ShowPicture, so the backend keeps the picture.
  backend_->Place(window, moved, false, true);
  attributes = Attributes(window);
  EXPECT_EQ(attributes.map_state, IsUnmapped);
  EXPECT_EQ(attributes.x, 300);
  EXPECT_EQ(attributes.y, 200);
  backend_->Place(window, moved, true, true);
  EXPECT_EQ(Attributes(window).map_state, IsViewable);
  EXPECT_EQ(ReadBack(window, kWidth, kHeight), kPixels);

  const Window xwindow = X11WindowOf(window);
  EXPECT_TRUE(IsChildOfRoot(xwindow));
  // Forget destroys the X window: the id is gone both from the backend's map and from the root's
  // children.
  backend_->Forget(window);
  EXPECT_EQ(X11WindowOf(window), 0u);
  EXPECT_FALSE(IsChildOfRoot(xwindow));
}

TEST_F(X11BackendTest, PointerEventsReachTheWindowUnderThePointer) {
  std::vector<Received> received;
  const RECT rect(100, 120, 140, 150);
  HWND window = Create(rect, WS_EX_LAYERED, &received);
  backend_->ShowPicture(window, rect, {40, 30, std::vector<std::uint32_t>(40 * 30, 0xFF000000)});
  const Window xwindow = X11WindowOf(window);
  ASSERT_NE(xwindow, 0u);

  struct Case {
    int type;
    long mask;
    unsigned button;
    unsigned state;
    POINT root;
  } sent[] = {
      {ButtonPress, ButtonPressMask, Button3, 0, POINT(101, 121)},  // not the left button
      {MotionNotify, PointerMotionMask, 0, 0, POINT(105, 125)},
      {ButtonPress, ButtonPressMask, Button1, 0, POINT(110, 130)},
      {MotionNotify, PointerMotionMask, 0, Button1Mask, POINT(112, 134)},
      {ButtonRelease, ButtonReleaseMask, Button1, Button1Mask, POINT(112, 134)},
  };
  for (const Case& c : sent) Send(xwindow, c.type, c.mask, c.button, c.state, c.root);
  const std::vector<Received> expected = {{WM_MOUSEMOVE, 0, POINT(5, 5)},
                                          {WM_LBUTTONDOWN, MK_LBUTTON, POINT(10, 10)},
                                          {WM_MOUSEMOVE, MK_LBUTTON, POINT(12, 14)},
                                          {WM_LBUTTONUP, 0, POINT(12, 14)}};
  // The wait ends once four messages have arrived. The comparison then catches any extra or
  // missing messages and any wrong order.
  EXPECT_TRUE(PumpUntil([&] { return received.size() >= expected.size(); }));
  EXPECT_EQ(received, expected);
}

TEST_F(X11BackendTest, MonitorsCoverTheScreen) {
  const std::vector<MonitorDescription> monitors = backend_->Monitors();
  ASSERT_FALSE(monitors.empty());
  RECT covered = monitors.front().monitor;
  int primaries = 0;
  for (const MonitorDescription& monitor : monitors) {
    // The work area is the whole monitor, because nothing here takes space from it.
    EXPECT_EQ(monitor.work, monitor.monitor);
    EXPECT_FALSE(monitor.device.empty());
    const int depth = DefaultDepth(connection_, DefaultScreen(connection_));
    // A 24-deep visual stores 32 bits per pixel, so 24 is reported as 32. Other depths are
    // reported as they are.
    EXPECT_EQ(monitor.bits_per_pixel, depth == 24 ? 32 : depth);
    primaries += monitor.primary;
    // The union starts from the first monitor and has to equal the root screen from (0, 0).
    covered = RECT(std::min(covered.left, monitor.monitor.left),
                   std::min(covered.top, monitor.monitor.top),
                   std::max(covered.right, monitor.monitor.right),
                   std::max(covered.bottom, monitor.monitor.bottom));
  }
  EXPECT_EQ(primaries, 1);
  EXPECT_EQ(covered, RECT(0, 0, DisplayWidth(connection_, DefaultScreen(connection_)),
                          DisplayHeight(connection_, DefaultScreen(connection_))));
}

// Through the library's interface: UpdateLayeredWindow, SetWindowPos and
// PumpDisplayEvents with the display presenter running.
class X11PresenterTest : public X11DisplayTest {
 protected:
  void SetUp() override {
    X11DisplayTest::SetUp();
    if (IsSkipped()) return;
    std::string error;
    ASSERT_TRUE(StartDisplayPresenter("", &error)) << error;
  }
  bool PumpUntil(const std::function<bool()>& done) {
    return X11DisplayTest::PumpUntil(PumpDisplayEvents, done);
  }
};

TEST_F(X11PresenterTest, AnUpdatedLayeredWindowShowsItsPictureWhereTheWindowIs) {
  // The window starts at 1×1 at the origin. UpdateLayeredWindow then moves and sizes it to `at`
  // and `size`.
  HWND window = Create(RECT(0, 0, 1, 1), WS_EX_LAYERED);
  HDC source = CreateCompatibleDC(nullptr);
  // A negative height makes the bitmap top-down, so row y of kPixels is row y of the memory. The
  // copy goes row by row because bmWidthBytes is the stride.
  HBITMAP bitmap = CreateDIBSection(kWidth, -kHeight, 32);  // top-down B, G, R, A
  SelectObject(source, bitmap);
  BITMAP info;
  ASSERT_TRUE(GetBitmap(bitmap, &info));
  for (int y = 0; y < kHeight; ++y)
    std::memcpy(static_cast<char*>(info.bmBits) + y * info.bmWidthBytes, &kPixels[y * kWidth],
                kWidth * 4);
  const POINT at(210, 160);
  const CSize size(kWidth, kHeight);
  const POINT from(0, 0);
  // With a constant alpha of 255, AC_SRC_ALPHA and a 32-bit source, Take copies the rows as they
  // are. The premultiplied values should therefore reach the display unchanged.
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  EXPECT_TRUE(
      UpdateLayeredWindow(window, nullptr, &at, &size, source, &from, 0, &blend, ULW_ALPHA));
  // The source DC and bitmap are freed before reading back, so what the display shows has to come
  // from the presenter's own copy.
  SelectObject(source, nullptr);
  DeleteDC(source);
  DeleteObject(bitmap);

  ASSERT_NE(X11WindowOf(window), 0u);
  XWindowAttributes attributes = Attributes(window);
  EXPECT_EQ(attributes.depth, 32);
  EXPECT_TRUE(attributes.override_redirect);
  EXPECT_EQ(POINT(attributes.x, attributes.y), at);
  EXPECT_EQ(ReadBack(window, kWidth, kHeight), kPixels);

  // Moving without resizing goes through WindowPlaced. The picture must follow the window without
  // a new update.
  ASSERT_TRUE(SetWindowPos(window, nullptr, 500, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  attributes = Attributes(window);
  EXPECT_EQ(POINT(attributes.x, attributes.y), POINT(500, 400));
  EXPECT_EQ(ReadBack(window, kWidth, kHeight), kPixels);

  // The monitor layout is the display's while the presenter runs.
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), DisplayWidth(connection_, 0));
  EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), DisplayHeight(connection_, 0));
  // Stopping drops the backend, and with it every X window it made for the library's windows.
  StopDisplayPresenter();
  EXPECT_EQ(X11WindowOf(window), 0u);
}

TEST_F(X11PresenterTest, AFrameMovedOnTheDisplayMovesItsWindow) {
  // An ex_style of 0 gives a plain frame: not layered, so not override-redirect, and at the
  // screen's default depth.
  HWND frame = Create(RECT(50, 60, 250, 210), 0);
  ASSERT_TRUE(SetWindowPos(frame, nullptr, 70, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  ASSERT_NE(X11WindowOf(frame), 0u);
  const XWindowAttributes attributes = Attributes(frame);
  EXPECT_FALSE(attributes.override_redirect);
  EXPECT_EQ(attributes.depth, DefaultDepth(connection_, DefaultScreen(connection_)));
  EXPECT_EQ(attributes.map_state, IsViewable);
  EXPECT_EQ(POINT(attributes.x, attributes.y), POINT(70, 80));

  // Moving the window through the test's connection stands for a move made on the display. Pumping
  // has to carry it back into the library's window rect.
  XMoveWindow(connection_, X11WindowOf(frame), 400, 300);
  XSync(connection_, False);
  RECT rect;
  EXPECT_TRUE(PumpUntil([&] { return GetWindowRect(frame, &rect) && rect.left == 400; }));
  // The move keeps the 200×150 size, so (400, 300) becomes (400, 300, 600, 450).
  EXPECT_EQ(rect, RECT(400, 300, 600, 450));
}

}  // namespace
}  // namespace devedu::framework
