// How a layered window moves: dragged with the left button, snapped to the
// client area of its owner frame, and following the frame when it moves.
#include <cstdint>
#include <vector>

#include "devedu/layered_window.h"
#include "framework/base/saturating.h"

namespace {

using devedu::framework::SaturatedLong;

// How near an edge of the frame's client area a window snaps to it.
constexpr LONG kSnapDistance = 10;
constexpr UINT kTopWithoutMoveSizeOrActivation = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;

// Drags decides whether OnLButtonDown captures the mouse, and Snaps whether CalcLayeredWindow
// changes the rectangle. Mode 2 therefore drags freely without snapping.
bool Drags(CTQLayeredWindow::LayeredWindowMode mode) { return mode != 1; }
bool Snaps(CTQLayeredWindow::LayeredWindowMode mode) { return mode != 1 && mode != 2; }

// The frame's client area in screen coordinates.
CRect ClientAreaOnScreen(HWND frame) {
  RECT client;
  devedu::GetClientRect(frame, &client);
  // The client rectangle starts at (0, 0), so converting both corners gives its place on screen.
  // For example, a client area of 400 x 300 at (100, 100) gives (100, 100, 500, 400).
  POINT top_left(client.left, client.top);
  POINT bottom_right(client.right, client.bottom);
  devedu::ClientToScreen(frame, &top_left);
  devedu::ClientToScreen(frame, &bottom_right);
  return CRect(top_left.x, top_left.y, bottom_right.x, bottom_right.y);
}

}  // namespace

void CTQLayeredWindow::OnLButtonDown(UINT flags, CPoint point) {
  if (Drags(m_eMode) && (flags & MK_LBUTTON)) {
    // Screen coordinates keep the reference point fixed while the window itself moves. The capture
    // keeps moves arriving after the cursor leaves the window.
    ClientToScreen(&point);
    m_ptLast = point;
    SetCapture();
  }
  CFrameWnd::OnLButtonDown(flags, point);
}

void CTQLayeredWindow::OnMouseMove(UINT flags, CPoint point) {
  // Only a window whose press captured the mouse moves. For example, a drag from (252, 252) to
  // (104, 104) moves it by -148 on each axis before snapping.
  if (devedu::GetCapture() == m_hWnd && (flags & MK_LBUTTON)) {
    ClientToScreen(&point);
    const LONG dx = point.x - m_ptLast.x;
    const LONG dy = point.y - m_ptLast.y;
    m_ptLast = point;
    RECT rect;
    GetWindowRect(&rect);
    rect.OffsetRect(dx, dy);
    CalcLayeredWindow(&rect);
    SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  }
  CFrameWnd::OnMouseMove(flags, point);
}

void CTQLayeredWindow::OnLButtonUp(UINT flags, CPoint point) {
  if (devedu::GetCapture() == m_hWnd) devedu::ReleaseCapture();
  CFrameWnd::OnLButtonUp(flags, point);
}

// Moves made by the system get the same snapping as drags, adjusted in place.
void CTQLayeredWindow::OnMoving(UINT, RECT* prc) { CalcLayeredWindow(prc); }

// Every point counts as client area, so presses reach OnLButtonDown instead of the system's own
// dragging.
LRESULT CTQLayeredWindow::OnNcHitTest(CPoint) { return HTCLIENT; }

int CTQLayeredWindow::OnMouseActivate(CWnd*, UINT, UINT) {
  devedu::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, kTopWithoutMoveSizeOrActivation);
  // The window is raised, but activation stays where it was.
  return static_cast<int>(MA_NOACTIVATE);
}

void CTQLayeredWindow::OnMove(int x, int y) {
  const HWND frame = OwnerFrame();
  RECT rect;
  // When followers are moved by the hook, this refreshes the record that the next frame move is
  // measured from.
  if (frame && devedu::GetWindowRect(frame, &rect)) m_mFrmToRect[frame] = rect;
  CFrameWnd::OnMove(x, y);
}

