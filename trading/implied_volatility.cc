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

using devedu::trading::CumulativeFromExp;
using devedu::trading::GaussianExp;

constexpr double kPriceTolerance = 0.0001;  // price points
constexpr double kLowestSigma = 0.00001;
constexpr int kCallStepLimit = 1000;
constexpr int kPutStepLimit = 100;

// The option's terms that stay fixed while sigma moves.
struct Search {
  bool is_put;
  double spot;
  double strike;
  double years;
  double sqrt_years;
  double drift;  // ln(S' / K) + r * t
  double discount;
};

struct Priced {
  double price;
  double gaussian_d1;  // exp(d1 * -0.5 * d1), shared with the vega's n(d1)
};

Priced PriceAt(const Search& s, double sigma) {
  double d1 = devedu::trading::D1(s.drift, s.sqrt_years, sigma);
  double d2 = devedu::trading::D2(d1, s.sqrt_years, sigma);
  double gaussian_d1 = GaussianExp(d1);
  double gaussian_d2 = GaussianExp(d2);
  double price = s.is_put ? devedu::trading::PutPrice(s.spot, s.strike, s.discount,
                                                      CumulativeFromExp(-d1, gaussian_d1),
                                                      CumulativeFromExp(-d2, gaussian_d2))
                          : devedu::trading::CallPrice(s.spot, s.strike, s.discount,
                                                       CumulativeFromExp(d1, gaussian_d1),
                                                       CumulativeFromExp(d2, gaussian_d2));
  return {price, gaussian_d1};
}

double ImpliedVolatility(bool is_put, int step_limit, double S, double K, double r, double days, double D,
                         double price, double days_per_year) {
  double years = days / days_per_year;
  double spot = S - D;
  Search s{is_put, spot, K, years, std::sqrt(years), devedu::trading::Drift(spot, K, r, years),
           devedu::trading::Discount(r, years)};
  if (PriceAt(s, kLowestSigma).price > price) return 0.0;

  // Manaster and Koehler's start value.
  double sigma = std::pow(2 * std::fabs(s.drift) / years, 0.5);
  for (int step = 0;;) {
    Priced at = PriceAt(s, sigma);
    double diff = price - at.price;
    if (std::fabs(diff) < kPriceTolerance) return sigma * 100;
    double vega = devedu::trading::DensityFromExp(at.gaussian_d1) * (spot * s.sqrt_years);
    ++step;
    sigma = sigma + diff / vega;
    if (step >= step_limit) return 0.0;
  }
}

}  // namespace

double CTQCalcMgr::bs_call_imp_vol_newt(double S, double K, double r, double days, double D, double price) {
  return ImpliedVolatility(false, kCallStepLimit, S, K, r, days, D, price, m_dTimeValue);
}

double CTQCalcMgr::bs_put_imp_vol_newt(double S, double K, double r, double days, double D, double price) {
  return ImpliedVolatility(true, kPutStepLimit, S, K, r, days, D, price, m_dTimeValue);
}
