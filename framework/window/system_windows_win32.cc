// On Windows the windows are the system's: the functions of the window layer
// the rest of the library calls (sending a message, walking the top-level
// windows, reading their class, style, owner and thread) ask user32.
#include <windows.h>

#include "devedu/window.h"

// Each function below is the library's plain name; the system's ANSI
// function does the work.
#include "devedu/plain_names_begin.h"

namespace devedu {

LRESULT SendMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return ::SendMessageA(window, message, wparam, lparam);
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM lparam) { return ::EnumWindows(callback, lparam); }

int GetClassName(HWND window, char* buffer, int max_count) {
  return ::GetClassNameA(window, buffer, max_count);
}

LONG GetWindowLong(HWND window, int index) { return ::GetWindowLongA(window, index); }

// The system keeps no such record of the host's window objects; its dialogs
// and property sheets are known by their class ("#32770").
HostWindowKind GetHostWindowKind(HWND) { return HostWindowKind::kPlain; }

BOOL IsWindow(HWND window) { return ::IsWindow(window); }

BOOL IsWindowEnabled(HWND window) { return ::IsWindowEnabled(window); }

HWND GetWindow(HWND window, UINT relation) { return ::GetWindow(window, relation); }

HWND GetLastActivePopup(HWND window) { return ::GetLastActivePopup(window); }

DWORD GetWindowThreadProcessId(HWND window, DWORD* process_id) {
  return ::GetWindowThreadProcessId(window, process_id);
}

DWORD GetCurrentThreadId() { return ::GetCurrentThreadId(); }

}  // namespace devedu

#include "devedu/plain_names_end.h"