void CTQLayeredWindow::CalcLayeredWindow(RECT* prc) {
  const HWND frame = OwnerFrame();
  if (!prc || !Snaps(m_eMode) || !frame) return;
  const CRect area = ClientAreaOnScreen(frame);
  RECT& rc = *prc;
  // In 64 bits, edges stopping at the ends of LONG: rectangles near them
  // neither overflow nor wrap round.
  const std::int64_t width = std::int64_t{rc.right} - rc.left;
  const std::int64_t height = std::int64_t{rc.bottom} - rc.top;
  const auto snap_start = [](LONG& start, LONG& end, LONG to, std::int64_t size) {
    start = to;
    end = SaturatedLong(start + size);
  };
  const auto snap_end = [](LONG& start, LONG& end, LONG to, std::int64_t size) {
    end = to;
    start = SaturatedLong(end - size);
  };
  // The test is strict: for a left edge at 109 against 110 the window snaps to 100, while at 110
  // it stays. Left and top run before right and bottom, so a rectangle wider than the area ends on
  // the right edge. For example, INT32_MIN..INT32_MAX snaps left to 100, saturating right, then
  // right becomes 500 and left saturates back to INT32_MIN.
  if (rc.left < std::int64_t{area.left} + kSnapDistance) {
    snap_start(rc.left, rc.right, area.left, width);
  }
  if (rc.top < std::int64_t{area.top} + kSnapDistance) {
    snap_start(rc.top, rc.bottom, area.top, height);
  }
  if (std::int64_t{area.right} - kSnapDistance < rc.right) {
    snap_end(rc.left, rc.right, area.right, width);
  }
  if (std::int64_t{area.bottom} - kSnapDistance < rc.bottom) {
    snap_end(rc.top, rc.bottom, area.bottom, height);
  }
  // A window on a left or right edge is centred vertically, and one on a top or bottom edge
  // horizontally; a corner gets both. For example, a height of 30 in 100..400 gives a top of 100 +
  // (300 - 30) / 2 = 235, with the division truncating.
  if (m_eMode != kDragSnapCentre) return;
  const auto centred = [](LONG start, LONG end, std::int64_t size) {
    return SaturatedLong(start + (std::int64_t{end} - start - size) / 2);
  };
  if (rc.left == area.left || rc.right == area.right) {
    snap_start(rc.top, rc.bottom, centred(area.top, area.bottom, height), height);
  }
  if (rc.top == area.top || rc.bottom == area.bottom) {
    snap_start(rc.left, rc.right, centred(area.left, area.right, width), width);
  }
}

LRESULT CTQLayeredWindow::CallWndRetProc(int nCode, WPARAM wParam, LPARAM lParam) {
  const auto* answered = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
  // Runs after any window on this thread has handled a message, but acts only for registered
  // frames that answered WM_MOVE or WM_MOVING.
  if (nCode >= 0 && answered && (answered->message == WM_MOVE || answered->message == WM_MOVING)) {
    auto frame = m_mFrmToLayered.find(answered->hwnd);
    RECT now;
    if (frame != m_mFrmToLayered.end() && devedu::GetWindowRect(answered->hwnd, &now)) {
      auto recorded = m_mFrmToRect.find(answered->hwnd);
      const CRect before = recorded == m_mFrmToRect.end() ? CRect() : recorded->second;
      // The delta is before minus now, so subtracting it shifts each follower by the frame's
      // movement. For example, a frame moving from (100, 100) to (130, 120) moves a follower at
      // (150, 150) to (180, 170).
      const std::int64_t dx = std::int64_t{before.left} - now.left;
      const std::int64_t dy = std::int64_t{before.top} - now.top;
      // Copies: moving a window records the frame again and may run hooks.
      const std::vector<HWND> windows = frame->second;
      const std::vector<LayeredWindowMode> modes = m_mFrmToLayeredType[answered->hwnd];
      for (std::size_t i = 0; i < windows.size(); ++i) {
        // Drag-only windows keep their place. A window without a paired mode follows.
        if (i < modes.size() && modes[i] == kDragOnly) continue;
        RECT rect;
        if (!devedu::GetWindowRect(windows[i], &rect)) continue;
        devedu::SetWindowPos(windows[i], nullptr, SaturatedLong(rect.left - dx),
                             SaturatedLong(rect.top - dy), 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
      }
    }
  }
  // The message is passed on to the next hook every time, whether or not followers were moved.
  return devedu::CallNextHookEx(m_hHook, nCode, wParam, lParam);
}
