// The window layer: an in-process window system standing in for the
// platform's. Window handles with a class name, styles, an owner or a
// parent, a rectangle in screen coordinates and a place in the z-order;
// the synchronous delivery of window messages; the monitor layout.
//
// All state sits behind one process-wide lock that is never held while a
// window procedure or an enumeration callback runs, so both may call back
// into the layer.
#ifndef DEVEDU_WINDOW_H_
#define DEVEDU_WINDOW_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "devedu/exception.h"
#include "devedu/export.h"
#include "devedu/types.h"

#include "devedu/plain_names_begin.h"

#if !defined(_WIN32)
// Elsewhere than on Windows, the platform's names and values for what the
// functions below take and answer; on Windows they are <windows.h>'s own.

// The platform's names for the geometry records.
using RECT = CRect;
using POINT = CPoint;

// Styles (GWL_STYLE) and extended styles (GWL_EXSTYLE).
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_EX_LAYERED = 0x00080000;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;

// GetWindow relations.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// SetWindowPos: where to stack the window and what to leave alone.
inline HWND const HWND_TOP = nullptr;
inline HWND const HWND_BOTTOM = reinterpret_cast<HWND>(1);
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

constexpr UINT SWP_NOOWNERZORDER = 0x0200;

// Window messages. CreateWindow sends WM_CREATE, then WM_SIZE and WM_MOVE;
// SetWindowPos sends WM_MOVE and WM_SIZE when the position or size changed;
// DestroyWindow sends WM_DESTROY and last WM_NCDESTROY.
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
// Ends GetMessage's loop (PostQuitMessage).
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_MOVING = 0x0216;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
// wParam: a device context to render the window into; lParam: PRF_ flags.
constexpr UINT WM_PRINT = 0x0317;
constexpr UINT WM_USER = 0x0400;

constexpr LPARAM PRF_CHECKVISIBLE = 0x01;
constexpr LPARAM PRF_NONCLIENT = 0x02;
constexpr LPARAM PRF_CLIENT = 0x04;
constexpr LPARAM PRF_ERASEBKGND = 0x08;
constexpr LPARAM PRF_CHILDREN = 0x10;

// WM_SIZE's wParam for a window that was simply resized.
constexpr WPARAM SIZE_RESTORED = 0;
// Key flags of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001;
// WM_NCHITTEST answers and WM_MOUSEACTIVATE answers.
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT MA_ACTIVATE = 1;
constexpr LRESULT MA_ACTIVATEANDEAT = 2;
constexpr LRESULT MA_NOACTIVATE = 3;
constexpr LRESULT MA_NOACTIVATEANDEAT = 4;

// Packing of two 16-bit values into a message parameter; coordinates are
// signed.
constexpr LPARAM MAKELPARAM(int low, int high) {
  return static_cast<LPARAM>(static_cast<DWORD>(static_cast<WORD>(low)) |
                             (static_cast<DWORD>(static_cast<WORD>(high)) << 16));
}
constexpr WORD LOWORD(std::uintptr_t value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }

// What WM_CREATE's lParam points at, and what a window object may change
// before its window is made.
struct CREATESTRUCT {
  void* lpCreateParams;
  HINSTANCE hInstance;
  HWND hwndParent;  // the owner of a top-level window, the parent of a child
  int cy;
  int cx;
  int y;
  int x;
  LONG style;
  const char* lpszName;
  const char* lpszClass;
  DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;
// The library's text is 8-bit: its functions take the ANSI forms, which on
// Windows are the records CREATESTRUCT and MONITORINFOEX stand for unless
// UNICODE was defined.
using CREATESTRUCTA = CREATESTRUCT;
using LPCREATESTRUCTA = LPCREATESTRUCT;

// ---- Hooks -----------------------------------------------------------------
struct HHOOK__;
using HHOOK = HHOOK__*;
using HOOKPROC = LRESULT (*)(int code, WPARAM wparam, LPARAM lparam);
constexpr int WH_CBT = 5;
constexpr int WH_CALLWNDPROCRET = 12;
constexpr int HC_ACTION = 0;
// WH_CBT codes: wParam is the window; a nonzero answer to HCBT_CREATEWND
// stops the creation.
constexpr int HCBT_CREATEWND = 3;
constexpr int HCBT_DESTROYWND = 4;
struct CBT_CREATEWND {
  CREATESTRUCT* lpcs;
  HWND hwndInsertAfter;
};
// WH_CALLWNDPROCRET: lParam points at the message a procedure answered.
struct CWPRETSTRUCT {
  LRESULT lResult;
  LPARAM lParam;
  WPARAM wParam;
  UINT message;
  HWND hwnd;
};

// A posted message as the message loop takes it from the thread's queue.
struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Monitors: a handle per monitor of the current layout.
struct HMONITOR__;
using HMONITOR = HMONITOR__*;
constexpr DWORD MONITOR_DEFAULTTONULL = 0;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
constexpr DWORD MONITORINFOF_PRIMARY = 1;
constexpr int CCHDEVICENAME = 32;
struct MONITORINFOEX {
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
  char szDevice[CCHDEVICENAME];
};
using MONITORINFOEXA = MONITORINFOEX;

// GetSystemMetrics indexes: the layout's answers, and the width and height
// of a dialog's fixed frame.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXFIXEDFRAME = 7;
constexpr int SM_CYFIXEDFRAME = 8;
constexpr int SM_XVIRTUALSCREEN = 76;
constexpr int SM_YVIRTUALSCREEN = 77;
constexpr int SM_CXVIRTUALSCREEN = 78;
constexpr int SM_CYVIRTUALSCREEN = 79;
constexpr int SM_CMONITORS = 80;
constexpr int SM_SAMEDISPLAYFORMAT = 81;

using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

// The calling convention of callbacks the system calls (__stdcall on 32-bit
// Windows); nothing to say here.
#ifndef CALLBACK
#define CALLBACK
#endif

#endif  // !_WIN32

// The signed coordinates a mouse message packs into lParam (on Windows the
// macros of <windowsx.h> when that came first).
#ifndef GET_X_LPARAM
constexpr int GET_X_LPARAM(LPARAM value) { return static_cast<std::int16_t>(LOWORD(value)); }
constexpr int GET_Y_LPARAM(LPARAM value) { return static_cast<std::int16_t>(HIWORD(value)); }
#endif

namespace devedu {

// A handle stands for a procedure that answers messages synchronously on
// the sender's thread.
using WindowProcedure = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// A message-only window: it answers SendMessage and is not stacked,
// enumerated or shown. DestroyWindowHandle forgets it (and any window)
// without sending WM_DESTROY.
DEVEDU_API HWND CreateWindowHandle(WindowProcedure procedure);
DEVEDU_API bool DestroyWindowHandle(HWND window);

// Calls the window's procedure and returns its result; 0 for an unknown
// handle or a window without a procedure. The procedure runs outside the
// layer's lock, so it may send in turn. A message-only window answers on
// the sender's thread. Any other window answers on the thread that created
// it: a send from another thread waits until that thread's message loop
// (GetMessage, PeekMessage) delivers it, meanwhile delivering the messages
// sent to the waiting thread itself. When the window is destroyed or its
// thread ends first, the send answers 0.
DEVEDU_API LRESULT SendMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// ---- The message loop ----------------------------------------------------
// Each thread has a queue. PostMessage puts a message into the queue of the
// window's thread and returns at once (FALSE for a handle that is not a
// window); PostQuitMessage puts WM_QUIT into the calling thread's queue.
// PeekMessage and GetMessage first deliver the messages other threads sent
// to this thread's windows, then take the oldest posted message for
// `window` (null: any) with a number in min ... max (both 0: any).
// PeekMessage answers at once, FALSE when there is none, and leaves the
// message queued with PM_NOREMOVE; GetMessage waits for one and returns 0
// for WM_QUIT. DispatchMessage hands a posted message to its window's
// procedure and returns the result. When a thread ends, its windows are
// destroyed.
DEVEDU_API BOOL PostMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
DEVEDU_API void PostQuitMessage(int exit_code);
DEVEDU_API BOOL PeekMessage(MSG* msg, HWND window, UINT min, UINT max, UINT remove);
DEVEDU_API BOOL GetMessage(MSG* msg, HWND window, UINT min, UINT max);
DEVEDU_API LRESULT DispatchMessage(const MSG* msg);

// What the host framework's object for a window is, for the questions
// the library asks of it (is it a dialog or a property sheet?). The host
// says so when it creates the window.
enum class HostWindowKind { kPlain, kDialog, kPropertySheet };

struct WindowDescription {
  // "#32770" for a dialog, "#32768" for a popup menu, any name of the
  // host's own for frame and other windows.
  std::string class_name;
  DWORD style = 0;
  DWORD ex_style = 0;
  // In screen coordinates, for child windows too.
  RECT rect;
  // A top-level window's owner; ignored for a child window.
  HWND owner = nullptr;
  // A child window's parent (needed with WS_CHILD, ignored without).
  HWND parent = nullptr;
  HostWindowKind host_kind = HostWindowKind::kPlain;
  WindowProcedure procedure;  // may be empty: DefWindowProc answers
  // WM_CREATE's CREATESTRUCT::lpCreateParams.
  void* create_params = nullptr;
};

// Creates a window owned by the calling thread, on top of its siblings.
// The thread's WH_CBT hooks see HCBT_CREATEWND first (a nonzero answer
// stops the creation before the window hears of it); then the window is
// sent WM_CREATE (-1 destroys it), WM_SIZE and WM_MOVE; a visible top-level
// window becomes the thread's active window. Null when the owner or parent
// is not a window, WS_CHILD comes without a parent, or a hook or WM_CREATE
// refused.
DEVEDU_API HWND CreateWindow(const WindowDescription& description);

// Destroys the window: the thread's WH_CBT hooks see HCBT_DESTROYWND, the
// windows it owns and its children go first, then it is sent WM_DESTROY
// and WM_NCDESTROY and forgotten. False for a handle that is not a window
// and for a window of another thread (message-only windows excepted). A
// window is destroyed once: asked again while it goes, DestroyWindow does
// nothing and answers TRUE.
DEVEDU_API BOOL DestroyWindow(HWND window);

// Replaces the window's procedure and returns the previous one (empty for
// an unknown handle): how a window object subclasses a window.
DEVEDU_API WindowProcedure SetWindowProcedure(HWND window, WindowProcedure procedure);
// The default answers: HTCLIENT to WM_NCHITTEST, MA_ACTIVATE to
// WM_MOUSEACTIVATE, 0 to everything else.
DEVEDU_API LRESULT DefWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// ---- Hooks -----------------------------------------------------------------
// Installs a hook for the thread `thread_id`: null when it is not a thread
// of this process (0, a hook on every thread, is not offered).
// WH_CBT hooks run on that thread when it creates or destroys a window;
// WH_CALLWNDPROCRET hooks run on it after each window procedure that
// answered a SendMessage, with wParam nonzero when the sender was that
// thread. The newest hook runs first; CallNextHookEx, called from a hook,
// passes on to the hook after the one running, whatever handle it is
// given, and answers 0 after the last. `module` is accepted and not used.
DEVEDU_API HHOOK SetWindowsHookExA(int id, HOOKPROC procedure, HINSTANCE module, DWORD thread_id);
DEVEDU_API BOOL UnhookWindowsHookEx(HHOOK hook);
DEVEDU_API LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wparam, LPARAM lparam);
// The calling thread's id, as hooks and windows record it.
DEVEDU_API DWORD GetCurrentThreadId();

// ---- Mouse ---------------------------------------------------------------
// The mouse capture of the calling thread: while a window holds it, mouse
// input goes to that window wherever the pointer is. SetCapture takes only
// the thread's own windows (null otherwise) and returns the previous
// holder; the window losing the capture is sent WM_CAPTURECHANGED.
DEVEDU_API HWND SetCapture(HWND window);
DEVEDU_API HWND GetCapture();
DEVEDU_API BOOL ReleaseCapture();

// The topmost visible window, descending into children, that contains
// the point; null when none.
DEVEDU_API HWND WindowFromPoint(POINT point);

// Delivers a mouse event at a screen point as the platform's input would,
// on the calling thread: to the capture holder, else to the window under
// the point, unless it is disabled. Without capture, the window's
// WM_NCHITTEST must answer
// HTCLIENT, then a button press sends it WM_MOUSEACTIVATE naming its
// top-level window (which MA_ACTIVATE and MA_ACTIVATEANDEAT activate; the
// "eat" answers drop the press). The window gets `message` (WM_LBUTTONDOWN,
// WM_MOUSEMOVE, WM_LBUTTONUP) with `key_flags` and the point in its client
// coordinates. The window that got it, or null.
DEVEDU_API HWND DeliverMouseInput(UINT message, POINT screen_point, WPARAM key_flags);

DEVEDU_API BOOL IsWindow(HWND window);
// The style (GWL_STYLE) or extended style (GWL_EXSTYLE); 0 for an unknown
// handle or index. SetWindowLong returns the previous value.
DEVEDU_API LONG GetWindowLong(HWND window, int index);
DEVEDU_API LONG SetWindowLong(HWND window, int index, LONG value);
DEVEDU_API HostWindowKind GetHostWindowKind(HWND window);

// Copies the class name, cut to `max_count` - 1 characters and
// zero-terminated; the number of characters copied, 0 on failure.
DEVEDU_API int GetClassName(HWND window, char* buffer, int max_count);

DEVEDU_API BOOL IsWindowEnabled(HWND window);
DEVEDU_API BOOL IsWindowVisible(HWND window);
// Sets or clears WS_DISABLED; nonzero when the window was disabled before.
DEVEDU_API BOOL EnableWindow(HWND window, BOOL enable);

// The window rectangle in screen coordinates. Windows of this layer have
// no frame of their own, so the client area is the whole window:
// GetClientRect gives (0, 0, width, height) and ClientToScreen adds the
// window's top-left corner.
DEVEDU_API BOOL GetWindowRect(HWND window, RECT* rect);
DEVEDU_API BOOL GetClientRect(HWND window, RECT* rect);
DEVEDU_API BOOL ClientToScreen(HWND window, POINT* point);
DEVEDU_API BOOL ScreenToClient(HWND window, POINT* point);

// Moves, sizes, stacks (HWND_TOP, HWND_BOTTOM or below `insert_after`),
// shows or hides the window as `flags` allow; children move with their
// parent. Without SWP_NOACTIVATE a shown top-level window is activated.
DEVEDU_API BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int cx, int cy,
                             UINT flags);

