#include <gtest/gtest.h>

#include "devedu/window.h"

namespace {

TEST(WindowRegistryTest, SendReachesTheProcedureOfTheHandle) {
  HWND seen = nullptr;
  HWND window = devedu::CreateWindowHandle([&](HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
    seen = w;
    return static_cast<LRESULT>(message * 100 + wparam + static_cast<WPARAM>(lparam));
  });
  HWND other = devedu::CreateWindowHandle([](HWND, UINT, WPARAM, LPARAM) { return LRESULT{-1}; });
  EXPECT_NE(window, other);
  EXPECT_EQ(devedu::SendMessage(window, 3, 4, 5), 309);
  EXPECT_EQ(seen, window);
  EXPECT_EQ(devedu::SendMessage(other, 0, 0, 0), -1);
  EXPECT_TRUE(devedu::DestroyWindowHandle(window));
  EXPECT_EQ(devedu::SendMessage(window, 3, 4, 5), 0);
  EXPECT_FALSE(devedu::DestroyWindowHandle(window));
  devedu::DestroyWindowHandle(other);
}

TEST(WindowRegistryTest, AProcedureMaySendFromWithin) {
  HWND inner = devedu::CreateWindowHandle([](HWND, UINT, WPARAM, LPARAM) { return LRESULT{7}; });
  HWND outer = devedu::CreateWindowHandle([inner](HWND, UINT m, WPARAM w, LPARAM l) {
    return devedu::SendMessage(inner, m, w, l) + 1;
  });
  EXPECT_EQ(devedu::SendMessage(outer, 1, 0, 0), 8);
  devedu::DestroyWindowHandle(inner);
  devedu::DestroyWindowHandle(outer);
}

}  // namespace
