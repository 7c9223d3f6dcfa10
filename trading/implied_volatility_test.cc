/*
 * Checks the Newton implied-volatility search in three ways: recovering the volatility of prices
 * made at a known sigma, returning 0.0 when it gives up, and matching the literal search in the
 * testing formulas bit for bit. The result is in percent, so a price made at 0.3 comes back near
 * 30.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "devedu/trading.h"
#include "trading/testing/literal_formulas.h"

namespace {

namespace literal = devedu::trading::literal;

TEST(ImpliedVolatilityTest, RecoversTheVolatilityOfAPrice) {
  CTQCalcMgr calc;
  struct Case {
    double S, K, r, days, D;
  };
  // The first case has a dividend, so the search must price off S - D = 261.3 rather than 262.5;
  // the others put the strike below, above and at the spot.
  const Case cases[] = {{262.5, 260, 0.035, 30, 1.2},
                        {250, 230, 0.03, 90, 0},
                        {250, 280, 0.03, 180, 0},
                        {100, 100, 0.01, 365, 0.5}};
  for (const Case& c : cases) {
    double call_price = calc.bs_call_div(c.S, c.K, c.r, 0.3, c.days, c.D);
    double put_price = calc.bs_put_div(c.S, c.K, c.r, 0.3, c.days, c.D);
    double call_vol = calc.bs_call_imp_vol_newt(c.S, c.K, c.r, c.days, c.D, call_price);
    double put_vol = calc.bs_put_imp_vol_newt(c.S, c.K, c.r, c.days, c.D, put_price);
    // The tolerance is 0.05 percentage points because the search stops on the price error, not on
    // sigma, so the volatility is only close.
    EXPECT_NEAR(call_vol, 30.0, 0.05) << c.K;
    EXPECT_NEAR(put_vol, 30.0, 0.05) << c.K;
    // The search stops once the price is within 0.0001 point.
    EXPECT_LT(std::fabs(calc.bs_call_div(c.S, c.K, c.r, call_vol / 100, c.days, c.D) - call_price),
              0.0001);
    EXPECT_LT(std::fabs(calc.bs_put_div(c.S, c.K, c.r, put_vol / 100, c.days, c.D) - put_price),
              0.0001);
  }
}

TEST(ImpliedVolatilityTest, PriceBelowTheLowerBoundGivesZero) {
  CTQCalcMgr calc;
  // Below the discounted intrinsic value: 280 - 250 * exp(-0.03 * 30 / 365) is about 30.62.
  EXPECT_EQ(calc.bs_call_imp_vol_newt(280, 250, 0.03, 30, 0, 30.5), 0.0);
  // 250 * exp(-0.03 * 30 / 365) - 220 is about 29.38.
  EXPECT_EQ(calc.bs_put_imp_vol_newt(220, 250, 0.03, 30, 0, 29.0), 0.0);
  // A negative price lies below the lowest-volatility price, which is near zero for this far
  // out-of-the-money call, so the search is never entered.
  EXPECT_EQ(calc.bs_call_imp_vol_newt(250, 300, 0.03, 30, 0, -1.0), 0.0);
}

TEST(ImpliedVolatilityTest, ZeroStartValueNeverConverges) {
  CTQCalcMgr calc;
  // ln(S'/K) + r * t = 0: the start value is 0 and the first step divides by zero.
  double price = calc.bs_call_div(250, 250, 0, 0.2, 30, 0);
  EXPECT_EQ(calc.bs_call_imp_vol_newt(250, 250, 0, 30, 0, price), 0.0);
  // S' = 251 - 1 = 250 = K with r = 0 gives the put the same zero drift.
  EXPECT_EQ(calc.bs_put_imp_vol_newt(251, 250, 0, 30, 1, calc.bs_put_div(251, 250, 0, 0.2, 30, 1)),
            0.0);
}

TEST(ImpliedVolatilityTest, UsesTheSetDaysPerYear) {
  CTQCalcMgr calc;
  // Later calls on this object count 250 days to the year, so 20 days is t = 0.08.
  calc.SetTimeValue(250);
  double price = calc.bs_call_div(262.5, 260, 0.035, 0.22, 20, 0);
  EXPECT_NEAR(calc.bs_call_imp_vol_newt(262.5, 260, 0.035, 20, 0, price), 22.0, 0.05);
  // Exact equality with the literal search run at 250 shows the search divided by the set value
  // and not by 365.
  EXPECT_EQ(calc.bs_call_imp_vol_newt(262.5, 260, 0.035, 20, 0, price),
            literal::ImpliedVolatility(false, 262.5, 260, 0.035, 20, 0, price, 250));
}

// Market prices around the model's, including prices no volatility reaches
// (above the underlying, below intrinsic), short and long expiries, and
// quotes where S' = K.
TEST(ImpliedVolatilityTest, MatchesTheSearchAsWrittenToTheBit) {
  CTQCalcMgr calc;
  std::mt19937_64 random(5);
  std::uniform_real_distribution<double> u(0, 1);
  const double multipliers[] = {1.0, 0.97, 1.05, 3.0, 0.2};
  for (int i = 0; i < 3000; ++i) {
    double S = 200 + 100 * u(random), K = 200 + 100 * u(random), r = 0.06 * u(random);
    double days = std::floor(1 + 500 * u(random)), D = 2 * u(random),
           sigma = 0.05 + 0.8 * u(random);
    // Every 50th quote puts the strike at S - D, so ln(S'/K) is 0 and the drift is r * t alone.
    if (i % 50 == 0) K = S - D;
    for (bool put : {false, true}) {
      double model = put ? calc.bs_put_div(S, K, r, sigma, days, D)
                         : calc.bs_call_div(S, K, r, sigma, days, D);
      double price = model * multipliers[i % 5];
      double expected = literal::ImpliedVolatility(put, S, K, r, days, D, price, 365);
      double actual = put ? calc.bs_put_imp_vol_newt(S, K, r, days, D, price)
                          : calc.bs_call_imp_vol_newt(S, K, r, days, D, price);
      // ASSERT_EQ compares the doubles exactly, including the 0.0 returned for prices that no
      // volatility reaches.
      ASSERT_EQ(expected, actual) << (put ? "put " : "call ") << S << " " << K << " " << r << " "
                                  << days << " " << D << " " << price;
    }
  }
}

}  // namespace
