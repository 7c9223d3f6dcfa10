// Each thread's message queue: posted messages, messages sent from other
// threads, and the loop that delivers them.
#include <algorithm>

#include "devedu/window.h"
#include "framework/window/window_table.h"

namespace devedu::framework {
namespace {

// Destroys the thread's windows and drops its queue when the thread ends,
// so that no send waits for a thread that is gone.
struct ThreadEnd {
  ~ThreadEnd() {
    std::vector<HWND> windows;
    {
      auto lock = Lock();
      for (const auto& [handle, record] : TheWindowTable().windows) {
        if (record.thread_id == CurrentThreadId() && !record.message_only)
          windows.push_back(handle);
      }
    }
    for (HWND window : windows) DestroyWindow(window);
    auto lock = Lock();
    WindowTable& table = TheWindowTable();
    table.AbandonSends(CurrentThreadId(), nullptr);
    table.queues.erase(CurrentThreadId());
    // A later thread may get the same id: it must not inherit the hooks.
    std::erase_if(table.hooks,
                  [](const HookRecord& hook) { return hook.thread_id == CurrentThreadId(); });
    table.capture_by_thread.erase(CurrentThreadId());
  }
};

void Finish(WindowTable& table, SentMessage& sent, LRESULT result) {
  sent.result = result;
  sent.done = true;
  auto sender = table.queues.find(sent.sender);
  if (sender != table.queues.end()) sender->second.wake.notify_all();
}

// Runs the messages other threads sent to this thread's windows, one at a
// time, with the lock released around each procedure.
void DeliverSent(std::unique_lock<std::mutex>& lock) {
  WindowTable& table = TheWindowTable();
  ThreadQueue& queue = table.QueueOfThisThread();
  while (!queue.sent.empty()) {
    std::shared_ptr<SentMessage> sent = queue.sent.front();
    queue.sent.pop_front();
    WindowRecord* record = table.Find(sent->window);
    WindowProcedure procedure = record ? record->procedure : nullptr;
    lock.unlock();
    const LRESULT result = CallProcedure(procedure, sent->window, sent->message, sent->wparam,
                                         sent->lparam, /*sent_by_this_thread=*/false);
    lock.lock();
    Finish(table, *sent, result);
  }
}

bool Matches(const MSG& msg, HWND window, UINT min, UINT max) {
  const bool any_number = min == 0 && max == 0;
  return (!window || msg.hwnd == window) &&
         (any_number || (msg.message >= min && msg.message <= max));
}

// Takes (or, without `remove`, copies) the oldest matching posted message.
bool TakePosted(ThreadQueue& queue, MSG* msg, HWND window, UINT min, UINT max, bool remove) {
  auto it = std::find_if(queue.posted.begin(), queue.posted.end(),
                         [&](const MSG& posted) { return Matches(posted, window, min, max); });
  if (it == queue.posted.end()) return false;
  if (msg) *msg = *it;
  if (remove) queue.posted.erase(it);
  return true;
}

}  // namespace

ThreadQueue& WindowTable::QueueOfThisThread() {
  thread_local ThreadEnd thread_end;
  return queues[CurrentThreadId()];
}

void WindowTable::AbandonSends(DWORD thread, HWND window) {
  auto it = queues.find(thread);
  if (it == queues.end()) return;
  auto& sent = it->second.sent;
  for (const std::shared_ptr<SentMessage>& message : sent) {
    if (!window || message->window == window) Finish(*this, *message, 0);
  }
  std::erase_if(sent, [](const std::shared_ptr<SentMessage>& message) { return message->done; });
}

LRESULT SendToThread(DWORD owner, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto sent = std::make_shared<SentMessage>(
      SentMessage{window, message, wparam, lparam, CurrentThreadId()});
  auto lock = Lock();
  WindowTable& table = TheWindowTable();
  auto target = table.queues.find(owner);
  if (target == table.queues.end()) return 0;  // the window's thread has ended
  target->second.sent.push_back(sent);
  target->second.wake.notify_all();
  ThreadQueue& mine = table.QueueOfThisThread();
  while (!sent->done) {
    if (mine.sent.empty()) {
      mine.wake.wait(lock);
    } else {
      DeliverSent(lock);
    }
  }
  return sent->result;
}

}  // namespace devedu::framework

namespace devedu {

namespace fw = devedu::framework;

BOOL PostMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto lock = fw::Lock();
  fw::WindowTable& table = fw::TheWindowTable();
  fw::WindowRecord* record = table.Find(window);
  if (!record) return FALSE;
  auto queue = table.queues.find(record->thread_id);
  if (queue == table.queues.end()) return FALSE;  // the window's thread has ended
  queue->second.posted.push_back(MSG{window, message, wparam, lparam});
  queue->second.wake.notify_all();
  return TRUE;
}

void PostQuitMessage(int exit_code) {
  auto lock = fw::Lock();
  fw::TheWindowTable().QueueOfThisThread().posted.push_back(
      MSG{nullptr, WM_QUIT, static_cast<WPARAM>(exit_code), 0});
}

BOOL PeekMessage(MSG* msg, HWND window, UINT min, UINT max, UINT remove) {
  auto lock = fw::Lock();
  fw::DeliverSent(lock);
  return fw::TakePosted(fw::TheWindowTable().QueueOfThisThread(), msg, window, min, max,
                        remove & PM_REMOVE);
}

BOOL GetMessage(MSG* msg, HWND window, UINT min, UINT max) {
  if (!msg) return FALSE;
  auto lock = fw::Lock();
  fw::ThreadQueue& queue = fw::TheWindowTable().QueueOfThisThread();
  for (;;) {
    fw::DeliverSent(lock);
    if (fw::TakePosted(queue, msg, window, min, max, true)) return msg->message != WM_QUIT;
    queue.wake.wait(lock);
  }
}

// A posted message goes to its procedure on the window's own thread and,
// unlike a sent one, passes no return hooks.
LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  WindowProcedure procedure;
  {
    auto lock = fw::Lock();
    fw::WindowRecord* record = fw::TheWindowTable().Find(msg->hwnd);
    if (!record) return 0;
    if (record->thread_id != fw::CurrentThreadId() && !record->message_only) {
      lock.unlock();
      return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    }
    procedure = record->procedure;
  }
  return procedure ? procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam)
                   : DefWindowProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

}  // namespace devedu
