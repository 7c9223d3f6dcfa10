// Option values and implied volatility against QuantLib, in the same run.
//
// A million varied options (underlying, strike, rate, volatility, days,
// dividend) are valued four ways: our price with its five sensitivities as
// one batch (ValueOptions) and as bs_call_div + bs_call_partials per option,
// QuantLib's BlackCalculator for the price and the same five sensitivities,
// and the price alone by bs_call_div and by QuantLib's blackFormula. Both
// sides start from the same option terms, so QuantLib's loops include
// converting them to forward, standard deviation and discount; "Precomputed"
// runs leave that out, for reference. Implied volatility runs on prices made
// at known volatilities. Our calls go through libdevedu.so, as the client's
// modules make them. Before timing, every batch value is checked against the
// formulas evaluated as written; the ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <ql/pricingengines/blackcalculator.hpp>
#include <ql/pricingengines/blackformula.hpp>

#include "bench/comparison.h"
#include "devedu/trading.h"
#include "trading/testing/literal_formulas.h"

namespace {

using devedu::trading::OptionInputs;
using devedu::trading::OptionType;
using devedu::trading::OptionValues;

constexpr size_t kOptions = 1000000;
constexpr size_t kImpliedOptions = 100000;
constexpr double kDaysPerYear = 365.0;

// QuantLib's view of one option: Black's formula on the forward.
struct BlackInputs {
  double strike, forward, std_dev, discount, spot, years;
};

BlackInputs ToBlack(const OptionInputs& o) {
  double years = o.days / kDaysPerYear;
  double discount = std::exp(-o.r * years);
  double spot = o.S - o.D;
  return {o.K, spot / discount, o.sigma * std::sqrt(years), discount, spot, years};
}

std::vector<OptionInputs> MakeOptions(size_t count, unsigned seed) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> u(0, 1);
  std::vector<OptionInputs> options(count);
  for (OptionInputs& o : options) {
    o.S = 200 + 100 * u(random);
    o.K = o.S * (0.8 + 0.4 * u(random));
    o.r = 0.005 + 0.055 * u(random);
    o.sigma = 0.08 + 0.72 * u(random);
    o.days = std::floor(1 + 365 * u(random));
    o.D = 3 * u(random);
  }
  return options;
}

const std::vector<OptionInputs>& Options() {
  static const std::vector<OptionInputs> options = MakeOptions(kOptions, 42);
  return options;
}

const std::vector<BlackInputs>& BlackOptions() {
  static const std::vector<BlackInputs> black = [] {
    std::vector<BlackInputs> result;
    for (const OptionInputs& o : Options()) result.push_back(ToBlack(o));
    return result;
  }();
  return black;
}

// Options with a market price made by our call price at their volatility,
// kept where QuantLib's solver accepts the price too (deep in-the-money
// prices of the approximation may sit a hair below QuantLib's intrinsic
// value).
struct ImpliedCase {
  OptionInputs option;
  double price;
  BlackInputs black;
};

const std::vector<ImpliedCase>& ImpliedCases() {
  static const std::vector<ImpliedCase> cases = [] {
    std::vector<ImpliedCase> result;
    CTQCalcMgr calc;
    for (const OptionInputs& o : MakeOptions(kImpliedOptions * 2, 7)) {
      if (result.size() == kImpliedOptions) break;
      double price = calc.bs_call_div(o.S, o.K, o.r, o.sigma, o.days, o.D);
      BlackInputs black = ToBlack(o);
      try {
        QuantLib::blackFormulaImpliedStdDev(QuantLib::Option::Call, black.strike, black.forward,
                                            price, black.discount);
      } catch (const std::exception&) {
        continue;
      }
      result.push_back({o, price, black});
    }
    return result;
  }();
  return cases;
}

double RelativeDifference(double expected, double actual) {
  if (expected == actual || (std::isnan(expected) && std::isnan(actual))) return 0;
  return std::fabs(actual - expected) / std::max(std::fabs(expected), 1e-300);
}

