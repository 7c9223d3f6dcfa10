// Windows come and go here, and messages reach their procedures.
#include <algorithm>

#include "devedu/window.h"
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
  HWND window;
  {
    auto lock = fw::Lock();
    fw::WindowTable& table = fw::TheWindowTable();
    if (!RelativesExist(table, description)) return nullptr;
    window = table.NewHandle();
    table.QueueOfThisThread();
    fw::WindowRecord record = RecordOf(description);
    table.windows.emplace(window, std::move(record));
    table.z_order.insert(table.z_order.begin(), window);
  }
  const bool shown_top_level = (description.style & (WS_VISIBLE | WS_CHILD)) == WS_VISIBLE;
  if (shown_top_level) SetActiveWindow(window);
  return window;
}

BOOL DestroyWindow(HWND window) {
  std::vector<HWND> dependents;
  {
    auto lock = fw::Lock();
    fw::WindowTable& table = fw::TheWindowTable();
    fw::WindowRecord* record = table.Find(window);
    if (!record) return FALSE;
    if (!record->message_only && record->thread_id != fw::CurrentThreadId()) return FALSE;
    dependents = Dependents(table, window);
  }
  for (HWND dependent : dependents) DestroyWindow(dependent);
  SendMessage(window, WM_DESTROY, 0, 0);
  auto lock = fw::Lock();
  fw::WindowTable& table = fw::TheWindowTable();
  if (table.Find(window)) Forget(table, window);  // unless its procedure did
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
  return procedure ? procedure(window, message, wparam, lparam) : 0;
}

}  // namespace devedu
