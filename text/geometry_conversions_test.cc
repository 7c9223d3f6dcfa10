/*
 * Checks the text forms of points, sizes and rectangles. Formatting puts the separator after each
 * number, followed by a space. Parsing takes integers in the order they appear and skips any other
 * text between them. Numbers that are absent become 0, and null or empty input gives empty
 * geometry.
 */
#include <gtest/gtest.h>

#include "devedu/text_conversions.h"

namespace {

TEST(GeometryConversionsTest, GeometryToText) {
  EXPECT_EQ(PointToString(CPoint(3, -4), ","), "3, -4");
  EXPECT_EQ(SizeToString(CSize(10, 20), ";"), "10; 20");
  EXPECT_EQ(RectToString(CRect(1, -2, 300, 4000), ","), "1, -2, 300, 4000");
  EXPECT_EQ(RectToString(CRect(1, 2, 3, 4), ""), "1 2 3 4");
}

TEST(GeometryConversionsTest, TextToRectangle) {
  EXPECT_EQ(StringToRect("10,-20,30,40"), CRect(10, -20, 30, 40));
  EXPECT_EQ(StringToRect("1,2,3"), CRect(1, 2, 3, 0));
  EXPECT_EQ(StringToRect("left=5 top=6 right=7 bottom=8 extra=9"), CRect(5, 6, 7, 8));
  // The extreme LONG values must come back unchanged after a trip through RectToString.
  EXPECT_EQ(StringToRect(RectToString(CRect(-100, 0, 2147483647, -2147483647 - 1), ",")),
            CRect(-100, 0, 2147483647, -2147483647 - 1));
  EXPECT_EQ(StringToRect(nullptr), CRect());
  EXPECT_EQ(StringToRect(""), CRect());
}

TEST(GeometryConversionsTest, TextToPointAndSize) {
  EXPECT_EQ(StringToPoint("x=5 y=-7"), CPoint(5, -7));
  EXPECT_EQ(StringToPoint("10-20"), CPoint(10, -20));  // '-' starts the next number
  EXPECT_EQ(StringToPoint("42"), CPoint(42, 0));
  EXPECT_EQ(StringToPoint(PointToString(CPoint(-1, -2), ",")), CPoint(-1, -2));
  EXPECT_EQ(StringToSize("640 x 480"), CSize(640, 480));
  EXPECT_EQ(StringToSize(nullptr), CSize());
}

}  // namespace
