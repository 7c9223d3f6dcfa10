// What a window is: class, styles, enabled and visible state, rectangle,
// thread and process.
#include <algorithm>
#include <cstring>

#include "devedu/window.h"
#include "framework/window/window_table.h"

namespace devedu {
namespace {

namespace fw = devedu::framework;

// Runs `read` on the window's record under the lock; `fallback` for a
// handle that is not a window.
template <typename Result, typename Read>
Result WithWindow(HWND window, Result fallback, Read read) {
  // The lock stays held while `read` runs, and std::mutex is not recursive, so `read` must not
  // call anything that takes Lock() again.
  auto lock = fw::Lock();
  fw::WindowRecord* record = fw::TheWindowTable().Find(window);
  return record ? read(*record) : fallback;
}

// Only these two indexes map to a field. Any other gives null, so GetWindowLong answers 0 and
// SetWindowLong changes nothing and answers 0.
DWORD* StyleField(fw::WindowRecord& record, int index) {
  if (index == GWL_STYLE) return &record.style;
  if (index == GWL_EXSTYLE) return &record.ex_style;
  return nullptr;
}

}  // namespace

BOOL IsWindow(HWND window) {
  return WithWindow(window, FALSE, [](fw::WindowRecord&) { return TRUE; });
}

LONG GetWindowLong(HWND window, int index) {
  return WithWindow(window, LONG{0}, [index](fw::WindowRecord& record) {
    DWORD* field = StyleField(record, index);
    return field ? static_cast<LONG>(*field) : LONG{0};
  });
}

LONG SetWindowLong(HWND window, int index, LONG value) {
  return WithWindow(window, LONG{0}, [index, value](fw::WindowRecord& record) {
    DWORD* field = StyleField(record, index);
    if (!field) return LONG{0};
    const LONG previous = static_cast<LONG>(*field);
    *field = static_cast<DWORD>(value);
    return previous;
  });
}

HostWindowKind GetHostWindowKind(HWND window) {
  return WithWindow(window, HostWindowKind::kPlain,
                    [](fw::WindowRecord& record) { return record.host_kind; });
}

// Copies at most max_count - 1 characters and always ends them with a nul. For example, "#32770"
// with max_count 4 gives "#32" and answers 3. With a null buffer, a count of zero or less, or a
// handle that is no window, it answers 0 and writes nothing.
int GetClassName(HWND window, char* buffer, int max_count) {
  if (!buffer || max_count <= 0) return 0;
  return WithWindow(window, 0, [buffer, max_count](fw::WindowRecord& record) {
    const size_t count = std::min(record.class_name.size(), static_cast<size_t>(max_count) - 1);
    std::memcpy(buffer, record.class_name.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
  });
}

BOOL IsWindowEnabled(HWND window) {
  return WithWindow(window, FALSE,
                    [](fw::WindowRecord& record) { return !(record.style & WS_DISABLED); });
}

BOOL IsWindowVisible(HWND window) {
  return WithWindow(window, FALSE,
                    [](fw::WindowRecord& record) { return (record.style & WS_VISIBLE) != 0; });
}

BOOL EnableWindow(HWND window, BOOL enable) {
  return WithWindow(window, FALSE, [enable](fw::WindowRecord& record) {
    const BOOL was_disabled = (record.style & WS_DISABLED) != 0;
    record.style = enable ? record.style & ~WS_DISABLED : record.style | WS_DISABLED;
    // The answer is the state before the change, not the new one.
    return was_disabled;
  });
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  if (!rect) return FALSE;
  return WithWindow(window, FALSE, [rect](fw::WindowRecord& record) {
    *rect = record.rect;
    return TRUE;
  });
}

BOOL GetClientRect(HWND window, RECT* rect) {
  if (!rect) return FALSE;
  return WithWindow(window, FALSE, [rect](fw::WindowRecord& record) {
    *rect = RECT(0, 0, record.rect.Width(), record.rect.Height());
    return TRUE;
  });
}

BOOL ClientToScreen(HWND window, POINT* point) {
  if (!point) return FALSE;
  return WithWindow(window, FALSE, [point](fw::WindowRecord& record) {
    // The window rectangle is in screen coordinates and the client origin is its top-left corner,
    // so converting is one offset.
    point->x += record.rect.left;
    point->y += record.rect.top;
    return TRUE;
  });
}

BOOL ScreenToClient(HWND window, POINT* point) {
  if (!point) return FALSE;
  return WithWindow(window, FALSE, [point](fw::WindowRecord& record) {
    point->x -= record.rect.left;
    point->y -= record.rect.top;
    return TRUE;
  });
}

DWORD GetWindowThreadProcessId(HWND window, DWORD* process_id) {
  const DWORD thread_id =
      WithWindow(window, DWORD{0}, [](fw::WindowRecord& record) { return record.thread_id; });
  // Every window gets the calling process as its process, and the process id is 0 only when the
  // handle was no window.
  if (process_id) *process_id = thread_id ? fw::CurrentProcessId() : 0;
  return thread_id;
}

}  // namespace devedu
