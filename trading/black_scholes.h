// The Black-Scholes building blocks behind CTQCalcMgr, written as small
// inline formulas so the single-option operations, the implied-volatility
// search and the batch valuation all evaluate exactly the same expressions.
//
// Every formula keeps the library's operation order (the trading component is
// built without floating-point contraction), so a value computed here is the
// same double whichever path computes it. One exponential, exp(x * -0.5 * x),
// serves the density n(x) and both N(x) and N(-x): its argument equals the
// distribution's -x * x / 2 bit for bit wherever the exponential is not
// exactly 1.
#ifndef DEVEDU_TRADING_BLACK_SCHOLES_H_
#define DEVEDU_TRADING_BLACK_SCHOLES_H_

#include <cmath>

namespace devedu::trading {

// x * -0.5 * x, and its exponential: the Gaussian factor shared by n(x),
// N(x) and N(-x).
inline double GaussianExponent(double x) { return x * -0.5 * x; }
inline double GaussianExp(double x) { return std::exp(GaussianExponent(x)); }

// n(x) from its Gaussian factor.
inline double DensityFromExp(double gaussian) {
  return gaussian * (1 / std::sqrt(6.283185307179586));
}

// N(x) from its Gaussian factor: the five-term polynomial approximation
// (Abramowitz and Stegun 26.2.17), 1 above 6 and 0 below -6. Written with
// selects rather than branches so that batches of it vectorise.
inline double CumulativeFromExp(double x, double gaussian) {
  double k = 1 / (1 + 0.2316419 * std::fabs(x));
  double poly =
      k * (0.31938153 + k * (-0.356563782 + k * (1.781477937 + k * (-1.821255978 + k * 1.330274429))));
  double upper = 1 - 0.3989423 * gaussian * poly;
  double value = x < 0 ? 1 - upper : upper;
  value = x > 6.0 ? 1.0 : value;
  return x < -6.0 ? 0.0 : value;
}

inline double Density(double x) { return DensityFromExp(GaussianExp(x)); }
inline double Cumulative(double x) { return CumulativeFromExp(x, GaussianExp(x)); }

// ln(S' / K) + r * t: the numerator of d1.
inline double Drift(double spot, double strike, double rate, double years) {
  return std::log(spot / strike) + rate * years;
}

inline double D1(double drift, double sqrt_years, double sigma) {
  return drift / (sqrt_years * sigma) + sigma * 0.5 * sqrt_years;
}

inline double D2(double d1, double sqrt_years, double sigma) { return d1 - sqrt_years * sigma; }

inline double Discount(double rate, double years) { return std::exp(-(rate * years)); }

// The quantities every price and sensitivity of one option starts from.
struct Moneyness {
  double spot;  // S', the underlying after the dividend
  double strike;
  double rate;
  double sigma;
  double years;
  double sqrt_years;
  double d1;
  double d2;
};

inline Moneyness MakeMoneyness(double spot, double strike, double rate, double sigma, double years) {
  double sqrt_years = std::sqrt(years);
  double d1 = D1(Drift(spot, strike, rate, years), sqrt_years, sigma);
  return {spot, strike, rate, sigma, years, sqrt_years, d1, D2(d1, sqrt_years, sigma)};
}

// Prices from N(d1), N(d2) (call) or N(-d1), N(-d2) (put).
inline double CallPrice(double spot, double strike, double discount, double cum_d1, double cum_d2) {
  return spot * cum_d1 - discount * strike * cum_d2;
}

inline double PutPrice(double spot, double strike, double discount, double cum_minus_d1,
                       double cum_minus_d2) {
  return discount * strike * cum_minus_d2 - spot * cum_minus_d1;
}

// Sensitivities with the library's scalings: delta and gamma times 100, vega
// and rho per percentage point, theta per day of `days_per_year`.
inline double CallDelta(double cum_d1) { return 100 * cum_d1; }
inline double PutDelta(double cum_minus_d1) { return -100 * cum_minus_d1; }

inline double Gamma(double density_d1, double spot, double sigma, double sqrt_years) {
  return 100 * density_d1 / (spot * sigma * sqrt_years);
}

inline double CallTheta(const Moneyness& m, double discount, double density_d1, double cum_d2,
                        double days_per_year) {
  return -(m.spot * m.sigma * density_d1 / (2 * m.sqrt_years) + m.strike * m.rate * discount * cum_d2) /
         days_per_year;
}

inline double PutTheta(const Moneyness& m, double discount, double density_d1, double cum_minus_d2,
                       double days_per_year) {
  return (m.strike * m.rate * discount * cum_minus_d2 - m.spot * m.sigma * density_d1 / (2 * m.sqrt_years)) /
         days_per_year;
}

inline double Vega(double sqrt_years, double spot, double density_d1) {
  return sqrt_years * spot * density_d1 / 100;
}

inline double CallRho(double years, double strike, double discount, double cum_d2) {
  return years * strike * discount * cum_d2 / 100;
}

inline double PutRho(double years, double strike, double discount, double cum_minus_d2) {
  return -(years * strike * discount * cum_minus_d2) / 100;
}

// Price and the five sensitivities of one option.
struct Valuation {
  double price;
  double delta;
  double gamma;
  double theta;
  double vega;
  double rho;
};

// Everything from the moneyness and its three exponentials: the discount
// factor and the Gaussian factors of d1 and d2. `is_put` picks the put
// formulas (N(-d1), N(-d2)); the sensitivities are zero when sigma or the
// time is exactly zero, the price is never guarded.
inline Valuation ValueFromExps(bool is_put, const Moneyness& m, double discount, double gaussian_d1,
                               double gaussian_d2, double days_per_year) {
  double density_d1 = DensityFromExp(gaussian_d1);
  double side = is_put ? -1.0 : 1.0;  // exact: selects N(x) or N(-x)
  double cum_d1 = CumulativeFromExp(side * m.d1, gaussian_d1);
  double cum_d2 = CumulativeFromExp(side * m.d2, gaussian_d2);
  Valuation v;
  if (is_put) {
    v = {PutPrice(m.spot, m.strike, discount, cum_d1, cum_d2), PutDelta(cum_d1),
         Gamma(density_d1, m.spot, m.sigma, m.sqrt_years), PutTheta(m, discount, density_d1, cum_d2, days_per_year),
         Vega(m.sqrt_years, m.spot, density_d1), PutRho(m.years, m.strike, discount, cum_d2)};
  } else {
    v = {CallPrice(m.spot, m.strike, discount, cum_d1, cum_d2), CallDelta(cum_d1),
         Gamma(density_d1, m.spot, m.sigma, m.sqrt_years), CallTheta(m, discount, density_d1, cum_d2, days_per_year),
         Vega(m.sqrt_years, m.spot, density_d1), CallRho(m.years, m.strike, discount, cum_d2)};
  }
  bool flat = m.sigma == 0 || m.years == 0;
  v.delta = flat ? 0.0 : v.delta;
  v.gamma = flat ? 0.0 : v.gamma;
  v.theta = flat ? 0.0 : v.theta;
  v.vega = flat ? 0.0 : v.vega;
  v.rho = flat ? 0.0 : v.rho;
  return v;
}

inline Valuation Value(bool is_put, const Moneyness& m, double days_per_year) {
  return ValueFromExps(is_put, m, Discount(m.rate, m.years), GaussianExp(m.d1), GaussianExp(m.d2),
                       days_per_year);
}

}  // namespace devedu::trading

#endif  // DEVEDU_TRADING_BLACK_SCHOLES_H_