// The owner (GW_OWNER), first child (GW_CHILD) or a sibling in the z-order
// (first, last, next below, previous above); null when there is none.
DEVEDU_API HWND GetWindow(HWND window, UINT relation);
// A child's parent, a WS_POPUP window's owner, otherwise null.
DEVEDU_API HWND GetParent(HWND window);

// Calls `callback` for each top-level window, topmost first, until it
// returns FALSE. The list is taken before the first call, so the callback
// may create and destroy windows. FALSE when the callback stopped it.
DEVEDU_API BOOL EnumWindows(WNDENUMPROC callback, LPARAM lparam);

// Activates a top-level window of the calling thread's windows and returns
// the thread's previous active window. The window becomes the last active
// popup of each of its owners.
DEVEDU_API HWND SetActiveWindow(HWND window);
DEVEDU_API HWND GetActiveWindow();
// The window owned (directly or through other owned windows) by `window`
// that was active last, while it is still a window; otherwise `window`.
DEVEDU_API HWND GetLastActivePopup(HWND window);

// The id of the thread that created the window (0 for an unknown handle);
// the process id into *process_id when it is not null.
DEVEDU_API DWORD GetWindowThreadProcessId(HWND window, DWORD* process_id);

// ---- Monitors ------------------------------------------------------------

