// The window layer on Windows answers from the system's own windows.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "devedu/window.h"

namespace {

// A message number from the WM_APP range, private to this test's window class.
constexpr UINT kSum = WM_APP + 1;

// A result of wparam + lparam proves the message reached this procedure; all other messages get
// default handling.
LRESULT CALLBACK SummingProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kSum) return static_cast<LRESULT>(wparam) + lparam;
  return ::DefWindowProcA(window, message, wparam, lparam);
}

// A top-level window of a class of this test's own; destroyed with the test.
class SystemWindow {
 public:
  explicit SystemWindow(DWORD style, HWND owner = nullptr) {
    // The class is registered once per process, on the first construction; a failed registration
    // leaves the atom 0, and every later construction reports it.
    static const ATOM atom = [] {
      WNDCLASSA window_class{};
      window_class.lpfnWndProc = SummingProcedure;
      window_class.hInstance = ::GetModuleHandleA(nullptr);
      window_class.lpszClassName = "DEVeduTestWindow";
      return ::RegisterClassA(&window_class);
    }();
    EXPECT_NE(atom, 0);
    // A 50 x 40 window at the origin; for a WS_POPUP window, `owner` passed in the parent slot
    // becomes its owner.
    window_ = ::CreateWindowExA(0, "DEVeduTestWindow", "test", style, 0, 0, 50, 40, owner, nullptr,
                                ::GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(window_, nullptr) << ::GetLastError();
  }
  ~SystemWindow() { ::DestroyWindow(window_); }
  SystemWindow(const SystemWindow&) = delete;
  SystemWindow& operator=(const SystemWindow&) = delete;
  HWND get() const { return window_; }

 private:
  HWND window_ = nullptr;
};

TEST(SystemWindowsTest, SendsToTheWindowsProcedure) {
  SystemWindow window(WS_POPUP);
  EXPECT_EQ(devedu::SendMessage(window.get(), kSum, 2, 40), 42);
}

TEST(SystemWindowsTest, ReadsClassStyleOwnerAndThread) {
  SystemWindow owner(WS_POPUP | WS_DISABLED);
  SystemWindow popup(WS_POPUP, owner.get());
  char name[64] = {};
  // The count excludes the terminating null: "DEVeduTestWindow" is 16 characters.
  EXPECT_EQ(devedu::GetClassName(popup.get(), name, sizeof name), 16);
  EXPECT_STREQ(name, "DEVeduTestWindow");
  // GetWindowLong returns a signed LONG, so both sides are compared as DWORD bit masks.
  EXPECT_EQ(static_cast<DWORD>(devedu::GetWindowLong(owner.get(), GWL_STYLE)) & WS_DISABLED,
            static_cast<DWORD>(WS_DISABLED));
  EXPECT_EQ(devedu::GetWindow(popup.get(), GW_OWNER), owner.get());
  EXPECT_TRUE(devedu::IsWindow(popup.get()));
  // The popup stays enabled even though its owner is disabled.
  EXPECT_TRUE(devedu::IsWindowEnabled(popup.get()));
  EXPECT_FALSE(devedu::IsWindowEnabled(owner.get()));
  EXPECT_EQ(devedu::GetHostWindowKind(popup.get()), devedu::HostWindowKind::kPlain);
  DWORD process = 0;
  EXPECT_EQ(devedu::GetWindowThreadProcessId(popup.get(), &process), ::GetCurrentThreadId());
  EXPECT_EQ(process, ::GetCurrentProcessId());
  EXPECT_EQ(devedu::GetCurrentThreadId(), ::GetCurrentThreadId());
}

// Appends each window to the vector passed in lparam; returning TRUE keeps the enumeration going.
BOOL CALLBACK Collect(HWND window, LPARAM lparam) {
  reinterpret_cast<std::vector<HWND>*>(lparam)->push_back(window);
  return TRUE;
}

TEST(SystemWindowsTest, EnumeratesTopLevelWindows) {
  SystemWindow window(WS_POPUP);
  std::vector<HWND> windows;
  EXPECT_TRUE(devedu::EnumWindows(Collect, reinterpret_cast<LPARAM>(&windows)));
  // Other processes' windows appear too, so the test checks only that its own window is among
  // them.
  EXPECT_NE(std::find(windows.begin(), windows.end(), window.get()), windows.end());
}

}  // namespace