// Largest relative difference between the batch and the formulas evaluated
// as written, over every option of the benchmark and both option types.
double CheckBatchAgainstFormulas() {
  namespace literal = devedu::trading::literal;
  double worst = 0;
  std::vector<OptionValues> values(Options().size());
  for (OptionType type : {OptionType::kCall, OptionType::kPut}) {
    bool put = type == OptionType::kPut;
    devedu::trading::ValueOptions(type, kDaysPerYear, Options(), values);
    for (size_t i = 0; i < values.size(); ++i) {
      const OptionInputs& o = Options()[i];
      double t = o.days / kDaysPerYear, spot = o.S - o.D;
      double price = put ? literal::bs_put(spot, o.K, o.r, o.sigma, t)
                         : literal::bs_call(spot, o.K, o.r, o.sigma, t);
      literal::Greeks g = put ? literal::PutGreeks(spot, o.K, o.r, o.sigma, t, kDaysPerYear)
                              : literal::CallGreeks(spot, o.K, o.r, o.sigma, t, kDaysPerYear);
      const OptionValues& v = values[i];
      for (auto [expected, actual] : {std::pair{price, v.price},
                                      {g.delta, v.delta},
                                      {g.gamma, v.gamma},
                                      {g.theta, v.theta},
                                      {g.vega, v.vega},
                                      {g.rho, v.rho}}) {
        worst = std::max(worst, RelativeDifference(expected, actual));
      }
    }
  }
  return worst;
}

double CheckImpliedAgainstSearch() {
  namespace literal = devedu::trading::literal;
  CTQCalcMgr calc;
  double worst = 0;
  for (const ImpliedCase& c : ImpliedCases()) {
    const OptionInputs& o = c.option;
    double expected =
        literal::ImpliedVolatility(false, o.S, o.K, o.r, o.days, o.D, c.price, kDaysPerYear);
    worst = std::max(worst, RelativeDifference(expected, calc.bs_call_imp_vol_newt(
                                                             o.S, o.K, o.r, o.days, o.D, c.price)));
  }
  return worst;
}

void BM_ValueOptionsBatch(benchmark::State& state) {
  std::vector<OptionValues> values(Options().size());
  for (auto _ : state) {
    devedu::trading::ValueOptions(OptionType::kCall, kDaysPerYear, Options(), values);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Options().size()));
}

void BM_CallDivPlusPartials(benchmark::State& state) {
  CTQCalcMgr calc;
  const std::vector<OptionInputs>& options = Options();
  std::vector<OptionValues> values(options.size());
  for (auto _ : state) {
    for (size_t i = 0; i < options.size(); ++i) {
      const OptionInputs& o = options[i];
      OptionValues& v = values[i];
      v.price = calc.bs_call_div(o.S, o.K, o.r, o.sigma, o.days, o.D);
      calc.bs_call_partials(o.S, o.K, o.r, o.sigma, o.days, o.D, &v.delta, &v.gamma, &v.theta,
                            &v.vega, &v.rho);
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Options().size()));
}

// The price alone, one call per option, against blackFormula below.
void BM_CallDiv(benchmark::State& state) {
  CTQCalcMgr calc;
  const std::vector<OptionInputs>& options = Options();
  std::vector<double> prices(options.size());
  for (auto _ : state) {
    for (size_t i = 0; i < options.size(); ++i) {
      const OptionInputs& o = options[i];
      prices[i] = calc.bs_call_div(o.S, o.K, o.r, o.sigma, o.days, o.D);
    }
    benchmark::DoNotOptimize(prices.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Options().size()));
}

