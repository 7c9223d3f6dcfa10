/*
 * Pins the sizes and layouts of the Windows-style types.
 */
#include "devedu/types.h"

#include <gtest/gtest.h>

namespace {

// Stored data and callers depend on these widths.
static_assert(sizeof(DWORD) == 4 && sizeof(LONG) == 4 && sizeof(COLORREF) == 4);
static_assert(sizeof(WPARAM) == sizeof(void*) && sizeof(LPARAM) == sizeof(void*));

TEST(TypesTest, ColourIsBlueGreenRedFromTheTop) {
  constexpr COLORREF colour = RGB(0x12, 0x34, 0x56);
  // Red lands in the lowest byte, so 0x12, 0x34, 0x56 read as 0x00563412.
  static_assert(colour == 0x00563412);
  EXPECT_EQ(GetRValue(colour), 0x12);
  EXPECT_EQ(GetGValue(colour), 0x34);
  EXPECT_EQ(GetBValue(colour), 0x56);
}

TEST(TypesTest, RectanglesAreHalfOpen) {
  // Right and bottom are excluded: width 30 - 10 = 20 and height 25 - 20 = 5, and a rect whose
  // left equals its right is empty.
  constexpr CRect rect(10, 20, 30, 25);
  EXPECT_EQ(rect.Width(), 20);
  EXPECT_EQ(rect.Height(), 5);
  EXPECT_FALSE(rect.IsRectEmpty());
  EXPECT_TRUE(CRect(5, 5, 5, 9).IsRectEmpty());
  EXPECT_EQ(CPoint(1, 2), CPoint(1, 2));
  EXPECT_NE(CSize(1, 2), CSize(2, 1));
}

}  // namespace
