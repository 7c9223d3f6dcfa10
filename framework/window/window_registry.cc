// Windows come and go here, and messages reach their procedures.
#include <algorithm>

#include "devedu/window.h"
#include "framework/window/window_events.h"
#include "framework/window/window_table.h"

namespace devedu {
namespace {

namespace fw = devedu::framework;

// The windows that go with `window`: those it owns and its children.
std::vector<HWND> Dependents(fw::WindowTable& table, HWND window) {
  std::vector<HWND> dependents;
  for (const auto& [handle, record] : table.windows) {
    if (record.owner == window || record.parent == window) dependents.push_back(handle);
  }
  return dependents;
}

void Forget(fw::WindowTable& table, HWND window) {
  table.AbandonSends(table.Find(window)->thread_id, window);
  table.windows.erase(window);
  std::erase(table.z_order, window);
  for (auto& [handle, record] : table.windows) {
    if (record.last_active_popup == window) record.last_active_popup = nullptr;
  }
  std::erase_if(table.active_by_thread,
                [window](const auto& entry) { return entry.second == window; });
  std::erase_if(table.capture_by_thread,
                [window](const auto& entry) { return entry.second == window; });
}

// Null when the description names an owner or parent that is not a window.
bool RelativesExist(fw::WindowTable& table, const WindowDescription& description) {
  if (description.style & WS_CHILD) return table.Find(description.parent) != nullptr;
  return !description.owner || table.Find(description.owner) != nullptr;
}

fw::WindowRecord RecordOf(const WindowDescription& description) {
  fw::WindowRecord record;
  static_cast<WindowDescription&>(record) = description;
  // A child has a parent and no owner; a top-level window the reverse.
  (description.style & WS_CHILD ? record.owner : record.parent) = nullptr;
  record.thread_id = fw::CurrentThreadId();
  return record;
}

CREATESTRUCT CreateStructOf(const WindowDescription& description) {
  const bool child = (description.style & WS_CHILD) != 0;
  return CREATESTRUCT{description.create_params,
                      nullptr,
                      child ? description.parent : description.owner,
                      static_cast<int>(description.rect.Height()),
                      static_cast<int>(description.rect.Width()),
                      static_cast<int>(description.rect.top),
                      static_cast<int>(description.rect.left),
                      static_cast<LONG>(description.style),
                      nullptr,
                      description.class_name.c_str(),
                      description.ex_style};
}

// Enters a new window, on top of its siblings; null when its owner or
// parent is not a window.
HWND Register(const WindowDescription& description) {
  auto lock = fw::Lock();
  fw::WindowTable& table = fw::TheWindowTable();
  if (!RelativesExist(table, description)) return nullptr;
  HWND window = table.NewHandle();
  table.QueueOfThisThread();
  table.windows.emplace(window, RecordOf(description));
  table.z_order.insert(table.z_order.begin(), window);
  return window;
}

// Tells the new window and the presenter where it is. WM_CREATE may have
// placed it elsewhere than its description said.
void AnnouncePlace(HWND window) {
  RECT rect;
  if (!GetWindowRect(window, &rect)) return;
  SendMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rect.Width(), rect.Height()));
  const POINT origin = fw::ClientOrigin(window);
  SendMessage(window, WM_MOVE, 0, MAKELPARAM(origin.x, origin.y));
  fw::NotifyPlaced(window);
}

enum class Destruction { kRefused, kUnderWay, kBegun };

// Marks the window as going. A window is destroyed once: its procedure or
// a dependent's may ask for it again while it goes.
Destruction BeginDestruction(HWND window) {
  auto lock = fw::Lock();
  fw::WindowRecord* record = fw::TheWindowTable().Find(window);
  if (!record) return Destruction::kRefused;
  if (!record->message_only && record->thread_id != fw::CurrentThreadId())
    return Destruction::kRefused;
  if (record->destroying) return Destruction::kUnderWay;
  record->destroying = true;
  return Destruction::kBegun;
}

}  // namespace

HWND CreateWindowHandle(WindowProcedure procedure) {
  auto lock = fw::Lock();
  fw::WindowTable& table = fw::TheWindowTable();
  HWND window = table.NewHandle();
  table.QueueOfThisThread();
  fw::WindowRecord record;
  record.procedure = std::move(procedure);
  record.thread_id = fw::CurrentThreadId();
  record.message_only = true;
  table.windows.emplace(window, std::move(record));
  return window;
}

bool DestroyWindowHandle(HWND window) {
  auto lock = fw::Lock();
  fw::WindowTable& table = fw::TheWindowTable();
  if (!table.Find(window)) return false;
  Forget(table, window);
  return true;
}

HWND CreateWindow(const WindowDescription& description) {
  HWND window = Register(description);
  if (!window) return nullptr;
  CREATESTRUCT create = CreateStructOf(description);
  CBT_CREATEWND cbt{&create, HWND_TOP};
  if (fw::RunHooks(WH_CBT, HCBT_CREATEWND, reinterpret_cast<WPARAM>(window),
                   reinterpret_cast<LPARAM>(&cbt)) != 0) {
    // The window never came to be, so its procedure hears nothing of it.
    auto lock = fw::Lock();
    fw::WindowTable& table = fw::TheWindowTable();
    if (table.Find(window)) Forget(table, window);
    return nullptr;
  }
  if (SendMessage(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(window);
    return nullptr;
  }
  AnnouncePlace(window);
  const bool shown_top_level = (description.style & (WS_VISIBLE | WS_CHILD)) == WS_VISIBLE;
  if (shown_top_level && IsWindow(window)) SetActiveWindow(window);
  return IsWindow(window) ? window : nullptr;
}

BOOL DestroyWindow(HWND window) {
  switch (BeginDestruction(window)) {
    case Destruction::kRefused:
      return FALSE;
    case Destruction::kUnderWay:
      return TRUE;
    case Destruction::kBegun:
      break;
  }
  fw::RunHooks(WH_CBT, HCBT_DESTROYWND, reinterpret_cast<WPARAM>(window), 0);
  std::vector<HWND> dependents;
  {
    auto lock = fw::Lock();
    dependents = Dependents(fw::TheWindowTable(), window);
  }
  for (HWND dependent : dependents) DestroyWindow(dependent);
  if (GetCapture() == window) ReleaseCapture();
  SendMessage(window, WM_DESTROY, 0, 0);
  SendMessage(window, WM_NCDESTROY, 0, 0);
  {
    auto lock = fw::Lock();
    fw::WindowTable& table = fw::TheWindowTable();
    if (!table.Find(window)) return TRUE;  // DestroyWindowHandle forgot it meanwhile
    Forget(table, window);
  }
  fw::NotifyDestroyed(window);
  return TRUE;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  WindowProcedure procedure;
  DWORD owner;
  {
    auto lock = fw::Lock();
    fw::WindowRecord* record = fw::TheWindowTable().Find(window);
    if (!record) return 0;
    procedure = record->procedure;
    owner = record->message_only ? fw::CurrentThreadId() : record->thread_id;
  }
  if (owner != fw::CurrentThreadId())
    return fw::SendToThread(owner, window, message, wparam, lparam);
  return fw::CallProcedure(procedure, window, message, wparam, lparam,
                           /*sent_by_this_thread=*/true);
}

}  // namespace devedu
