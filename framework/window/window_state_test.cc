/*
 * Tests the state calls against windows made through TestWindows or CreateWindow. They check that
 * styles, class, kind, rectangle and thread come from the description and creating thread, that
 * setters answer the value before the change, and that a handle that is no window gets the
 * fallback answer.
 */
#include <gtest/gtest.h>

#include <thread>

#include "devedu/window.h"
#include "framework/window/testing/test_windows.h"

namespace devedu {
namespace {

TEST(WindowStateTest, StylesClassAndKindAreTheCreatorsAndStylesChange) {
  testing::TestWindows windows;
  WindowDescription description;
  description.class_name = "#32770";
  description.style = WS_POPUP | WS_VISIBLE;
  description.ex_style = WS_EX_LAYERED;
  description.host_kind = HostWindowKind::kPropertySheet;
  HWND window = windows.Create(description);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)), WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLong(window, GWL_EXSTYLE)), WS_EX_LAYERED);
  EXPECT_EQ(GetHostWindowKind(window), HostWindowKind::kPropertySheet);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(static_cast<DWORD>(SetWindowLong(window, GWL_EXSTYLE, 0)), WS_EX_LAYERED);
  EXPECT_EQ(GetWindowLong(window, GWL_EXSTYLE), 0);
  EXPECT_EQ(GetWindowLong(window, 0), 0);

  char name[8];
  // With 8 bytes, all 6 characters of the class name fit with their nul.
  EXPECT_EQ(GetClassName(window, name, sizeof name), 6);
  EXPECT_STREQ(name, "#32770");
  // A count of 4 leaves room for 3 characters and the nul.
  EXPECT_EQ(GetClassName(window, name, 4), 3);
  EXPECT_STREQ(name, "#32");
}

TEST(WindowStateTest, EnableWindowAnswersWhetherItWasDisabled) {
  testing::TestWindows windows;
  HWND window = windows.Create("Frame", WS_DISABLED);
  EXPECT_FALSE(IsWindowEnabled(window));
  // TRUE because the window was disabled before this call.
  EXPECT_TRUE(EnableWindow(window, TRUE));
  EXPECT_TRUE(IsWindowEnabled(window));
  EXPECT_FALSE(EnableWindow(window, TRUE));
  // FALSE because the window was enabled just before.
  EXPECT_FALSE(EnableWindow(window, FALSE));
  EXPECT_FALSE(IsWindowEnabled(window));
}

TEST(WindowStateTest, RectanglesAreInScreenCoordinatesAndTheClientIsTheWindow) {
  testing::TestWindows windows;
  HWND window = windows.Create("Frame", 0, nullptr, RECT(-30, 40, 170, 140));
  RECT rect;
  ASSERT_TRUE(GetWindowRect(window, &rect));
  EXPECT_EQ(rect, RECT(-30, 40, 170, 140));
  ASSERT_TRUE(GetClientRect(window, &rect));
  EXPECT_EQ(rect, RECT(0, 0, 200, 100));
  POINT point(5, 6);
  ASSERT_TRUE(ClientToScreen(window, &point));
  // (5, 6) offset by the corner (-30, 40) gives (-25, 46).
  EXPECT_EQ(point, POINT(-25, 46));
  ASSERT_TRUE(ScreenToClient(window, &point));
  EXPECT_EQ(point, POINT(5, 6));
}

TEST(WindowStateTest, AWindowBelongsToTheThreadThatCreatedIt) {
  testing::TestWindows windows;
  HWND mine = windows.Create("Frame", 0);
  DWORD process = 0;
  const DWORD thread = GetWindowThreadProcessId(mine, &process);
  EXPECT_NE(thread, 0u);
  EXPECT_NE(process, 0u);
  DWORD their_thread = 0;
  DWORD their_process = 0;
  // The thread id comes from the creating thread, while the process is the same for both threads.
  std::thread([&] {
    HWND theirs = CreateWindow(WindowDescription());
    their_thread = GetWindowThreadProcessId(theirs, &their_process);
  }).join();
  EXPECT_NE(their_thread, thread);
  EXPECT_EQ(their_process, process);
}

TEST(WindowStateTest, AHandleThatIsNotAWindowAnswersNothing) {
  testing::TestWindows windows;
  HWND gone = windows.Create("Frame", 0);
  ASSERT_TRUE(DestroyWindow(gone));
  // A null handle and a destroyed one both fail the table lookup.
  for (HWND window : {static_cast<HWND>(nullptr), gone}) {
    RECT rect(1, 2, 3, 4);
    POINT point(1, 2);
    char name[4] = "abc";
    DWORD process = 9;
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_FALSE(GetWindowRect(window, &rect));
    EXPECT_FALSE(ClientToScreen(window, &point));
    EXPECT_EQ(GetClassName(window, name, sizeof name), 0);
    EXPECT_EQ(GetWindowThreadProcessId(window, &process), 0u);
    // The process id is cleared to 0 even though the other outputs below keep their values.
    EXPECT_EQ(process, 0u);
    EXPECT_FALSE(IsWindowEnabled(window));
    // Neither value was touched, because WithWindow never ran its reader.
    EXPECT_EQ(rect, RECT(1, 2, 3, 4));
    EXPECT_EQ(point, POINT(1, 2));
  }
}

TEST(WindowStateTest, CreationNeedsExistingRelatives) {
  testing::TestWindows windows;
  HWND gone = windows.Create("Frame", 0);
  DestroyWindow(gone);
  EXPECT_EQ(windows.Create("Edit", WS_CHILD, nullptr), nullptr);
  // A child needs a parent that is still a window, and a popup naming a destroyed window is
  // refused as well.
  EXPECT_EQ(windows.Create("Edit", WS_CHILD, gone), nullptr);
  EXPECT_EQ(windows.Create("#32770", WS_POPUP, gone), nullptr);
}

}  // namespace
}  // namespace devedu
