/*
 * Tests the simulated monitor layout: the default single monitor, the system metrics of a
 * two-monitor layout, finding the monitor for a point, rectangle or window, and handles that stop
 * working once the layout is replaced. A test that changes the layout relies on the fixture's
 * destructor to put the default back, so the next test again starts with one default monitor.
 */
#include <gtest/gtest.h>

#include "devedu/window.h"
#include "framework/window/testing/test_windows.h"

namespace devedu {
namespace {

class MonitorLayoutTest : public ::testing::Test {
 protected:
  // An empty layout brings back the one default monitor (the SM_CMONITORS check after
  // SetMonitorLayout({}) shows it), so a layout set by one test never reaches the next.
  ~MonitorLayoutTest() override { SetMonitorLayout({}); }

  // A primary 1920 x 1080 monitor with a task bar, and a 1280 x 1024 one
  // of another depth to its left.
  static void UseTwoMonitors() {
    // Each entry gives the monitor rectangle, work area, primary flag, device name and bits per
    // pixel; the primary's work area ends at 1040, 40 pixels short of its bottom, which leaves
    // room for the task bar.
    SetMonitorLayout({{RECT(0, 0, 1920, 1080), RECT(0, 0, 1920, 1040), true, "DISPLAY1", 32},
                      {RECT(-1280, 0, 0, 1024), RECT(-1280, 0, 0, 1024), false, "DISPLAY2", 16}});
  }
};

TEST_F(MonitorLayoutTest, TheDefaultIsOnePrimaryFullHdMonitor) {
  std::vector<HMONITOR> monitors = EnumDisplayMonitors();
  ASSERT_EQ(monitors.size(), 1u);
  MONITORINFOEX info;
  ASSERT_TRUE(GetMonitorInfo(monitors[0], &info));
  EXPECT_EQ(info.rcMonitor, RECT(0, 0, 1920, 1080));
  EXPECT_EQ(info.rcWork, RECT(0, 0, 1920, 1080));
  EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
  EXPECT_STREQ(info.szDevice, "DISPLAY1");
  EXPECT_EQ(GetMonitorBitsPerPixel(monitors[0]), 32);
}

TEST_F(MonitorLayoutTest, MetricsDescribeTheWholeLayout) {
  UseTwoMonitors();
  // The virtual screen runs from x -1280 to 1920, so its width is 1280 + 1920 = 3200 and its
  // height is the taller monitor's 1080. The depths 32 and 16 differ, so SM_SAMEDISPLAYFORMAT is
  // 0, and the unknown index 12345 yields 0.
  struct Case {
    int index;
    int expected;
  } cases[] = {{SM_CXSCREEN, 1920},    {SM_CYSCREEN, 1080},        {SM_XVIRTUALSCREEN, -1280},
               {SM_YVIRTUALSCREEN, 0}, {SM_CXVIRTUALSCREEN, 3200}, {SM_CYVIRTUALSCREEN, 1080},
               {SM_CMONITORS, 2},      {SM_SAMEDISPLAYFORMAT, 0},  {12345, 0}};
  for (const Case& c : cases) EXPECT_EQ(GetSystemMetrics(c.index), c.expected) << c.index;
  // Back on the single default monitor every depth agrees, so the same metric turns to 1.
  SetMonitorLayout({});
  EXPECT_EQ(GetSystemMetrics(SM_SAMEDISPLAYFORMAT), 1);
  EXPECT_EQ(GetSystemMetrics(SM_CMONITORS), 1);
}

TEST_F(MonitorLayoutTest, PointsRectanglesAndWindowsFindTheirMonitor) {
  UseTwoMonitors();
  const std::vector<HMONITOR> m = EnumDisplayMonitors();
  ASSERT_EQ(m.size(), 2u);
  // (-100, 1050) is below the left monitor's bottom of 1024 and left of the primary, so it lies on
  // no monitor; NEAREST picks the left monitor 26 pixels away over the primary 100 pixels away,
  // and (1920, 0) misses because right edges are exclusive.
  struct Case {
    POINT point;
    DWORD flags;
    HMONITOR expected;
  } points[] = {
      {POINT(0, 0), MONITOR_DEFAULTTONULL, m[0]},
      {POINT(-1, 0), MONITOR_DEFAULTTONULL, m[1]},
      {POINT(1920, 0), MONITOR_DEFAULTTONULL, nullptr},  // right edge is outside
      {POINT(-100, 1050), MONITOR_DEFAULTTONULL, nullptr},
      {POINT(-100, 1050), MONITOR_DEFAULTTOPRIMARY, m[0]},
      {POINT(-100, 1050), MONITOR_DEFAULTTONEAREST, m[1]},
      {POINT(5000, 5000), MONITOR_DEFAULTTONEAREST, m[0]},
  };
  for (const Case& c : points) {
    EXPECT_EQ(MonitorFromPoint(c.point, c.flags), c.expected) << c.point.x << "," << c.point.y;
  }
  // Overlaps the left monitor by 600 pixels and the primary by 100, so the larger overlap decides.
  const RECT mostly_left(-600, 0, 100, 100);
  EXPECT_EQ(MonitorFromRect(&mostly_left, MONITOR_DEFAULTTONULL), m[1]);
  // A rectangle with no area still finds the monitor it lies on, and a null rectangle finds none,
  // even with NEAREST.
  const RECT empty(10, 10, 10, 10);
  EXPECT_EQ(MonitorFromRect(&empty, MONITOR_DEFAULTTONULL), m[0]);
  EXPECT_EQ(MonitorFromRect(nullptr, MONITOR_DEFAULTTONEAREST), nullptr);

  testing::TestWindows windows;
  // The window spans x -200 to 1000: 200 pixels on the left monitor and 1000 on the primary, so
  // the primary wins.
  HWND window = windows.Create("Frame", 0, nullptr, RECT(-200, 10, 1000, 100));
  EXPECT_EQ(MonitorFromWindow(window, MONITOR_DEFAULTTONULL), m[0]);
  EXPECT_EQ(MonitorFromWindow(nullptr, MONITOR_DEFAULTTONEAREST), nullptr);
}

TEST_F(MonitorLayoutTest, HandlesOfAReplacedLayoutAreNoMonitors) {
  // A handle from the default layout; once the layout is replaced it reads like null, its depth is
  // 0, and the new primary has a different handle.
  const HMONITOR before = EnumDisplayMonitors().front();
  UseTwoMonitors();
  MONITORINFOEX info;
  EXPECT_FALSE(GetMonitorInfo(before, &info));
  EXPECT_FALSE(GetMonitorInfo(nullptr, &info));
  EXPECT_EQ(GetMonitorBitsPerPixel(before), 0);
  EXPECT_NE(EnumDisplayMonitors().front(), before);
}

}  // namespace
}  // namespace devedu
