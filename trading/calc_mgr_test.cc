/*
 * Pins CTQCalcMgr to exact doubles. Most checks compare against the literal formulas in
 * literal_formulas.h with SameBits, over fixed-seed argument and quote lists that include edge
 * values. Other checks cover hand-picked values, the ±6 tails, put-call parity and its known
 * offset when d1 or d2 is exactly 0, behaviour at expiry, the day count, and null outputs. The
 * SharedTermsTest cases check that terms kept between dividend calls are reused only for the same
 * option, year length, sign of zero and rounding mode, and only on the same thread.
 */
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "devedu/trading.h"
#include "trading/testing/literal_formulas.h"

namespace {

namespace literal = devedu::trading::literal;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Same double, NaN equal to NaN.
::testing::AssertionResult SameBits(double expected, double actual) {
  // 0.0 == -0.0 is true, so the next line also requires the signs to match; an expected +0 fails
  // against -0.
  if (expected == actual || (std::isnan(expected) && std::isnan(actual))) {
    if (expected != 0 || std::signbit(expected) == std::signbit(actual))
      return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << std::hexfloat << "expected " << expected << ", got " << actual;
}

TEST(NormalDistributionTest, KnownValues) {
  CTQCalcMgr calc;
  struct Case {
    double x;
    double expected;
  };
  // N(0) is the approximation's, not 0.5; exactly 6 and -6 still go through
  // the polynomial, beyond them the result is exact.
  const Case cases[] = {{0.0, 0.49999997596164714},
                        {-0.0, 0.49999997596164714},
                        {1.5, 0.93319276799773565},
                        {6.5, 1.0},
                        {-6.5, 0.0},
                        {1e300, 1.0},
                        {-kInf, 0.0}};
  // -0.0 < 0 is false, so N(-0) takes the same branch as N(0) and gives the same approximate
  // value.
  for (const Case& c : cases) EXPECT_TRUE(SameBits(c.expected, calc.N(c.x))) << "N(" << c.x << ")";
  EXPECT_NEAR(calc.N(0), 0.5, 1e-7);
  EXPECT_LT(calc.N(6.0), 1.0);
  EXPECT_GT(calc.N(-6.0), 0.0);
  EXPECT_TRUE(std::isnan(calc.N(kNaN)));
  // The density uses the full 1/sqrt(2π); the polynomial uses the rounded 0.3989423, and the next
  // check keeps the two apart.
  EXPECT_EQ(calc.n(0), 0.3989422804014327);
  EXPECT_NE(calc.n(0), 0.3989423);
  // n depends on x only through x · -0.5 · x, so it is exactly symmetric.
  EXPECT_EQ(calc.n(-1.25), calc.n(1.25));
}

TEST(NormalDistributionTest, TailsAddUpToOneExceptAtZero) {
  CTQCalcMgr calc;
  // Steps of 1/128 are exact. For x > 0, N(x) is the upper value in [0.5, 1], so 1 − upper is
  // exact and the sum rounds to exactly 1. Beyond 6 the sum is 1 + 0.
  for (double x = 0.0078125; x <= 7; x += 0.0078125) {
    EXPECT_EQ(calc.N(x) + calc.N(-x), 1.0) << x;
  }
  // At zero both halves are the approximation's N(0), so the sum is 2 · N(0) rather than 1.
  EXPECT_EQ(calc.N(0) + calc.N(-0.0), 2 * 0.49999997596164714);
}

// Arguments spread over the whole range the functions see, with the edges:
// tiny values whose square underflows, the +-6 thresholds, huge values.
std::vector<double> Arguments() {
  // 1e-300 squared underflows to zero, 5.9999999999999991 and 6.0000000000000009 are the
  // neighbours of 6, and 1e155 · -0.5 · 1e155 overflows to -inf, so the exponential is 0.
  std::vector<double> xs = {0.0,
                            -0.0,
                            1e-300,
                            -1e-300,
                            1e-160,
                            6.0,
                            -6.0,
                            5.9999999999999991,
                            6.0000000000000009,
                            -6.0000000000000009,
                            38.5,
                            -38.5,
                            1e155,
                            -1e155,
                            kInf,
                            -kInf};
  // A fixed seed keeps the 20000 extra points, uniform in [-8, 8), the same on every run.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> wide(-8, 8);
  for (int i = 0; i < 20000; ++i) xs.push_back(wide(random));
  return xs;
}

TEST(NormalDistributionTest, MatchesTheFormulasToTheBit) {
  CTQCalcMgr calc;
  for (double x : Arguments()) {
    ASSERT_TRUE(SameBits(literal::N(x), calc.N(x))) << "N(" << x << ")";
    ASSERT_TRUE(SameBits(literal::n(x), calc.n(x))) << "n(" << x << ")";
  }
}

struct Quote {
  double S, K, r, sigma, days, D;
};

// Ordinary quotes plus the awkward ones: S' = K, S' below K, zero and
// negative time, zero and NaN volatility, a dividend above the price.
std::vector<Quote> Quotes() {
  // The edge cases include zero and negative time, zero, negative and NaN sigma, D above S, zero
  // strike, and ten years at sigma 3.5.
  std::vector<Quote> quotes = {{262.5, 260, 0.035, 0.22, 30, 1.2}, {250, 250, 0, 0.3, 91, 0},
                               {250, 250, 0.03, 0.3, 0, 0},        {240, 260, 0.03, 0.3, 0, 0},
                               {280, 260, 0.03, 0.3, 0, 0},        {250, 255, 0.03, 0, 30, 0},
                               {250, 255, 0.03, -0.2, 30, 0},      {250, 255, 0.03, 0.2, -5, 0},
                               {250, 255, 0.03, kNaN, 30, 0},      {10, 255, 0.03, 0.2, 30, 20},
                               {250, 0, 0.03, 0.2, 30, 0},         {250, 255, 0.03, 3.5, 3650, 0},
                               {400, 100, 0.05, 0.05, 1, 0},       {100, 400, 0.05, 0.05, 1, 0}};
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> u(0, 1);
  for (int i = 0; i < 5000; ++i) {
    // S and K in [150, 350), r in [-0.01, 0.07), sigma in [0.01, 0.91), a whole number of days
    // from 1 to 400, and D in [0, 3).
    quotes.push_back({150 + 200 * u(random), 150 + 200 * u(random), 0.08 * u(random) - 0.01,
                      0.01 + 0.9 * u(random), std::floor(1 + 400 * u(random)), 3 * u(random)});
  }
  return quotes;
}

TEST(OptionPriceTest, MatchesTheFormulasToTheBit) {
  CTQCalcMgr calc;
  for (double days_per_year : {365.0, 250.0}) {
    calc.SetTimeValue(days_per_year);
    for (const Quote& q : Quotes()) {
      // Divides the same way the dividend forms are compared, so the years match bit for bit.
      double t = q.days / days_per_year;
      ASSERT_TRUE(SameBits(literal::bs_call(q.S, q.K, q.r, q.sigma, t),
                           calc.bs_call(q.S, q.K, q.r, q.sigma, t)));
      ASSERT_TRUE(SameBits(literal::bs_put(q.S, q.K, q.r, q.sigma, t),
                           calc.bs_put(q.S, q.K, q.r, q.sigma, t)));
      // The dividend forms must equal the plain formula at S − D, under both year lengths.
      ASSERT_TRUE(SameBits(literal::bs_call(q.S - q.D, q.K, q.r, q.sigma, t),
                           calc.bs_call_div(q.S, q.K, q.r, q.sigma, q.days, q.D)));
      ASSERT_TRUE(SameBits(literal::bs_put(q.S - q.D, q.K, q.r, q.sigma, t),
                           calc.bs_put_div(q.S, q.K, q.r, q.sigma, q.days, q.D)));
    }
  }
}

TEST(OptionPriceTest, WorkedExample) {
  CTQCalcMgr calc;
  EXPECT_EQ(calc.bs_call(100, 95, 0.035, 0.25, 0.5), 10.640706505393489);
  EXPECT_EQ(calc.bs_put(100, 95, 0.035, 0.25, 0.5), 3.9926688935754449);
  EXPECT_EQ(calc.bs_call_div(262.5, 260, 0.035, 0.22, 30, 1.2), 7.6222607986929631);
  EXPECT_EQ(calc.bs_put_div(262.5, 260, 0.035, 0.22, 30, 1.2), 5.5753903739517909);
}

TEST(OptionPriceTest, PutCallParity) {
  CTQCalcMgr calc;
  for (const Quote& q : Quotes()) {
    // Skips degenerate quotes, and skips the 3650-day quote, whose price is too large for the
    // tolerance.
    if (!(q.sigma > 0 && q.days > 0 && q.S - q.D > 0 && q.K > 0) || q.days > 1000) continue;
    double t = q.days / 365;
    double gap = calc.bs_call(q.S, q.K, q.r, q.sigma, t) - calc.bs_put(q.S, q.K, q.r, q.sigma, t) -
                 (q.S - q.K * std::exp(-q.r * t));
    // The tolerance scales with S; parity is not exact because of the exponential and rounding.
    ASSERT_NEAR(gap, 0, 1e-12 * q.S) << q.S << " " << q.K << " " << q.sigma << " " << q.days;
  }
}

TEST(OptionPriceTest, ParityIsOffByTheApproximationWhenD1OrD2IsExactlyZero) {
  CTQCalcMgr calc;
  // For d = 0, N(0) + N(-0) − 1 is 2·N(0) − 1, which is about -4.8e-8 instead of 0.
  const double half_gap = 2 * calc.N(0) - 1;  // N(0) + N(-0) - 1
  // t = 1, sigma = 0.5, S = K: r = -0.125 makes d1 exactly 0, r = 0.125 makes d2 exactly 0.
  double parity_d1 = calc.bs_call(100, 100, -0.125, 0.5, 1) -
                     calc.bs_put(100, 100, -0.125, 0.5, 1) - (100 - 100 * std::exp(0.125));
  // With S = K, t = 1 and sigma = 0.5, d1 = r/0.5 + 0.25, which is 0 at r = -0.125. The call minus
  // the put is then off from parity by S times the gap.
  EXPECT_NEAR(parity_d1, 100 * half_gap, 1e-12);
  double parity_d2 = calc.bs_call(100, 100, 0.125, 0.5, 1) - calc.bs_put(100, 100, 0.125, 0.5, 1) -
                     (100 - 100 * std::exp(-0.125));
  // At r = 0.125, d1 = 0.5 and d2 = 0, so the gap is carried by the discounted strike term.
  EXPECT_NEAR(parity_d2, -100 * std::exp(-0.125) * half_gap, 1e-12);
  EXPECT_NEAR(half_gap, -4.8076706e-8, 1e-15);
}

TEST(OptionPriceTest, AtExpiry) {
  CTQCalcMgr calc;
  // At t = 0, d1 and d2 are +inf when S > K, N gives 1 and the discount is 1, so the price is 270
  // − 260.
  EXPECT_EQ(calc.bs_call(270, 260, 0.03, 0.2, 0), 10.0);
  EXPECT_EQ(calc.bs_call(250, 260, 0.03, 0.2, 0), 0.0);
  // With S = K, ln(1) + r · 0 is 0, and 0/0 makes d1 NaN.
  EXPECT_TRUE(std::isnan(calc.bs_call(260, 260, 0.03, 0.2, 0)));
  EXPECT_EQ(calc.bs_put(250, 260, 0.03, 0.2, 0), 10.0);
}

TEST(OptionPriceTest, DaysCountInTheSetYear) {
  CTQCalcMgr calc;
  EXPECT_EQ(calc.GetTimeValue(), 365.0);
  EXPECT_EQ(calc.m_dTimeValue, 365.0);
  calc.SetTimeValue(250.0);
  // 250 days at 250 days per year is exactly t = 1; below, 125 days is t = 0.5 and 262.5 − 2.5 is
  // S' = 260.
  EXPECT_EQ(calc.bs_call_div(262.5, 260, 0.035, 0.22, 250, 0),
            calc.bs_call(262.5, 260, 0.035, 0.22, 1));
  EXPECT_EQ(calc.bs_put_div(262.5, 260, 0.035, 0.22, 125, 2.5),
            calc.bs_put(260, 260, 0.035, 0.22, 0.5));

  CTQCalcMgr copy(calc);
  EXPECT_EQ(copy.GetTimeValue(), 250.0);
  CTQCalcMgr assigned;
  assigned = calc;
  EXPECT_EQ(assigned.m_dTimeValue, 250.0);
  // The copy keeps 250 after the original changes, so the year length is per object.
  calc.SetTimeValue(360.0);
  EXPECT_EQ(copy.GetTimeValue(), 250.0);
}

TEST(FuturesPriceTest, SimpleInterestLessDividend) {
  CTQCalcMgr calc;
  EXPECT_EQ(calc.bs_futures_div(262.5, 0.035, 30, 1.2), 262.05513698630142);
  // Zero days leaves only S − D.
  EXPECT_EQ(calc.bs_futures_div(262.5, 0.035, 0, 1.2), 262.5 - 1.2);
  calc.SetTimeValue(250);
  EXPECT_EQ(calc.bs_futures_div(200, 0.05, 125, 0), (125 / 250.0 * 0.05 + 1) * 200);
}

using Partials = int (CTQCalcMgr::*)(double, double, double, double, double, double, double*,
                                     double*, double*, double*, double*);
using Single = int (CTQCalcMgr::*)(double, double, double, double, double, double, double*);

// One row per single-value method: its member pointer, its side, and the Greeks field it must
// match.
struct SingleCase {
  const char* name;
  Single op;
  bool put;
  double literal::Greeks::*field;
};

const SingleCase kSingles[] = {
    {"bs_call_Delta", &CTQCalcMgr::bs_call_Delta, false, &literal::Greeks::delta},
    {"bs_call_Gamma", &CTQCalcMgr::bs_call_Gamma, false, &literal::Greeks::gamma},
    {"bs_call_Theta", &CTQCalcMgr::bs_call_Theta, false, &literal::Greeks::theta},
    {"bs_call_Vega", &CTQCalcMgr::bs_call_Vega, false, &literal::Greeks::vega},
    {"bs_call_Rho", &CTQCalcMgr::bs_call_Rho, false, &literal::Greeks::rho},
    {"bs_put_Delta", &CTQCalcMgr::bs_put_Delta, true, &literal::Greeks::delta},
    {"bs_put_Gamma", &CTQCalcMgr::bs_put_Gamma, true, &literal::Greeks::gamma},
    {"bs_put_Theta", &CTQCalcMgr::bs_put_Theta, true, &literal::Greeks::theta},
    {"bs_put_Vega", &CTQCalcMgr::bs_put_Vega, true, &literal::Greeks::vega},
    {"bs_put_Rho", &CTQCalcMgr::bs_put_Rho, true, &literal::Greeks::rho},
};

// Literal greeks at S − D and days / m, with m also passed as the theta day count.
literal::Greeks LiteralGreeks(bool put, const Quote& q, double m) {
  double t = q.days / m;
  return put ? literal::PutGreeks(q.S - q.D, q.K, q.r, q.sigma, t, m)
             : literal::CallGreeks(q.S - q.D, q.K, q.r, q.sigma, t, m);
}

TEST(SensitivityTest, PartialsMatchTheTableToTheBitOrAreZero) {
  CTQCalcMgr calc;
  for (double m : {365.0, 250.0}) {
    calc.SetTimeValue(m);
    for (bool put : {false, true}) {
      Partials op = put ? &CTQCalcMgr::bs_put_partials : &CTQCalcMgr::bs_call_partials;
      for (const Quote& q : Quotes()) {
        // Outputs are preset to NaN, so an output left unwritten fails wherever a number is
        // expected.
        double out[5] = {kNaN, kNaN, kNaN, kNaN, kNaN};
        ASSERT_EQ((calc.*op)(q.S, q.K, q.r, q.sigma, q.days, q.D, &out[0], &out[1], &out[2],
                             &out[3], &out[4]),
                  1);
        // Mirrors the guard in SensitivitiesOf: -0.0 == 0 is true, while negative days and NaN
        // sigma are computed.
        bool flat = q.sigma == 0 || q.days / m == 0;
        literal::Greeks g = flat ? literal::Greeks{0, 0, 0, 0, 0} : LiteralGreeks(put, q, m);
        const double expected[] = {g.delta, g.gamma, g.theta, g.vega, g.rho};
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(SameBits(expected[i], out[i])) << "output " << i;
      }
    }
  }
}

TEST(SensitivityTest, WorkedExample) {
  CTQCalcMgr calc;
  double call[5], put[5];
  calc.bs_call_partials(262.5, 260, 0.035, 0.22, 30, 1.2, &call[0], &call[1], &call[2], &call[3],
                        &call[4]);
  calc.bs_put_partials(262.5, 260, 0.035, 0.22, 30, 1.2, &put[0], &put[1], &put[2], &put[3],
                       &put[4]);
  // Gamma and vega are the same for both sides, and call delta − put delta is exactly 100.
  const double expected_call[] = {56.207131686117151, 2.3913006109189792, -0.12160434163893334,
                                  0.29523243286035677, 0.11444956791545023};
  const double expected_put[] = {-43.792868313882849, 2.3913006109189792, -0.096744452501579772,
                                 0.29523243286035677, -0.098635196119009033};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(call[i], expected_call[i]) << i;
    EXPECT_EQ(put[i], expected_put[i]) << i;
  }
}

TEST(SensitivityTest, PartialsAreZeroWithoutVolatilityOrTime) {
  CTQCalcMgr calc;
  for (Partials op : {&CTQCalcMgr::bs_call_partials, &CTQCalcMgr::bs_put_partials}) {
    for (Quote q : {Quote{250, 255, 0.03, 0, 30, 0}, Quote{250, 255, 0.03, 0.2, 0, 0},
                    Quote{250, 250, 0.03, -0.0, 30, 0}}) {
      // A preset of 9 shows any output that the guard leaves unwritten.
      double out[5] = {9, 9, 9, 9, 9};
      EXPECT_EQ((calc.*op)(q.S, q.K, q.r, q.sigma, q.days, q.D, &out[0], &out[1], &out[2], &out[3],
                           &out[4]),
                1);
      // SameBits with 0.0 requires +0, even for the sigma = -0.0 quote.
      for (double value : out) EXPECT_TRUE(SameBits(0.0, value));
    }
  }
  // A NaN volatility passes the guard and is computed.
  double delta = 0, gamma = 0, theta = 0, vega = 0, rho = 0;
  // NaN == 0 is false, so the guard lets NaN through.
  calc.bs_call_partials(250, 255, 0.03, kNaN, 30, 0, &delta, &gamma, &theta, &vega, &rho);
  EXPECT_TRUE(std::isnan(delta));
}

TEST(SensitivityTest, SingleValuesMatchTheTableWithoutGuard) {
  CTQCalcMgr calc;
  for (double m : {365.0, 250.0}) {
    calc.SetTimeValue(m);
    for (const SingleCase& single : kSingles) {
      for (const Quote& q : Quotes()) {
        // The single forms have no guard, so they must match the literal values even at zero sigma
        // or time.
        double value = 12345;
        ASSERT_EQ((calc.*single.op)(q.S, q.K, q.r, q.sigma, q.days, q.D, &value), 1);
        ASSERT_TRUE(SameBits(LiteralGreeks(single.put, q, m).*single.field, value)) << single.name;
      }
    }
  }
}

TEST(SensitivityTest, SingleDeltaAtExpiryIsUnguarded) {
  CTQCalcMgr calc;
  double value = 0;
  calc.bs_call_Delta(270, 260, 0.03, 0.2, 0, 0, &value);
  // At t = 0, d1 is +inf, so N(d1) is 1 and the delta is 100.
  EXPECT_EQ(value, 100.0);
  calc.bs_call_Delta(250, 260, 0.03, 0.2, 0, 0, &value);
  EXPECT_EQ(value, 0.0);
  // 262 − 2 equals K, so d1 is 0/0.
  calc.bs_call_Delta(262, 260, 0.03, 0.2, 0, 2, &value);
  EXPECT_TRUE(std::isnan(value));
  calc.bs_put_Delta(250, 260, 0.03, 0.2, 0, 0, &value);
  EXPECT_EQ(value, -100.0);
}

TEST(SensitivityTest, AtTheMoneyDeltaAndSigns) {
  CTQCalcMgr calc;
  double call_delta = 0, put_delta = 0;
  // With r = 0 and S = K, d1 = sigma/2 · sqrt(t) > 0, so N(d1) is a little above 0.5.
  calc.bs_call_Delta(250, 250, 0, 0.25, 60, 0, &call_delta);
  calc.bs_put_Delta(250, 250, 0, 0.25, 60, 0, &put_delta);
  EXPECT_GT(call_delta, 50.0);
  EXPECT_LT(call_delta, 53.0);
  // N(-d1) = 1 − N(d1), so the put delta is the call delta minus 100.
  EXPECT_NEAR(put_delta, call_delta - 100, 1e-12);

  for (const Quote& q : Quotes()) {
    if (!(q.sigma > 0 && q.days > 0 && q.S - q.D > 0 && q.K > 0)) continue;
    // Presets on the wrong side of zero fail the check if rho is not written.
    double call_rho = -1, put_rho = 1;
    calc.bs_call_Rho(q.S, q.K, q.r, q.sigma, q.days, q.D, &call_rho);
    calc.bs_put_Rho(q.S, q.K, q.r, q.sigma, q.days, q.D, &put_rho);
    ASSERT_GE(call_rho, 0.0);
    ASSERT_LE(put_rho, 0.0);
  }
}

TEST(SensitivityTest, NullOutputsAreSkipped) {
  CTQCalcMgr calc;
  double delta = 0;
  EXPECT_EQ(calc.bs_call_partials(262.5, 260, 0.035, 0.22, 30, 1.2, &delta, nullptr, nullptr,
                                  nullptr, nullptr),
            1);
  EXPECT_EQ(delta, 56.207131686117151);
  // A null output is skipped and the call still returns 1.
  EXPECT_EQ(calc.bs_put_Rho(262.5, 260, 0.035, 0.22, 30, 1.2, nullptr), 1);
}

// The dividend forms reuse the terms of the last option asked for on the
// thread; a different option, a different year length or a zero of the
// other sign must not pick them up.
TEST(SharedTermsTest, ReusedOnlyForTheSameArguments) {
  CTQCalcMgr year365;
  CTQCalcMgr year250;
  year250.SetTimeValue(250);
  auto fresh_delta = [](double sigma, double m) {
    return literal::CallGreeks(262.5 - 1.2, 260, 0.035, sigma, 30 / m, m).delta;
  };
  // A second round runs the same calls again, so each one can meet terms kept from the round
  // before.
  for (int round = 0; round < 2; ++round) {
    double delta = 0;
    year365.bs_call_Delta(262.5, 260, 0.035, 0.22, 30, 1.2, &delta);
    EXPECT_TRUE(SameBits(fresh_delta(0.22, 365), delta));
    year250.bs_call_Delta(262.5, 260, 0.035, 0.22, 30, 1.2, &delta);
    EXPECT_TRUE(SameBits(fresh_delta(0.22, 250), delta));
    // sigma 0.0 and -0.0 put d1 at opposite infinities.
    year365.bs_call_Delta(262.5, 260, 0.035, 0.0, 30, 1.2, &delta);
    // The drift is positive, so sigma 0.0 gives d1 = +inf and a delta of 100, and -0.0 gives -inf
    // and 0.
    EXPECT_EQ(delta, 100.0);
    year365.bs_call_Delta(262.5, 260, 0.035, -0.0, 30, 1.2, &delta);
    EXPECT_EQ(delta, 0.0);
    // A strike of 261 differs from the kept option only in K, so the result must be computed
    // afresh.
    EXPECT_EQ(year365.bs_put_div(262.5, 261, 0.035, 0.22, 30, 1.2),
              literal::bs_put(262.5 - 1.2, 261, 0.035, 0.22, 30 / 365.0));
  }
}

// The kept terms were computed under the rounding mode of their call; after
// the mode changes, the same option must be valued afresh.
TEST(SharedTermsTest, NotReusedAcrossRoundingModes) {
  CTQCalcMgr calc;
  auto values = [&calc] {
    std::vector<double> out(6);
    out[0] = calc.bs_put_div(262.5, 260, 0.035, 0.22, 30, 1.2);
    calc.bs_put_partials(262.5, 260, 0.035, 0.22, 30, 1.2, &out[1], &out[2], &out[3], &out[4],
                         &out[5]);
    return out;
  };
  const std::vector<double> nearest = values();
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    // Valuing under round-to-nearest first means the kept terms come from the old mode when the
    // mode changes.
    std::fesetround(FE_TONEAREST);
    values();
    std::fesetround(mode);
    const std::vector<double> after_change = values();
    // Valuing another option displaces the kept terms, so the next values() computes from scratch.
    calc.bs_call_div(100, 100, 0.01, 0.3, 10, 0);  // another option in between
    const std::vector<double> fresh = values();
    std::fesetround(FE_TONEAREST);
    EXPECT_EQ(after_change, fresh) << "mode " << mode;
    // Proves that each mode changes at least one result, so the equality above really checks
    // reuse.
    EXPECT_NE(fresh, nearest) << "mode " << mode << " rounds nothing differently";
  }
}

TEST(SharedTermsTest, ThreadsKeepTheirOwn) {
  const std::vector<Quote> quotes = Quotes();
  std::vector<std::thread> threads;
  // Each thread counts in its own slot, so the threads share no written state.
  std::vector<int> mismatches(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&quotes, &mismatches, t] {
      CTQCalcMgr calc;
      for (int pass = 0; pass < 3; ++pass) {
        // Quotes are interleaved with stride 4, and there are three passes, so each thread repeats
        // its own options.
        for (size_t i = static_cast<size_t>(t); i < quotes.size(); i += 4) {
          const Quote& q = quotes[i];
          double price = calc.bs_call_div(q.S, q.K, q.r, q.sigma, q.days, q.D);
          double vega = 0;
          calc.bs_call_Vega(q.S, q.K, q.r, q.sigma, q.days, q.D, &vega);
          double t_years = q.days / 365;
          if (!SameBits(literal::bs_call(q.S - q.D, q.K, q.r, q.sigma, t_years), price) ||
              !SameBits(literal::CallGreeks(q.S - q.D, q.K, q.r, q.sigma, t_years, 365).vega,
                        vega)) {
            ++mismatches[static_cast<size_t>(t)];
          }
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

}  // namespace
