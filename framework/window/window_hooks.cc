// Per-thread hooks: creation and destruction of windows (WH_CBT) and the
// answers of window procedures (WH_CALLWNDPROCRET).
#include <algorithm>
#include <utility>

#include "devedu/window.h"
#include "framework/window/window_table.h"

namespace devedu {
namespace {

namespace fw = devedu::framework;

bool Supported(int id) { return id == WH_CBT || id == WH_CALLWNDPROCRET; }

// The hook after `after` in its thread's chain of the same id (null: the
// first one); an empty record when there is none.
fw::HookRecord NextHook(const fw::WindowTable& table, int id, DWORD thread, HHOOK after) {
  bool passed = after == nullptr;
  for (const fw::HookRecord& hook : table.hooks) {
    if (hook.id != id || hook.thread_id != thread) continue;
    if (passed) return hook;
    passed = hook.handle == after;
  }
  return {};
}

// The hook whose procedure runs on this thread now: the chain goes on from
// it, whatever handle the procedure hands to CallNextHookEx (a procedure
// installed twice would otherwise call itself for ever).
thread_local const fw::HookRecord* running_hook = nullptr;

LRESULT RunFrom(const fw::HookRecord& hook, int code, WPARAM wparam, LPARAM lparam) {
  if (!hook.procedure) return 0;
  const fw::HookRecord* outer = std::exchange(running_hook, &hook);
  const LRESULT result = hook.procedure(code, wparam, lparam);
  running_hook = outer;
  return result;
}

}  // namespace

namespace framework {

LRESULT RunHooks(int id, int code, WPARAM wparam, LPARAM lparam) {
  HookRecord first;
  {
    auto lock = Lock();
    first = NextHook(TheWindowTable(), id, CurrentThreadId(), nullptr);
  }
  return RunFrom(first, code, wparam, lparam);
}

}  // namespace framework

DWORD GetCurrentThreadId() { return fw::CurrentThreadId(); }

HHOOK SetWindowsHookExA(int id, HOOKPROC procedure, HINSTANCE, DWORD thread_id) {
  if (!Supported(id) || !procedure || !fw::IsThreadOfThisProcess(thread_id)) return nullptr;
  auto lock = fw::Lock();
  fw::WindowTable& table = fw::TheWindowTable();
  HHOOK handle = reinterpret_cast<HHOOK>(table.next_hook);
  table.next_hook += 0x10;
  table.hooks.insert(table.hooks.begin(), fw::HookRecord{handle, id, procedure, thread_id});
  return handle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  auto lock = fw::Lock();
  return std::erase_if(fw::TheWindowTable().hooks,
                       [hook](const fw::HookRecord& record) { return record.handle == hook; }) > 0;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wparam, LPARAM lparam) {
  fw::HookRecord next;
  {
    auto lock = fw::Lock();
    fw::WindowTable& table = fw::TheWindowTable();
    if (running_hook) {
      next = NextHook(table, running_hook->id, running_hook->thread_id, running_hook->handle);
    } else {
      auto it =
          std::find_if(table.hooks.begin(), table.hooks.end(),
                       [hook](const fw::HookRecord& record) { return record.handle == hook; });
      if (it == table.hooks.end()) return 0;
      next = NextHook(table, it->id, it->thread_id, hook);
    }
  }
  return RunFrom(next, code, wparam, lparam);
}

}  // namespace devedu