// QuantLib prices from the forward, the standard deviation and the discount
// factor. Both sides start from the same option terms (S, K, r, sigma, days,
// D), so the peer's loop includes the conversion a caller of it must make;
// the "Precomputed" runs leave that out, for reference.
template <bool kConvertInLoop>
void BM_QuantLibBlackFormulaFrom(benchmark::State& state) {
  const std::vector<OptionInputs>& options = Options();
  const std::vector<BlackInputs>& black = BlackOptions();
  std::vector<double> prices(options.size());
  for (auto _ : state) {
    for (size_t i = 0; i < options.size(); ++i) {
      const BlackInputs b = kConvertInLoop ? ToBlack(options[i]) : black[i];
      prices[i] = QuantLib::blackFormula(QuantLib::Option::Call, b.strike, b.forward, b.std_dev,
                                         b.discount);
    }
    benchmark::DoNotOptimize(prices.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Options().size()));
}

template <bool kConvertInLoop>
void BM_QuantLibBlackCalculatorFrom(benchmark::State& state) {
  const std::vector<OptionInputs>& options = Options();
  const std::vector<BlackInputs>& black = BlackOptions();
  std::vector<OptionValues> values(options.size());
  for (auto _ : state) {
    for (size_t i = 0; i < options.size(); ++i) {
      const BlackInputs b = kConvertInLoop ? ToBlack(options[i]) : black[i];
      QuantLib::BlackCalculator calculator(QuantLib::Option::Call, b.strike, b.forward, b.std_dev,
                                           b.discount);
      values[i] = {calculator.value(),       calculator.delta(b.spot),
                   calculator.gamma(b.spot), calculator.theta(b.spot, b.years),
                   calculator.vega(b.years), calculator.rho(b.years)};
    }
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Options().size()));
}

void BM_QuantLibBlackFormula(benchmark::State& state) { BM_QuantLibBlackFormulaFrom<true>(state); }
void BM_QuantLibBlackCalculator(benchmark::State& state) {
  BM_QuantLibBlackCalculatorFrom<true>(state);
}
void BM_QuantLibBlackFormulaPrecomputed(benchmark::State& state) {
  BM_QuantLibBlackFormulaFrom<false>(state);
}
void BM_QuantLibBlackCalculatorPrecomputed(benchmark::State& state) {
  BM_QuantLibBlackCalculatorFrom<false>(state);
}

void BM_CallImpliedVolatility(benchmark::State& state) {
  CTQCalcMgr calc;
  const std::vector<ImpliedCase>& cases = ImpliedCases();
  std::vector<double> vols(cases.size());
  for (auto _ : state) {
    for (size_t i = 0; i < cases.size(); ++i) {
      const ImpliedCase& c = cases[i];
      vols[i] = calc.bs_call_imp_vol_newt(c.option.S, c.option.K, c.option.r, c.option.days,
                                          c.option.D, c.price);
    }
    benchmark::DoNotOptimize(vols.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ImpliedCases().size()));
}

void BM_QuantLibImpliedStdDev(benchmark::State& state) {
  const std::vector<ImpliedCase>& cases = ImpliedCases();
  std::vector<double> std_devs(cases.size());
  for (auto _ : state) {
    for (size_t i = 0; i < cases.size(); ++i) {
      const ImpliedCase& c = cases[i];
      std_devs[i] = QuantLib::blackFormulaImpliedStdDev(QuantLib::Option::Call, c.black.strike,
                                                        c.black.forward, c.price, c.black.discount);
    }
    benchmark::DoNotOptimize(std_devs.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ImpliedCases().size()));
}

