#include <gtest/gtest.h>

#include "devedu/trading.h"

namespace {

struct ExpiryCase {
  int code;
  double a, b, c;
  int f1, f2, multiplier, mini;
  double expected_mini;  // GetExpPL_MINI
  double expected;       // GetExpPL with the same arguments (no mini flag)
};

TEST(PositionPLTest, AtExpiry) {
  CTQCalcMgr calc;
  const ExpiryCase cases[] = {
      // A bought call that expires out of the money loses its premium.
      {2, 250, 260, 1.5, 1, 1, 250000, 0, -375000, -375000},
      {2, 265, 260, 1.5, 1, 1, 250000, 0, 875000, 875000},
      {2, 265, 260, 1.5, -1, 3, 250000, 0, -2625000, -2625000},
      {3, 250, 260, 1.5, 1, 2, 100000, 0, 1700000, 1700000},
      {3, 270, 260, 1.5, 1, 2, 100000, 0, -300000, -300000},
      {1, 262.5, 260, 9, 1, 2, 0, 0, 1250000, 1250000},
      // Code 1 is a mini futures with the flag; 105 is one whatever the flag.
      {1, 262.5, 260, 0, 1, 1, 0, 1, 125000, 625000},
      {105, 262.5, 260, 0, 1, 1, 0, 0, 125000, 0},
      {105, 262.5, 260, 0, 1, 1, 0, 1, 125000, 0},
      {101, 262.5, 260, 0, -1, 1, 7, 1, -625000, 0},
      {103, 262.5, 260, 0, 1, 1, 7, 1, 625000, 0},
      {106, 262.5, 260, 0, 1, 1, 0, 0, 25000, 0},
      {201, 265, 260, 1.5, 1, 1, 50000, 1, 175000, 0},
      {205, 250, 260, 1.5, 1, 1, 50000, 1, -75000, 0},
      {301, 250, 260, 1.5, 1, 1, 250000, 0, 2125000, 0},
      {305, 250, 260, 1.5, 1, 1, 50000, 0, 425000, 0},
      {4, 250, 260, 1.5, 1, 1, 250000, 0, 0, 0},
      {0, 250, 260, 1.5, 1, 1, 250000, 0, 0, 0},
  };
  for (const ExpiryCase& c : cases) {
    EXPECT_EQ(calc.GetExpPL_MINI(c.a, c.b, c.c, c.f1, c.f2, c.code, c.multiplier, c.mini),
              c.expected_mini)
        << "code " << c.code;
    EXPECT_EQ(calc.GetExpPL(c.a, c.b, c.c, c.f1, c.f2, c.code, c.multiplier), c.expected)
        << "kind " << c.code;
  }
}

TEST(PositionPLTest, ProductsAreFormedLeftToRight) {
  CTQCalcMgr calc;
  // (a - b) * f1 * f2 * 250000 is 486412499.99999994 here; grouping the
  // integers first would give 486412500.
  double a = 315.49, b = 37.54;
  int f1 = 1, f2 = 7;
  EXPECT_EQ(calc.GetExpPL(a, b, 0, f1, f2, 1, 0), 486412499.99999994);
  EXPECT_EQ(calc.GetExpPL_MINI(a, b, 0, f1, f2, 103, 0, 0), 486412499.99999994);
  EXPECT_NE((a - b) * (f1 * f2 * 250000.0), 486412499.99999994);
  EXPECT_EQ(calc.GetDiffPL(a, b, f1, f2, 2, 250000), 486412499.99999994);
  EXPECT_EQ(calc.GetDiffPL_MINI(a, b, f1, f2, 1, 0, 0), 486412499.99999994);
}

struct DiffCase {
  int code;
  int multiplier, mini;
  double expected_mini;  // GetDiffPL_MINI
  double expected;       // GetDiffPL
};

TEST(PositionPLTest, BetweenTwoPrices) {
  CTQCalcMgr calc;
  // (262.5 - 260) * 2 * -1 = -5 points.
  const DiffCase cases[] = {
      {1, 0, 0, -1250000, -1250000},
      {1, 0, 1, -250000, -1250000},
      {2, 10000, 0, -50000, -50000},
      {3, 10000, 1, -50000, -50000},
      {101, 0, 1, -1250000, 0},
      {103, 0, 0, -1250000, 0},
      {105, 0, 0, -250000, 0},
      {106, 0, 0, -50000, 0},
      {201, 30, 0, -150, 0},
      {205, 30, 0, -150, 0},
      {301, 30, 0, -150, 0},
      {305, 30, 0, -150, 0},
      {7, 30, 0, 0, 0},
      {-1, 30, 1, 0, 0},
  };
  for (const DiffCase& c : cases) {
    EXPECT_EQ(calc.GetDiffPL_MINI(262.5, 260, 2, -1, c.code, c.multiplier, c.mini), c.expected_mini)
        << "code " << c.code;
    EXPECT_EQ(calc.GetDiffPL(262.5, 260, 2, -1, c.code, c.multiplier), c.expected)
        << "kind " << c.code;
  }
}

TEST(PositionPLTest, Valuation) {
  CTQCalcMgr calc;
  struct Case {
    int kind, direction;
    double expected;
  };
  // 3 contracts bought (or sold) at 2.5, now 2.75: 0.25 * 3 * 250000.
  const Case cases[] = {{1, 1, 187500}, {2, 1, 187500}, {3, -1, -187500}, {2, 0, 187500},
                        {3, 2, 187500}, {4, 1, 0},      {4, -1, 0},       {0, -1, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(calc.GetPerPL(2.75, 2.5, 3, c.direction, 99, c.kind), c.expected)
        << "kind " << c.kind << " direction " << c.direction;
  }
}

TEST(PositionPLTest, ValuationByCodeWithPurchaseAmount) {
  CTQCalcMgr calc;
  struct Case {
    int code, direction;
    double c;
    double expected;
  };
  const Case cases[] = {
      // Unknown codes (1, 2, 3 among them) value nothing against the amount c.
      {2, 1, 1000, -1000},
      {2, -1, 1000, 1000},
      {1, 1, 1000, -1000},
      {999, 1, -1, 1},
      // A negative c: the cost is q * b * m.
      {101, 1, -1, 187500},
      {101, -1, -1, -187500},
      {103, 1, -1, 187500},
      {201, 1, -1, 187500},
      {301, 1, -1, 187500},
      {105, 1, -1, 37500},
      {205, 1, -1, 37500},
      {305, -1, -1, -37500},
      {106, 1, -1, 7500},
      // c of zero or more is the cost itself.
      {101, 1, 1000000, 3 * 2.75 * 250000 - 1000000},
      {305, -1, 0, -(3 * 2.75 * 50000)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(calc.GetPerPL_MINI(2.75, 2.5, c.c, 3, c.direction, 0, c.code), c.expected)
        << "code " << c.code << " direction " << c.direction << " c " << c.c;
  }
}

TEST(OrderDirectionTest, KoreanBuyAndSellWords) {
  CTQCalcMgr calc;
  struct Case {
    const char* text;
    int expected;
  };
  const Case cases[] = {
      {"\xB8\xC5\xBC\xF6", 1},   // buy
      {"\xB8\xC5\xB5\xB5", -1},  // sell
      {"", 0},
      {"\xB8\xC5", 0},           // the common first syllable alone
      {"\xB8\xC5\xBC\xF6 ", 0},  // no trimming
      {"\xB8\xC5\xBC\xF6\xB8\xC5", 0},
      {"buy", 0},
      // UTF-8 text is not the code-page-949 word.
      {"\xEB\xA7\xA4\xEC\x88\x98", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(calc.GetMaeMaeFlg(CString(c.text)), c.expected) << c.text;
}

}  // namespace
