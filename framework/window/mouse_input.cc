// The mouse: each thread's capture, the window under a point, and the
// delivery of mouse events the way the platform's input does.
#include "devedu/window.h"
#include "framework/window/window_table.h"

namespace devedu {
namespace {

namespace fw = devedu::framework;

bool Contains(const RECT& rect, POINT point) {
  return point.x >= rect.left && point.x < rect.right && point.y >= rect.top &&
         point.y < rect.bottom;
}

// The topmost visible window among `parent`'s children (null: top-level
// windows) that contains the point.
HWND TopmostAt(const fw::WindowTable& table, HWND parent, POINT point) {
  for (HWND window : table.z_order) {
    auto it = table.windows.find(window);
    if (it == table.windows.end() || it->second.parent != parent) continue;
    if ((it->second.style & WS_VISIBLE) && Contains(it->second.rect, point)) return window;
  }
  return nullptr;
}

HWND TopLevelOf(HWND window) {
  while (GetWindowLong(window, GWL_STYLE) & WS_CHILD) window = GetParent(window);
  return window;
}

// WM_MOUSEACTIVATE for a press: false when the answer eats the click.
bool Activate(HWND window, UINT message) {
  HWND top_level = TopLevelOf(window);
  const LRESULT answer =
      SendMessage(window, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top_level),
                  MAKELPARAM(static_cast<int>(HTCLIENT), static_cast<int>(message)));
  if ((answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) && GetActiveWindow() != top_level)
    SetActiveWindow(top_level);
  return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

}  // namespace

HWND SetCapture(HWND window) {
  HWND previous;
  {
    auto lock = fw::Lock();
    fw::WindowTable& table = fw::TheWindowTable();
    const fw::WindowRecord* record = table.Find(window);
    // Only the thread's own windows: their procedures run on this thread.
    if (!record || record->thread_id != fw::CurrentThreadId()) return nullptr;
    HWND& holder = table.capture_by_thread[fw::CurrentThreadId()];
    previous = holder;
    holder = window;
  }
  if (previous && previous != window)
    SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  return previous;
}

HWND GetCapture() {
  auto lock = fw::Lock();
  fw::WindowTable& table = fw::TheWindowTable();
  auto it = table.capture_by_thread.find(fw::CurrentThreadId());
  return it == table.capture_by_thread.end() ? nullptr : it->second;
}

BOOL ReleaseCapture() {
  HWND previous = nullptr;
  {
    auto lock = fw::Lock();
    fw::WindowTable& table = fw::TheWindowTable();
    auto it = table.capture_by_thread.find(fw::CurrentThreadId());
    if (it != table.capture_by_thread.end()) {
      previous = it->second;
      table.capture_by_thread.erase(it);
    }
  }
  if (previous) SendMessage(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HWND WindowFromPoint(POINT point) {
  auto lock = fw::Lock();
  const fw::WindowTable& table = fw::TheWindowTable();
  HWND found = nullptr;
  for (HWND at = TopmostAt(table, nullptr, point); at; at = TopmostAt(table, at, point)) found = at;
  return found;
}

HWND DeliverMouseInput(UINT message, POINT screen_point, WPARAM key_flags) {
  HWND window = GetCapture();
  if (!window) {
    window = WindowFromPoint(screen_point);
    // A disabled window takes no input. The hit test comes first: a window
    // that says the point is not its client area is neither activated nor
    // given the press.
    if (!window || !IsWindowEnabled(window) ||
        SendMessage(window, WM_NCHITTEST, 0, MAKELPARAM(screen_point.x, screen_point.y)) !=
            HTCLIENT)
      return nullptr;
    if (message == WM_LBUTTONDOWN && !Activate(window, message)) return nullptr;
  }
  POINT client = screen_point;
  ScreenToClient(window, &client);
  SendMessage(window, message, key_flags, MAKELPARAM(client.x, client.y));
  return window;
}

}  // namespace devedu