// Each benchmark is repeated, the repetitions of all of them interleaved; the
// per-option loops wait on long chains of dependent operations and so feel
// a busy neighbour more than most, hence ten repetitions.
DEVEDU_REPEATED_BENCHMARK(BM_ValueOptionsBatch, 10)->Unit(benchmark::kMillisecond);
DEVEDU_REPEATED_BENCHMARK(BM_CallDivPlusPartials, 10)->Unit(benchmark::kMillisecond);
DEVEDU_REPEATED_BENCHMARK(BM_CallDiv, 10)->Unit(benchmark::kMillisecond);
DEVEDU_REPEATED_BENCHMARK(BM_QuantLibBlackFormula, 10)->Unit(benchmark::kMillisecond);
DEVEDU_REPEATED_BENCHMARK(BM_QuantLibBlackCalculator, 10)->Unit(benchmark::kMillisecond);
DEVEDU_REPEATED_BENCHMARK(BM_QuantLibBlackFormulaPrecomputed, 10)->Unit(benchmark::kMillisecond);
DEVEDU_REPEATED_BENCHMARK(BM_QuantLibBlackCalculatorPrecomputed, 10)->Unit(benchmark::kMillisecond);
DEVEDU_REPEATED_BENCHMARK(BM_CallImpliedVolatility, 10)->Unit(benchmark::kMillisecond);
DEVEDU_REPEATED_BENCHMARK(BM_QuantLibImpliedStdDev, 10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  devedu::bench::InitializeInterleaved(&argc, argv);
  std::printf(
      "exactness: price and five sensitivities of %zu calls and puts, largest relative difference "
      "from the formulas as written: %.3g\n",
      Options().size(), CheckBatchAgainstFormulas());
  std::printf(
      "exactness: implied volatility of %zu calls, largest relative difference from the search as "
      "written: %.3g\n",
      ImpliedCases().size(), CheckImpliedAgainstSearch());
  devedu::bench::ComparisonReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  devedu::bench::PrintAtLeast(
      "call price + 5 sensitivities, ValueOptions batch vs QuantLib blackFormula price alone",
      reporter.Speedup("BM_ValueOptionsBatch", "BM_QuantLibBlackFormula"), 1.5);
  devedu::bench::PrintAtLeast(
      "call price + 5 sensitivities, ValueOptions batch vs QuantLib BlackCalculator",
      reporter.Speedup("BM_ValueOptionsBatch", "BM_QuantLibBlackCalculator"), 5.0);
  devedu::bench::PrintAtLeast(
      "call price + 5 sensitivities, bs_call_div + bs_call_partials per option vs QuantLib "
      "blackFormula price alone",
      reporter.Speedup("BM_CallDivPlusPartials", "BM_QuantLibBlackFormula"), 1.5);
  devedu::bench::PrintAtLeast(
      "call price + 5 sensitivities, bs_call_div + bs_call_partials per option vs QuantLib "
      "BlackCalculator",
      reporter.Speedup("BM_CallDivPlusPartials", "BM_QuantLibBlackCalculator"), 5.0);
  devedu::bench::PrintAtLeast("call price alone, bs_call_div per option vs QuantLib blackFormula",
                              reporter.Speedup("BM_CallDiv", "BM_QuantLibBlackFormula"), 1.5);
  // The pair cannot beat its own price call: this is the ceiling of the
  // ratio above while the price keeps the library's exponentials and
  // logarithm.
  devedu::bench::PrintWithoutTarget(
      "call price alone, bs_call_div per option vs QuantLib BlackCalculator (ceiling of the pair)",
      reporter.Speedup("BM_CallDiv", "BM_QuantLibBlackCalculator"));
  devedu::bench::PrintWithoutTarget(
      "bs_call_div + bs_call_partials per option vs QuantLib blackFormula, its inputs precomputed",
      reporter.Speedup("BM_CallDivPlusPartials", "BM_QuantLibBlackFormulaPrecomputed"));
  devedu::bench::PrintWithoutTarget(
      "bs_call_div + bs_call_partials per option vs QuantLib BlackCalculator, its inputs "
      "precomputed",
      reporter.Speedup("BM_CallDivPlusPartials", "BM_QuantLibBlackCalculatorPrecomputed"));
  devedu::bench::PrintAtLeast(
      "bs_call_imp_vol_newt vs QuantLib blackFormulaImpliedStdDev",
      reporter.Speedup("BM_CallImpliedVolatility", "BM_QuantLibImpliedStdDev"), 6.0);
  benchmark::Shutdown();
  return 0;
}
