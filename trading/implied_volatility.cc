// CTQCalcMgr: implied volatility by Newton's method on the Black-Scholes
// price.
//
// Each step prices the option at the current sigma and divides the price
// error by the vega. Everything that does not depend on sigma (ln(S'/K) +
// r * t, sqrt(t), the discount factor) is computed once before the loop, and
// the vega's n(d1) reuses the exponential of the price's N(d1): the values
// are the same doubles a fresh bs_call / bs_put and n would give, at a
// fraction of the cost.
#include <cmath>

#include "devedu/trading.h"
#include "trading/black_scholes.h"

namespace {

using devedu::trading::GaussianExp;

constexpr double kPriceTolerance = 0.0001;  // price points
constexpr double kLowestSigma = 0.00001;
constexpr int kCallStepLimit = 1000;
constexpr int kPutStepLimit = 100;

// The option's terms that stay fixed while sigma moves.
struct Search {
  double spot;
  double strike;
  double rate;
  double years;
  double sqrt_years;
  double drift;  // ln(S' / K) + r * t
  double discount;
};

struct Priced {
  double price;
  double gaussian_d1;  // exp(d1 * -0.5 * d1), shared with the vega's n(d1)
};

template <bool kIsPut>
[[gnu::always_inline]] inline Priced PriceAt(const Search& s, double sigma) {
  double d1 = devedu::trading::D1(s.drift, s.sqrt_years, sigma);
  double d2 = devedu::trading::D2(d1, s.sqrt_years, sigma);
  devedu::trading::OptionTerms terms = devedu::trading::TermsFromExps(
      {s.spot, s.strike, s.rate, sigma, s.years, s.sqrt_years, d1, d2}, s.discount, GaussianExp(d1),
      GaussianExp(d2));
  return {devedu::trading::PriceOf(kIsPut, terms), terms.gaussian_d1};
}

// The price at the lowest volatility, where d1 and d2 are mostly beyond the
// tails of N and need no exponential.
template <bool kIsPut>
double LowerBound(const Search& s) {
  double d1 = devedu::trading::D1(s.drift, s.sqrt_years, kLowestSigma);
  double d2 = devedu::trading::D2(d1, s.sqrt_years, kLowestSigma);
  using devedu::trading::Cumulative;
  if constexpr (kIsPut) {
    return devedu::trading::PutPrice(s.spot, s.strike, s.discount, Cumulative(-d1),
                                     Cumulative(-d2));
  } else {
    return devedu::trading::CallPrice(s.spot, s.strike, s.discount, Cumulative(d1), Cumulative(d2));
  }
}

// Manaster and Koehler's start value, x raised to the power 0.5. pow is
// slow and would hold up the first step; sqrt gives the same double in all
// but rare last-bit cases, so the search starts from it while pow confirms
// it, and takes pow's value when they differ. The exponent is hidden from
// the optimiser, which may otherwise replace pow(x, 0.5) by the square root
// and so change the result whenever the two differ.
double StartValue(double x) {
  double root = std::sqrt(x);
  double half = 0.5;
  __asm__("" : "+m"(half));
  double power = std::pow(x, half);
  if (__builtin_expect(power != root, 0)) return power;
  return root;
}

template <bool kIsPut, int kStepLimit>
double ImpliedVolatility(double S, double K, double r, double days, double D, double price,
                         double days_per_year) {
  double years = days / days_per_year;
  double spot = S - D;
  Search s{spot,
           K,
           r,
           years,
           std::sqrt(years),
           devedu::trading::Drift(spot, K, r, years),
           devedu::trading::Discount(r, years)};
  if (LowerBound<kIsPut>(s) > price) return 0.0;

  double sigma = StartValue(2 * std::fabs(s.drift) / years);
  for (int step = 0;;) {
    Priced at = PriceAt<kIsPut>(s, sigma);
    double diff = price - at.price;
    if (std::fabs(diff) < kPriceTolerance) return sigma * 100;
    double vega = devedu::trading::DensityFromExp(at.gaussian_d1) * (spot * s.sqrt_years);
    ++step;
    sigma = sigma + diff / vega;
    if (step >= kStepLimit) return 0.0;
  }
}

}  // namespace

double CTQCalcMgr::bs_call_imp_vol_newt(double S, double K, double r, double days, double D,
                                        double price) {
  return ImpliedVolatility<false, kCallStepLimit>(S, K, r, days, D, price, m_dTimeValue);
}

double CTQCalcMgr::bs_put_imp_vol_newt(double S, double K, double r, double days, double D,
                                       double price) {
  return ImpliedVolatility<true, kPutStepLimit>(S, K, r, days, D, price, m_dTimeValue);
}
