/*
 * Checks that ValueOptions gives the same doubles as the single-option price and partials calls,
 * for calls and puts, two day counts and batch sizes around the 64-option block. It also checks
 * that the batch writes no more results than both spans hold.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "devedu/trading.h"

namespace {

using devedu::trading::OptionInputs;
using devedu::trading::OptionType;
using devedu::trading::OptionValues;

std::vector<OptionInputs> Inputs(size_t count) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  // The six fixed options cover zero days, zero sigma, zero days with a dividend, a NaN sigma, a
  // dividend above the spot (S' = -10) and a zero strike, so edge results must match too.
  std::vector<OptionInputs> inputs = {{250, 250, 0.03, 0.3, 0, 0},  {250, 255, 0.03, 0, 30, 0},
                                      {262, 260, 0.03, 0.2, 0, 2},  {250, 255, 0.03, kNaN, 30, 0},
                                      {10, 255, 0.03, 0.2, 30, 20}, {250, 0, 0.03, 0.2, 30, 0}};
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> u(0, 1);
  while (inputs.size() < count) {
    inputs.push_back({150 + 200 * u(random), 150 + 200 * u(random), 0.08 * u(random) - 0.01,
                      0.01 + 0.9 * u(random), std::floor(400 * u(random)), 3 * u(random)});
  }
  // For counts below six this cuts the fixed options back, so count 1 keeps only the first.
  inputs.resize(count);
  return inputs;
}

// NaN never equals itself, so two NaNs count as the same here.
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Each batch value against bs_*_div and bs_*_partials for the same option.
void ExpectSameAsSingleCalls(OptionType type, double days_per_year,
                             const std::vector<OptionInputs>& inputs,
                             const std::vector<OptionValues>& values) {
  CTQCalcMgr calc;
  // The single calls must use the same days per year as the batch.
  calc.SetTimeValue(days_per_year);
  bool put = type == OptionType::kPut;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const OptionInputs& o = inputs[i];
    double price = put ? calc.bs_put_div(o.S, o.K, o.r, o.sigma, o.days, o.D)
                       : calc.bs_call_div(o.S, o.K, o.r, o.sigma, o.days, o.D);
    double g[5];
    if (put) {
      calc.bs_put_partials(o.S, o.K, o.r, o.sigma, o.days, o.D, &g[0], &g[1], &g[2], &g[3], &g[4]);
    } else {
      calc.bs_call_partials(o.S, o.K, o.r, o.sigma, o.days, o.D, &g[0], &g[1], &g[2], &g[3], &g[4]);
    }
    const OptionValues& v = values[i];
    ASSERT_TRUE(Same(price, v.price) && Same(g[0], v.delta) && Same(g[1], v.gamma) &&
                Same(g[2], v.theta) && Same(g[3], v.vega) && Same(g[4], v.rho))
        << "option " << i << (put ? " put" : " call");
  }
}

TEST(ValueOptionsTest, SameBitsAsTheSingleOptionOperations) {
  // Sizes around the block length of the batch.
  for (size_t count : {0u, 1u, 5u, 63u, 64u, 65u, 130u, 1000u}) {
    std::vector<OptionInputs> inputs = Inputs(count);
    for (OptionType type : {OptionType::kCall, OptionType::kPut}) {
      for (double days_per_year : {365.0, 250.0}) {
        std::vector<OptionValues> values(count);
        devedu::trading::ValueOptions(type, days_per_year, inputs, values);
        ExpectSameAsSingleCalls(type, days_per_year, inputs, values);
      }
    }
  }
}

TEST(ValueOptionsTest, ValuesNoMoreThanBothSpansHold) {
  std::vector<OptionInputs> inputs = Inputs(10);
  // -1 marks entries the batch must leave alone: 10 inputs fill values 0 to 9 only.
  std::vector<OptionValues> values(12, OptionValues{-1, -1, -1, -1, -1, -1});
  devedu::trading::ValueOptions(OptionType::kCall, 365, inputs, values);
  EXPECT_NE(values[9].price, -1);
  EXPECT_EQ(values[10].price, -1);
  EXPECT_EQ(values[11].rho, -1);
  // Three outputs cut the batch to the first three inputs.
  std::vector<OptionValues> fewer(3);
  devedu::trading::ValueOptions(OptionType::kCall, 365, inputs, fewer);
  ExpectSameAsSingleCalls(OptionType::kCall, 365,
                          std::vector<OptionInputs>(inputs.begin(), inputs.begin() + 3), fewer);
}

}  // namespace
