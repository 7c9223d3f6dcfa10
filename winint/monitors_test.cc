/*
 * Tests the monitor wrappers against a fake two-monitor layout that the fixture installs through
 * devedu::SetMonitorLayout and clears afterwards. The cases check the enumeration order, each
 * monitor's properties, the device context offset, index checks and the desktop rectangle. They
 * also check centring and clipping arithmetic, the hit tests for points, rectangles and windows,
 * and how empty and stale handles behave. Expected rectangles are worked out by hand from the
 * layout's edges.
 */
#include <gtest/gtest.h>

#include "devedu/winint.h"
#include "framework/window/testing/test_windows.h"

namespace {

// A primary 1920 x 1080 monitor with a task bar at the bottom, and a
// 1280 x 1024 monitor of another depth to its left.
class MonitorsTest : public ::testing::Test {
 protected:
  MonitorsTest() {
    // Each entry gives the monitor rectangle, work area, primary flag, device name and bit depth;
    // the first entry is enumerated at index 0.
    devedu::SetMonitorLayout(
        {{RECT(0, 0, 1920, 1080), RECT(0, 0, 1920, 1040), true, "DISPLAY1", 32},
         {RECT(-1280, 0, 0, 1024), RECT(-1280, 0, 0, 1024), false, "DISPLAY2", 16}});
  }
  // Clearing the layout leaves later tests with no monitors from this one.
  ~MonitorsTest() override { devedu::SetMonitorLayout({}); }
};

TEST_F(MonitorsTest, TheCollectionHoldsEveryMonitorInOrder) {
  CMonitors monitors;
  ASSERT_EQ(monitors.GetCount(), 2);
  EXPECT_EQ(CMonitors::GetMonitorCount(), 2);
  const CMonitor primary = monitors.GetMonitor(0);
  const CMonitor left = monitors.GetMonitor(1);
  EXPECT_TRUE(primary.IsPrimaryMonitor());
  EXPECT_FALSE(left.IsPrimaryMonitor());
  // The primary found at the desktop origin is the same monitor as slot 0.
  EXPECT_TRUE(primary == CMonitors::GetPrimaryMonitor());
  EXPECT_EQ(left.GetBitsPerPixel(), 16);
  CString name;
  left.GetName(name);
  EXPECT_STREQ(name.GetString(), "DISPLAY2");
  EXPECT_FALSE(CMonitors::AllMonitorsShareDisplayFormat());
}

// Desktop coordinates drawn through a monitor's context land on that
// monitor's own pixels.
TEST_F(MonitorsTest, AMonitorsContextAddressesItInDesktopCoordinates) {
  CMonitors monitors;
  HDC dc = monitors.GetMonitor(1).CreateDCA();
  ASSERT_NE(dc, nullptr);
  CPoint origin;
  CSize extent;
  ASSERT_TRUE(devedu::GetViewportOrgEx(dc, &origin));
  ASSERT_TRUE(devedu::GetViewportExtEx(dc, &extent));
  // The origin is the negation of the left monitor's top-left corner (-1280, 0).
  EXPECT_EQ(origin, CPoint(1280, 0));
  EXPECT_EQ(extent, CSize(1280, 1024));
  // A negative height makes the DIB top-down, so its first bytes are the top row, at 4 bytes per
  // 32-bit pixel.
  HBITMAP screen = devedu::CreateDIBSection(1280, -1024, 32);
  devedu::SelectObject(dc, screen);
  CDC cdc;
  cdc.Attach(dc);
  // Desktop x = -1280 and -1279 map to device pixels 0 and 1.
  cdc.FillSolidRect(-1280, 0, 2, 1, RGB(1, 2, 3));  // the monitor's top-left pixels
  cdc.Detach();
  BITMAP info;
  devedu::GetBitmap(screen, &info);
  const auto* top_left = static_cast<const unsigned char*>(info.bmBits);
  // Pixel 0's blue byte is 3, pixel 1's red byte at offset 6 is 1, and pixel 2, outside the fill,
  // stays 0.
  EXPECT_EQ(top_left[0], 3);  // blue, green, red
  EXPECT_EQ(top_left[4 + 2], 1);
  EXPECT_EQ(top_left[8 + 2], 0);
  devedu::DeleteDC(dc);  // lets go of the bitmap, which then can go
  EXPECT_TRUE(devedu::DeleteObject(screen));
  // An empty CMonitor has a null handle, so GetMonitorInfo fails and no DC is made.
  EXPECT_EQ(CMonitor().CreateDCA(), nullptr);
}

TEST_F(MonitorsTest, AnIndexOutOfRangeThrowsTheInvalidArgumentException) {
  CMonitors monitors;
  // Both values lie just outside the valid range 0 to 1.
  for (int index : {-1, 2}) {
    try {
      monitors.GetMonitor(index);
      ADD_FAILURE() << index;
    } catch (CInvalidArgException* e) {
      // MFC throws exceptions by pointer, and the catcher releases each one with Delete.
      e->Delete();
    }
  }
}

TEST_F(MonitorsTest, TheVirtualDesktopSpansTheMonitorLeftOfThePrimary) {
  RECT desktop;
  CMonitors::GetVirtualDesktopRect(&desktop);
  EXPECT_EQ(desktop, RECT(-1280, 0, 1920, 1080));
}

TEST_F(MonitorsTest, CentringAndClipping) {
  const CMonitor primary = CMonitors::GetPrimaryMonitor();
  struct Case {
    RECT rect;
    BOOL work_area;
    bool centre;
    RECT expected;
  } cases[] = {
      {RECT(0, 0, 100, 50), FALSE, true, RECT(910, 515, 1010, 565)},
      {RECT(7, 9, 107, 59), TRUE, true, RECT(910, 495, 1010, 545)},
      {RECT(0, 0, 101, 51), FALSE, true, RECT(909, 514, 1010, 565)},
      {RECT(0, 0, 2001, 10), FALSE, true, RECT(-40, 535, 1961, 545)},  // -40.5 truncates
      {RECT(-50, 1000, 50, 1100), TRUE, false, RECT(0, 940, 100, 1040)},
      {RECT(1900, -5, 2000, 5), FALSE, false, RECT(1820, 0, 1920, 10)},
      {RECT(300, 200, 2300, 300), TRUE, false, RECT(0, 200, 2000, 300)},
      {RECT(10, 10, 20, 20), TRUE, false, RECT(10, 10, 20, 20)},
  };
  for (const Case& c : cases) {
    RECT rect = c.rect;
    if (c.centre) {
      // For the first case, (1920 - 100) / 2 = 910 and (1080 - 50) / 2 = 515. With the work area
      // the height is 1040, giving (1040 - 50) / 2 = 495, and a 101-wide rectangle gives 1819 / 2
      // = 909.
      primary.CenterRectToMonitor(&rect, c.work_area);
    } else {
      // In the first clipping case the work area's bottom is 1040, so a rectangle 100 high moves
      // to top 940 and its left edge of -50 moves to 0.
      primary.ClipRectToMonitor(&rect, c.work_area);
    }
    EXPECT_EQ(rect, c.expected) << c.rect.left << "," << c.rect.top;
  }
}

TEST_F(MonitorsTest, PointsRectanglesAndWindowsOnMonitorsAndScreen) {
  const CMonitor primary = CMonitors::GetPrimaryMonitor();
  EXPECT_TRUE(primary.IsOnMonitor(POINT(1919, 1079)));
  EXPECT_FALSE(primary.IsOnMonitor(POINT(1920, 0)));  // right edge excluded
  const RECT straddling(-10, 0, 10, 10);
  const RECT touching(1920, 0, 2000, 10);
  EXPECT_TRUE(primary.IsOnMonitor(&straddling));
  EXPECT_FALSE(primary.IsOnMonitor(&touching));
  EXPECT_FALSE(primary.IsOnMonitor(static_cast<const RECT*>(nullptr)));

  EXPECT_TRUE(CMonitors::IsOnScreen(POINT(-1280, 0)));
  // The left monitor ends at y = 1024 and the primary starts at x = 0, so this point is on neither
  // monitor.
  EXPECT_FALSE(CMonitors::IsOnScreen(POINT(-1, 1030)));
  EXPECT_FALSE(CMonitors::IsOnScreen(&touching));
  EXPECT_FALSE(CMonitors::IsOnScreen(static_cast<const CWnd*>(nullptr)));
  // The primary is 1 pixel away horizontally, while the left monitor is about 6 pixels away
  // vertically.
  EXPECT_TRUE(CMonitors::GetNearestMonitor(POINT(-1, 1030)) == CMonitors::GetPrimaryMonitor());
  EXPECT_TRUE(CMonitors::GetNearestMonitor(POINT(-5000, 0)) != CMonitors::GetPrimaryMonitor());

  devedu::testing::TestWindows windows;
  // The window spans x from -300 to -100, which lies wholly on the left monitor.
  CWnd window(windows.Create("Frame", 0, nullptr, RECT(-300, 10, -100, 110)));
  EXPECT_TRUE(CMonitors::IsOnScreen(&window));
  EXPECT_FALSE(primary.IsOnMonitor(&window));
  EXPECT_FALSE(CMonitors::GetNearestMonitor(&window).IsPrimaryMonitor());
  // Centred in the work area, the 200 by 100 window moves to ((1920 - 200) / 2, (1040 - 100) / 2)
  // = (860, 470).
  primary.CenterWindowToMonitor(&window, TRUE);
  RECT rect;
  window.GetWindowRect(&rect);
  EXPECT_EQ(rect, RECT(860, 470, 1060, 570));
}

TEST_F(MonitorsTest, EmptyAndStaleMonitors) {
  CMonitor empty;
  CMonitor other_empty;
  // Two empty monitors both hold null handles and compare equal.
  EXPECT_TRUE(empty == other_empty);
  EXPECT_FALSE(empty.IsMonitor());
  EXPECT_FALSE(CMonitors::IsMonitor(nullptr));
  RECT rect(1, 2, 3, 4);
  empty.GetMonitorRect(&rect);
  // GetMonitorRect overwrites the rectangle with the zeroed information of a non-monitor.
  EXPECT_EQ(rect, RECT());
  EXPECT_FALSE(empty.IsPrimaryMonitor());

  CMonitor primary = CMonitors::GetPrimaryMonitor();
  EXPECT_TRUE(primary.IsMonitor());
  CMonitor copy(primary);
  EXPECT_TRUE(copy == primary);
  const HMONITOR handle = copy.Detach();
  EXPECT_EQ(handle, static_cast<HMONITOR>(primary));
  EXPECT_TRUE(copy != primary);
  // Once the layout is emptied, the kept handle is no longer enumerated, so IsMonitor reports
  // FALSE.
  devedu::SetMonitorLayout({});
  EXPECT_FALSE(primary.IsMonitor());
}

}  // namespace
