/*
 * Tests mouse delivery with windows whose procedure records hit-test, activation, capture-change
 * and mouse messages, and answers WM_NCHITTEST and WM_MOUSEACTIVATE from fixture fields that a
 * test may change. The cases cover finding the window under a point, a press that is hit-tested,
 * activates the top-level window and arrives in client coordinates, each answer to
 * WM_MOUSEACTIVATE, windows that are not hit or are disabled, and capture kept per thread. Every
 * window is offset by kX, kY, so the points used here land only on these windows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <thread>
#include <vector>

#include "devedu/window.h"
#include "framework/window/testing/test_windows.h"

namespace devedu {
namespace {

// A message as a window was sent it.
struct Heard {
  HWND window;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  // Default equality lets EXPECT_EQ compare whole recorded sequences, and the printer below lets a
  // failure show which entry differs.
  friend bool operator==(const Heard&, const Heard&) = default;
};

std::ostream& operator<<(std::ostream& out, const Heard& h) {
  return out << "{" << h.window << " " << h.message << ", " << h.wparam << ", " << h.lparam << "}";
}

// The windows live far from where other tests put theirs.
constexpr LONG kX = 5000;
constexpr LONG kY = 5000;

// Turns offsets inside the test area into screen coordinates; for example, At(0, 0, 200, 200) is
// (5000, 5000)-(5200, 5200).
RECT At(LONG left, LONG top, LONG right, LONG bottom) {
  return RECT(kX + left, kY + top, kX + right, kY + bottom);
}

POINT Point(LONG x, LONG y) { return POINT(kX + x, kY + y); }

// Windows that write down the mouse messages they are sent and answer
// WM_NCHITTEST and WM_MOUSEACTIVATE as the test says.
class MouseInputTest : public ::testing::Test {
 protected:
  // A WS_CHILD window takes `parent` as its parent; any other window takes it as its owner.
  HWND Create(DWORD style, RECT rect, HWND parent = nullptr) {
    WindowDescription description;
    description.style = style;
    (style & WS_CHILD ? description.parent : description.owner) = parent;
    description.rect = rect;
    description.procedure = [this](HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
      // WM_MOUSEMOVE to WM_LBUTTONUP covers move, left press and left release. Other traffic, such
      // as creation and activation messages, is left out so that `heard` holds only what the tests
      // compare.
      if (message == WM_NCHITTEST || message == WM_MOUSEACTIVATE || message == WM_CAPTURECHANGED ||
          (message >= WM_MOUSEMOVE && message <= WM_LBUTTONUP))
        heard.push_back({window, message, wparam, lparam});
      if (message == WM_NCHITTEST) return hit_test;
      // Every other message is answered with 0.
      return message == WM_MOUSEACTIVATE ? mouse_activate : LRESULT{0};
    };
    return windows.Create(description);
  }

  bool HeardMessage(UINT message) const {
    return std::any_of(heard.begin(), heard.end(),
                       [message](const Heard& h) { return h.message == message; });
  }

  std::vector<Heard> heard;
  // The defaults make each window report a client-area hit and accept activation on a press.
  LRESULT hit_test = HTCLIENT;
  LRESULT mouse_activate = MA_ACTIVATE;
  testing::TestWindows windows;  // goes first, while `heard` is there
};

TEST_F(MouseInputTest, TheWindowAtAPointIsTheTopmostVisibleOneDescendingIntoChildren) {
  HWND frame = Create(WS_VISIBLE, At(0, 0, 200, 200));
  HWND child = Create(WS_CHILD | WS_VISIBLE, At(50, 50, 100, 100), frame);
  HWND grandchild = Create(WS_CHILD | WS_VISIBLE, At(60, 60, 70, 70), child);
  Create(WS_CHILD, At(150, 150, 190, 190), frame);  // hidden child
  HWND popup = Create(WS_POPUP | WS_VISIBLE, At(180, 0, 300, 100), frame);
  Create(WS_POPUP, At(0, 0, 400, 400), frame);  // hidden, on top of all
  // (100, 100) is on the child's exclusive right and bottom edge, so it goes to the frame; (160,
  // 160) is on the hidden child, so it also goes to the frame. The visible popup, created after
  // the frame, is found above it at (190, 50), and the hidden popup over everything never counts.
  struct Case {
    POINT point;
    HWND expected;
  } cases[] = {
      {Point(10, 10), frame},     {Point(55, 55), child},   {Point(65, 65), grandchild},
      {Point(100, 100), frame},   {Point(160, 160), frame}, {Point(190, 50), popup},
      {Point(250, 150), nullptr}, {Point(-1, 0), nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowFromPoint(c.point), c.expected) << c.point.x - kX << "," << c.point.y - kY;
  }
}

TEST_F(MouseInputTest, APressIsHitTestedActivatesAndArrivesInClientCoordinates) {
  HWND frame = Create(WS_VISIBLE, At(0, 0, 200, 200));
  HWND child = Create(WS_CHILD | WS_VISIBLE, At(50, 50, 100, 100), frame);
  HWND other = Create(WS_VISIBLE, At(300, 0, 400, 100));
  // The window created last is active, so the press has a change of activation to make.
  ASSERT_EQ(GetActiveWindow(), other);
  heard.clear();
  // (55, 57) lands on the child; in client coordinates that is (55 - 50, 57 - 50) = (5, 7).
  // WM_MOUSEACTIVATE goes to the child but names the top-level frame in wParam.
  EXPECT_EQ(DeliverMouseInput(WM_LBUTTONDOWN, Point(55, 57), MK_LBUTTON), child);
  EXPECT_EQ(heard, (std::vector<Heard>{
                       {child, WM_NCHITTEST, 0, MAKELPARAM(kX + 55, kY + 57)},
                       {child, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(frame),
                        MAKELPARAM(static_cast<int>(HTCLIENT), static_cast<int>(WM_LBUTTONDOWN))},
                       {child, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 7)},
                   }));
  // The top-level frame became active, not the child that was clicked.
  EXPECT_EQ(GetActiveWindow(), frame);

  heard.clear();
  // A move is hit-tested but causes no WM_MOUSEACTIVATE.
  EXPECT_EQ(DeliverMouseInput(WM_MOUSEMOVE, Point(10, 20), 0), frame);
  EXPECT_EQ(heard, (std::vector<Heard>{{frame, WM_NCHITTEST, 0, MAKELPARAM(kX + 10, kY + 20)},
                                       {frame, WM_MOUSEMOVE, 0, MAKELPARAM(10, 20)}}));
  // (250, 250) lies on no window, so nothing is delivered.
  EXPECT_EQ(DeliverMouseInput(WM_LBUTTONDOWN, Point(250, 250), MK_LBUTTON), nullptr);
}

TEST_F(MouseInputTest, TheAnswerToMouseActivateDecidesActivationAndDelivery) {
  struct Case {
    LRESULT answer;
    bool activates;
    bool delivers;
  } cases[] = {
      {MA_ACTIVATE, true, true},
      {MA_ACTIVATEANDEAT, true, false},
      {MA_NOACTIVATE, false, true},
      {MA_NOACTIVATEANDEAT, false, false},
  };
  // Fresh windows for each answer, so `other`, created last, is the active one before every press.
  for (const Case& c : cases) {
    HWND target = Create(WS_VISIBLE, At(0, 0, 100, 100));
    HWND other = Create(WS_VISIBLE, At(300, 0, 400, 100));
    mouse_activate = c.answer;
    heard.clear();
    EXPECT_EQ(DeliverMouseInput(WM_LBUTTONDOWN, Point(1, 1), MK_LBUTTON),
              c.delivers ? target : nullptr)
        << c.answer;
    EXPECT_EQ(HeardMessage(WM_LBUTTONDOWN), c.delivers) << c.answer;
    EXPECT_EQ(GetActiveWindow(), c.activates ? target : other) << c.answer;
    DestroyWindow(target);
    DestroyWindow(other);
  }
}

TEST_F(MouseInputTest, AWindowThatIsNotHitHearsNothingMoreAndStaysInactive) {
  HWND target = Create(WS_VISIBLE, At(0, 0, 100, 100));
  HWND other = Create(WS_VISIBLE, At(300, 0, 400, 100));
  // With HTNOWHERE both the press and the move stop right after the hit test, with no activation
  // and no delivery.
  hit_test = HTNOWHERE;
  heard.clear();
  EXPECT_EQ(DeliverMouseInput(WM_LBUTTONDOWN, Point(1, 1), MK_LBUTTON), nullptr);
  EXPECT_EQ(DeliverMouseInput(WM_MOUSEMOVE, Point(1, 1), 0), nullptr);
  EXPECT_EQ(heard, (std::vector<Heard>{{target, WM_NCHITTEST, 0, MAKELPARAM(kX + 1, kY + 1)},
                                       {target, WM_NCHITTEST, 0, MAKELPARAM(kX + 1, kY + 1)}}));
  EXPECT_EQ(GetActiveWindow(), other);
}

TEST_F(MouseInputTest, ADisabledWindowHearsNothing) {
  HWND target = Create(WS_VISIBLE | WS_DISABLED, At(0, 0, 100, 100));
  heard.clear();
  EXPECT_EQ(DeliverMouseInput(WM_LBUTTONDOWN, Point(1, 1), MK_LBUTTON), nullptr);
  // A disabled window is not even hit-tested.
  EXPECT_TRUE(heard.empty());
  EnableWindow(target, TRUE);
  EXPECT_EQ(DeliverMouseInput(WM_LBUTTONDOWN, Point(1, 1), MK_LBUTTON), target);
}

TEST_F(MouseInputTest, TheCaptureHolderGetsInputWhereverThePointerIs) {
  HWND holder = Create(WS_VISIBLE, At(0, 0, 100, 100));
  HWND other = Create(WS_VISIBLE, At(300, 0, 400, 100));
  hit_test = HTNOWHERE;  // not asked while the capture is held
  SetCapture(holder);
  heard.clear();
  // (-10, -20) is outside the holder, yet the holder gets it at client (-10, -20). Likewise (310,
  // 5) lies over `other`, but the holder receives it.
  EXPECT_EQ(DeliverMouseInput(WM_MOUSEMOVE, Point(-10, -20), MK_LBUTTON), holder);
  EXPECT_EQ(DeliverMouseInput(WM_LBUTTONUP, Point(310, 5), 0), holder);
  EXPECT_EQ(heard, (std::vector<Heard>{{holder, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-10, -20)},
                                       {holder, WM_LBUTTONUP, 0, MAKELPARAM(310, 5)}}));
  ReleaseCapture();
  hit_test = HTCLIENT;
  // After the release the hit test is asked again, and the point over `other` goes to `other`.
  EXPECT_EQ(DeliverMouseInput(WM_LBUTTONUP, Point(310, 5), 0), other);
}

TEST_F(MouseInputTest, EachThreadHasItsOwnCaptureAndTheLoserHearsOfIt) {
  // Style 0 leaves both windows hidden; taking capture does not need visibility.
  HWND first = Create(0, At(0, 0, 10, 10));
  HWND second = Create(0, At(0, 0, 10, 10));
  EXPECT_EQ(SetCapture(first), nullptr);
  EXPECT_EQ(SetCapture(second), first);
  // Setting the current holder again returns it and sends no WM_CAPTURECHANGED; 0x7 names no
  // window and is refused without losing the capture.
  EXPECT_EQ(SetCapture(second), second);
  EXPECT_EQ(SetCapture(reinterpret_cast<HWND>(0x7)), nullptr);
  EXPECT_EQ(GetCapture(), second);

  HWND elsewhere = reinterpret_cast<HWND>(0x7);
  HWND taken = reinterpret_cast<HWND>(0x7);
  // The other thread sees no capture and cannot take one with a window made on this thread.
  std::thread([&] {
    elsewhere = GetCapture();
    SetCapture(first);  // not this thread's window
    taken = GetCapture();
  }).join();
  EXPECT_EQ(elsewhere, nullptr);
  EXPECT_EQ(taken, nullptr);

  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), nullptr);
  // `first` lost to `second` and was told the new holder in lParam; the release tells `second`
  // with lParam 0.
  EXPECT_EQ(heard, (std::vector<Heard>{
                       {first, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(second)},
                       {second, WM_CAPTURECHANGED, 0, 0},
                   }));
}

}  // namespace
}  // namespace devedu