// One monitor of a layout: its rectangle and work area in virtual-desktop
// coordinates, whether it is the primary one, its device name and depth.
struct MonitorDescription {
  RECT monitor;
  RECT work;
  bool primary = false;
  std::string device;
  int bits_per_pixel = 32;
};

// Replaces the monitor layout; an empty list restores the default, one
// primary 1920 x 1080 monitor "DISPLAY1" at (0, 0) whose work area is the
// whole monitor. Handles of the previous layout stop being monitors.
DEVEDU_API void SetMonitorLayout(const std::vector<MonitorDescription>& monitors);

// The handles of the layout's monitors, in layout order.
DEVEDU_API std::vector<HMONITOR> EnumDisplayMonitors();
// Rectangles, flags (MONITORINFOF_PRIMARY) and device name; FALSE for a
// handle that is not a monitor of the layout.
DEVEDU_API BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFOEXA* info);
// Bits per pixel of the monitor's display; 0 for an unknown handle.
DEVEDU_API int GetMonitorBitsPerPixel(HMONITOR monitor);

// The monitor that contains the point, or that shares the largest area
// with the rectangle (an empty rectangle counts as its top-left point), or
// of the window's rectangle. When none does, `flags` choose: null, the
// primary monitor, or the nearest one.
DEVEDU_API HMONITOR MonitorFromPoint(POINT point, DWORD flags);
DEVEDU_API HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
DEVEDU_API HMONITOR MonitorFromWindow(HWND window, DWORD flags);

