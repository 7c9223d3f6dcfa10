// A system window for the foundation's Windows tests: a popup whose
// messages go to a procedure the test gives, destroyed with the object.
#ifndef DEVEDU_FOUNDATION_TESTING_SYSTEM_WINDOW_WIN32_H_
#define DEVEDU_FOUNDATION_TESTING_SYSTEM_WINDOW_WIN32_H_

#include <windows.h>

#include <functional>
#include <utility>

namespace devedu::testing {

class SystemWindow {
 public:
  using Procedure = std::function<LRESULT(UINT message, WPARAM wparam, LPARAM lparam)>;

  // A window of `class_name` (registered here unless it is a system class
  // such as "#32770") with `style` and `owner`; `procedure` answers what it
  // is given, the system's default procedure the rest.
  SystemWindow(const char* class_name, DWORD style, HWND owner, Procedure procedure)
      : procedure_(std::move(procedure)) {
    WNDCLASSA window_class{};
    window_class.lpfnWndProc = Route;
    window_class.hInstance = ::GetModuleHandleA(nullptr);
    window_class.lpszClassName = class_name;
    ::RegisterClassA(&window_class);  // fails harmlessly when already there
    window_ = ::CreateWindowExA(0, class_name, "", style, 0, 0, 40, 30, owner, nullptr,
                                ::GetModuleHandleA(nullptr), nullptr);
    if (window_ != nullptr && procedure_) {
      ::SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
  }
  ~SystemWindow() {
    if (window_ != nullptr) ::DestroyWindow(window_);
  }
  SystemWindow(const SystemWindow&) = delete;
  SystemWindow& operator=(const SystemWindow&) = delete;

  HWND get() const { return window_; }

 private:
  static LRESULT CALLBACK Route(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<SystemWindow*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
    // The test's own messages and the copy-data record; the rest are the
    // system's business.
    if (self != nullptr && (message >= WM_USER || message == WM_COPYDATA)) {
      return self->procedure_(message, wparam, lparam);
    }
    return ::DefWindowProcA(window, message, wparam, lparam);
  }

  Procedure procedure_;
  HWND window_ = nullptr;
};

}  // namespace devedu::testing

#endif  // DEVEDU_FOUNDATION_TESTING_SYSTEM_WINDOW_WIN32_H_
