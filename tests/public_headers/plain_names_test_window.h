// A system window for the plain-name tests: its procedure answers kSum with
// wParam + lParam. Written with the system's ANSI names only, so it means
// the same in every test source whatever UNICODE says.
#ifndef DEVEDU_TESTS_PUBLIC_HEADERS_PLAIN_NAMES_TEST_WINDOW_H_
#define DEVEDU_TESTS_PUBLIC_HEADERS_PLAIN_NAMES_TEST_WINDOW_H_

#include <windows.h>

namespace devedu::testing {

constexpr UINT kSum = WM_APP + 7;
constexpr const char* kTestClass = "DEVeduPlainNames";

inline LRESULT CALLBACK PlainNamesProcedure(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam) {
  if (message == kSum) return static_cast<LRESULT>(wparam) + lparam;
  return ::DefWindowProcA(window, message, wparam, lparam);
}

// A popup window of class kTestClass, null when it could not be made.
inline HWND CreatePlainNamesWindow() {
  WNDCLASSA window_class{};
  window_class.lpfnWndProc = PlainNamesProcedure;
  window_class.hInstance = ::GetModuleHandleA(nullptr);
  window_class.lpszClassName = kTestClass;
  ::RegisterClassA(&window_class);  // fails harmlessly when already registered
  return ::CreateWindowExA(0, kTestClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           ::GetModuleHandleA(nullptr), nullptr);
}

}  // namespace devedu::testing

#endif  // DEVEDU_TESTS_PUBLIC_HEADERS_PLAIN_NAMES_TEST_WINDOW_H_
