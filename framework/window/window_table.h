// The window layer's state: every window and the monitor layout, behind
// one lock. Callers take the lock with Lock() for one short step and never
// hold it while a window procedure or a callback runs.
#ifndef DEVEDU_FRAMEWORK_WINDOW_WINDOW_TABLE_H_
#define DEVEDU_FRAMEWORK_WINDOW_WINDOW_TABLE_H_

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "devedu/window.h"
#include "framework/window/window_thread.h"

namespace devedu::framework {

// What the creator described, and what the layer keeps track of.
struct WindowRecord : WindowDescription {
  DWORD thread_id = 0;
  HWND last_active_popup = nullptr;
  bool message_only = false;
  bool destroying = false;  // DestroyWindow is under way
};

struct MonitorRecord {
  HMONITOR handle;
  MonitorDescription description;
};

// A message sent from another thread, waiting for the window's thread.
struct SentMessage {
  HWND window;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  DWORD sender;
  LRESULT result = 0;
  bool done = false;
};

struct ThreadQueue {
  std::deque<MSG> posted;
  std::deque<std::shared_ptr<SentMessage>> sent;
  // Signalled when a message arrives and when a send of this thread ends.
  std::condition_variable wake;
};

// An installed hook: the thread it watches, newest first in the table.
struct HookRecord {
  HHOOK handle;
  int id;
  HOOKPROC procedure;
  DWORD thread_id;
};

struct WindowTable {
  std::mutex mutex;
  std::uintptr_t next_handle = 0x10010;
  std::unordered_map<HWND, WindowRecord> windows;
  // Every stacked window, topmost first; siblings keep their relative order
  // here, so top-level windows and each window's children are filtered out
  // of the one list.
  std::vector<HWND> z_order;
  std::map<DWORD, HWND> active_by_thread;
  std::map<DWORD, HWND> capture_by_thread;
  std::uintptr_t next_hook = 0x30010;
  std::vector<HookRecord> hooks;
  std::map<DWORD, ThreadQueue> queues;
  std::uintptr_t next_monitor = 0x20010;
  std::vector<MonitorRecord> monitors;

  // Null for a handle that is not a window.
  WindowRecord* Find(HWND window);
  HWND NewHandle();
  bool IsSibling(HWND window, HWND parent) const;
  // The queue of the calling thread, made on first use; the thread's
  // windows are destroyed and its queue dropped when the thread ends.
  ThreadQueue& QueueOfThisThread();
  // Ends the sends waiting for `window` with 0 (null: all of `thread`'s).
  void AbandonSends(DWORD thread, HWND window);
};

// The process-wide table (its monitor list starts with the default layout)
// and its lock.
WindowTable& TheWindowTable();
std::unique_lock<std::mutex> Lock();

// Delivers `message` on the window's thread `owner` and waits for it
// (called without the lock).
LRESULT SendToThread(DWORD owner, HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Runs a window procedure for a sent message on the calling thread, which
// owns the window, then the thread's WH_CALLWNDPROCRET hooks (called
// without the lock). An empty procedure answers as DefWindowProc.
LRESULT CallProcedure(const WindowProcedure& procedure, HWND window, UINT message, WPARAM wparam,
                      LPARAM lparam, bool sent_by_this_thread);

// Where WM_MOVE says the window is: its top-left corner in its parent's
// client coordinates, or on the screen for a top-level window.
POINT ClientOrigin(HWND window);

// Runs the calling thread's hooks of `id`, newest first (without the
// lock); 0 when it has none.
LRESULT RunHooks(int id, int code, WPARAM wparam, LPARAM lparam);

}  // namespace devedu::framework

#endif  // DEVEDU_FRAMEWORK_WINDOW_WINDOW_TABLE_H_
