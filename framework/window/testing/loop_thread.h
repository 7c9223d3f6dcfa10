// A window on a thread of its own that runs a message loop, for tests of
// what crosses threads. The window answers with the procedure it is given;
// Stop() (or the end of the object) ends the loop and joins the thread.
#ifndef DEVEDU_FRAMEWORK_WINDOW_TESTING_LOOP_THREAD_H_
#define DEVEDU_FRAMEWORK_WINDOW_TESTING_LOOP_THREAD_H_

#include <future>
#include <thread>
#include <utility>

#include "devedu/window.h"

namespace devedu::testing {

class LoopThread {
 public:
  // Ends the loop with the exit code in wParam.
  static constexpr UINT kQuit = WM_USER + 0x300;

  explicit LoopThread(WindowProcedure answer) {
    std::promise<std::pair<HWND, DWORD>> created;
    auto started = created.get_future();
    thread_ = std::thread([this, &created, answer = std::move(answer)] {
      WindowDescription description;
      description.procedure = [answer](HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message != kQuit) return answer(window, message, wparam, lparam);
        PostQuitMessage(static_cast<int>(wparam));
        return LRESULT{0};
      };
      created.set_value({CreateWindow(description), GetCurrentThreadId()});
      MSG msg;
      while (GetMessage(&msg, nullptr, 0, 0)) DispatchMessage(&msg);
      exit_code_ = msg.wParam;
    });
    std::tie(window_, thread_id_) = started.get();
  }
  ~LoopThread() { Stop(); }
  LoopThread(const LoopThread&) = delete;
  LoopThread& operator=(const LoopThread&) = delete;

  void Stop(int exit_code = 0) {
    if (!thread_.joinable()) return;
    PostMessage(window_, kQuit, static_cast<WPARAM>(exit_code), 0);
    thread_.join();
  }

  HWND window() const { return window_; }
  DWORD thread_id() const { return thread_id_; }
  WPARAM exit_code() const { return exit_code_; }

 private:
  std::thread thread_;
  HWND window_ = nullptr;
  DWORD thread_id_ = 0;
  WPARAM exit_code_ = 0;
};

}  // namespace devedu::testing

#endif  // DEVEDU_FRAMEWORK_WINDOW_TESTING_LOOP_THREAD_H_