// The layout's answers for the SM_ indexes above; 0 for any other index.
DEVEDU_API int GetSystemMetrics(int index);

#if defined(_WIN32)
// The ANSI and wide names <windows.h> gives these functions by macro, so that
// a call written while the macro is in force reaches the function above. The
// wide forms of the functions that answer text take a wide buffer and widen
// the ANSI answer; names of classes and displays are ASCII.
inline LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return SendMessage(window, message, wparam, lparam);
}
inline LRESULT SendMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return SendMessage(window, message, wparam, lparam);
}
inline BOOL PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return PostMessage(window, message, wparam, lparam);
}
inline BOOL PostMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return PostMessage(window, message, wparam, lparam);
}
inline BOOL PeekMessageA(MSG* msg, HWND window, UINT min, UINT max, UINT remove) {
  return PeekMessage(msg, window, min, max, remove);
}
inline BOOL PeekMessageW(MSG* msg, HWND window, UINT min, UINT max, UINT remove) {
  return PeekMessage(msg, window, min, max, remove);
}
inline BOOL GetMessageA(MSG* msg, HWND window, UINT min, UINT max) {
  return GetMessage(msg, window, min, max);
}
inline BOOL GetMessageW(MSG* msg, HWND window, UINT min, UINT max) {
  return GetMessage(msg, window, min, max);
}
inline LRESULT DispatchMessageA(const MSG* msg) { return DispatchMessage(msg); }
inline LRESULT DispatchMessageW(const MSG* msg) { return DispatchMessage(msg); }
// <windows.h>'s CreateWindowA takes eleven arguments: with the macro in
// force, call (devedu::CreateWindow)(description), whose parentheses keep
// the function-like macro out.
inline HWND(CreateWindowA)(const WindowDescription& description) {
  return CreateWindow(description);
}
inline HWND(CreateWindowW)(const WindowDescription& description) {
  return CreateWindow(description);
}
inline LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProc(window, message, wparam, lparam);
}
inline LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProc(window, message, wparam, lparam);
}
inline LONG GetWindowLongA(HWND window, int index) { return GetWindowLong(window, index); }
inline LONG GetWindowLongW(HWND window, int index) { return GetWindowLong(window, index); }
inline LONG SetWindowLongA(HWND window, int index, LONG value) {
  return SetWindowLong(window, index, value);
}
inline LONG SetWindowLongW(HWND window, int index, LONG value) {
  return SetWindowLong(window, index, value);
}
inline int GetClassNameA(HWND window, char* buffer, int max_count) {
  return GetClassName(window, buffer, max_count);
}
inline int GetClassNameW(HWND window, wchar_t* buffer, int max_count) {
  if (buffer == nullptr || max_count <= 0) return 0;
  char narrow[257];  // a class name has at most 256 characters
  const int copied = GetClassName(window, narrow, max_count < 257 ? max_count : 257);
  for (int i = 0; i <= copied; ++i) buffer[i] = static_cast<unsigned char>(narrow[i]);
  return copied;
}
inline BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFOEXA* info) {
  return GetMonitorInfo(monitor, info);
}
inline BOOL GetMonitorInfoW(HMONITOR monitor, MONITORINFOEXW* info) {
  MONITORINFOEXA narrow{};
  narrow.cbSize = sizeof narrow;
  if (!GetMonitorInfo(monitor, &narrow)) return FALSE;
  info->rcMonitor = narrow.rcMonitor;
  info->rcWork = narrow.rcWork;
  info->dwFlags = narrow.dwFlags;
  for (int i = 0; i < CCHDEVICENAME; ++i) {
    info->szDevice[i] = static_cast<unsigned char>(narrow.szDevice[i]);
  }
  return TRUE;
}
#endif  // _WIN32

}  // namespace devedu

#include "devedu/plain_names_end.h"

#endif  // DEVEDU_WINDOW_H_
