#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "devedu/trading.h"

namespace {

TEST(RoundTest, HalvesGoUp) {
  struct Case {
    double x;
    int expected;
  };
  const Case cases[] = {{2.5, 3},
                        {-2.5, -2},
                        {1.5, 2},
                        {-1.5, -1},
                        {-0.5, 0},
                        {0.5, 1},
                        {0.0, 0},
                        {-0.0, 0},
                        {2.4999999, 2},
                        {-2.5000001, -3},
                        {7.0, 7},
                        {-7.0, -7},
                        {0.49999999999999994, 0},
                        {2147483646.5, 2147483647},
                        {-2147483648.0, INT_MIN},
                        {-2147483647.5, -2147483647}};
  for (const Case& c : cases) EXPECT_EQ(Round(c.x), c.expected) << c.x;
}

TEST(RoundTest, OutsideTheIntegerRangeSaturates) {
  EXPECT_EQ(Round(2147483647.5), INT_MAX);
  EXPECT_EQ(Round(1e12), INT_MAX);
  EXPECT_EQ(Round(std::numeric_limits<double>::infinity()), INT_MAX);
  EXPECT_EQ(Round(-2147483648.6), INT_MIN);
  EXPECT_EQ(Round(-1e300), INT_MIN);
  EXPECT_EQ(Round(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(RoundTest, DecimalPlacesWithSinglePrecisionScale) {
  struct Case {
    double x;
    int digits;
    double expected;
  };
  const Case cases[] = {
      {123.456, 1, 123.5},
      {0.125, 2, 0.13},
      {2.5, 0, 3.0},
      {-2.5, 0, -2.0},
      {123.456, 3, 123.456},
      {1.0000000000123, 10, 1.0000000000},
      // Negative digits carry the float error of 1 / 10^|digits|.
      {1234.5, -2, 1200.0000268220908},
      // 1250 * 0.0099999998 falls short of 12.5: the float scale rounds it down.
      {1250.0, -2, 1200.0000268220908},
      {1234.5, -1, 1229.999981671572},
      {-1234.5, -2, -1200.0000268220908},
      {7.0, -3, 0.0},
      // 10^11 is no float: the scale is 99999997952.
      {0.5, 11, std::floor(0.5 * 99999997952.0 + 0.5) / 99999997952.0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Round(c.x, c.digits), c.expected) << c.x << " to " << c.digits;
  EXPECT_NE(Round(1234.5, -2), 1200.0);
}

}  // namespace
