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

#include <bit>
#include <cmath>
#include <cstdint>

#include "devedu/trading.h"

namespace devedu::trading {

// x * -0.5 * x, and its exponential: the Gaussian factor shared by n(x),
// N(x) and N(-x).
inline double GaussianExponent(double x) { return x * -0.5 * x; }
inline double GaussianExp(double x) { return std::exp(GaussianExponent(x)); }

// n(x) from its Gaussian factor.
inline double DensityFromExp(double gaussian) {
  return gaussian * (1 / std::sqrt(6.283185307179586));
}

// The five-term polynomial approximation of N (Abramowitz and Stegun
// 26.2.17) at |x|, from the Gaussian factor of x. It is the same for x and
// -x, so one evaluation serves N(x) and N(-x).
inline double UpperFromExp(double x, double gaussian) {
  double k = 1 / (1 + 0.2316419 * std::fabs(x));
  double poly = k * (0.31938153 +
                     k * (-0.356563782 + k * (1.781477937 + k * (-1.821255978 + k * 1.330274429))));
  return 1 - 0.3989423 * gaussian * poly;
}

// `a` when `condition` holds, else `b`, chosen with bit masks instead of a
// branch. The signs of d1 and d2 follow the market, so a branch on them is
// mispredicted about half the time.
inline double Choose(bool condition, double a, double b) {
  const std::uint64_t mask = 0 - static_cast<std::uint64_t>(condition);
  return std::bit_cast<double>((std::bit_cast<std::uint64_t>(a) & mask) |
                               (std::bit_cast<std::uint64_t>(b) & ~mask));
}

// N(x) from the approximation at |x|: exactly 1 above 6 and 0 below -6.
inline double CumulativeFromUpper(double x, double upper) {
  double inside = Choose(x < 0, 1 - upper, upper);
  return Choose(x > 6.0, 1.0, Choose(x < -6.0, 0.0, inside));
}

inline double Density(double x) { return DensityFromExp(GaussianExp(x)); }

// N(x), without the exponential beyond the tails.
inline double Cumulative(double x) {
  if (x > 6.0) return 1.0;
  if (x < -6.0) return 0.0;
  return CumulativeFromUpper(x, UpperFromExp(x, GaussianExp(x)));
}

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

inline Moneyness MakeMoneyness(double spot, double strike, double rate, double sigma,
                               double years) {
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
  return -(m.spot * m.sigma * density_d1 / (2 * m.sqrt_years) +
           m.strike * m.rate * discount * cum_d2) /
         days_per_year;
}

inline double PutTheta(const Moneyness& m, double discount, double density_d1, double cum_minus_d2,
                       double days_per_year) {
  return (m.strike * m.rate * discount * cum_minus_d2 -
          m.spot * m.sigma * density_d1 / (2 * m.sqrt_years)) /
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

// An option's moneyness with its three exponentials (the discount factor
// and the Gaussian factors of d1 and d2) and the approximation of N at |d1|
// and |d2|. Every price and sensitivity follows with a few operations.
struct OptionTerms {
  Moneyness m;
  double discount;
  double gaussian_d1;
  double upper_d1;
  double upper_d2;
};

// The terms from the moneyness and the Gaussian factors of d1 and d2.
inline OptionTerms TermsFromExps(const Moneyness& m, double discount, double gaussian_d1,
                                 double gaussian_d2) {
  return {m, discount, gaussian_d1, UpperFromExp(m.d1, gaussian_d1),
          UpperFromExp(m.d2, gaussian_d2)};
}

inline OptionTerms MakeTerms(const Moneyness& m) {
  return TermsFromExps(m, Discount(m.rate, m.years), GaussianExp(m.d1), GaussianExp(m.d2));
}

// N(d1) and N(d2) for a call, N(-d1) and N(-d2) for a put.
inline double CumD1(bool is_put, const OptionTerms& t) {
  return CumulativeFromUpper(is_put ? -t.m.d1 : t.m.d1, t.upper_d1);
}
inline double CumD2(bool is_put, const OptionTerms& t) {
  return CumulativeFromUpper(is_put ? -t.m.d2 : t.m.d2, t.upper_d2);
}
inline double DensityD1(const OptionTerms& t) { return DensityFromExp(t.gaussian_d1); }

inline double PriceOf(bool is_put, const OptionTerms& t) {
  return is_put ? PutPrice(t.m.spot, t.m.strike, t.discount, CumD1(true, t), CumD2(true, t))
                : CallPrice(t.m.spot, t.m.strike, t.discount, CumD1(false, t), CumD2(false, t));
}

inline double DeltaOf(bool is_put, const OptionTerms& t) {
  return is_put ? PutDelta(CumD1(true, t)) : CallDelta(CumD1(false, t));
}

inline double GammaOf(const OptionTerms& t) {
  return Gamma(DensityD1(t), t.m.spot, t.m.sigma, t.m.sqrt_years);
}

inline double ThetaOf(bool is_put, const OptionTerms& t, double days_per_year) {
  return is_put ? PutTheta(t.m, t.discount, DensityD1(t), CumD2(true, t), days_per_year)
                : CallTheta(t.m, t.discount, DensityD1(t), CumD2(false, t), days_per_year);
}

inline double VegaOf(const OptionTerms& t) { return Vega(t.m.sqrt_years, t.m.spot, DensityD1(t)); }

inline double RhoOf(bool is_put, const OptionTerms& t) {
  return is_put ? PutRho(t.m.years, t.m.strike, t.discount, CumD2(true, t))
                : CallRho(t.m.years, t.m.strike, t.discount, CumD2(false, t));
}

// The five sensitivities, which are zero when sigma or the time is exactly
// zero.
struct Sensitivities {
  double delta, gamma, theta, vega, rho;
};

inline Sensitivities SensitivitiesOf(bool is_put, const OptionTerms& t, double days_per_year) {
  if (t.m.sigma == 0 || t.m.years == 0) return {0, 0, 0, 0, 0};
  return {DeltaOf(is_put, t), GammaOf(t), ThetaOf(is_put, t, days_per_year), VegaOf(t),
          RhoOf(is_put, t)};
}

// The price, which is never guarded, and the five sensitivities.
inline OptionValues ValueOf(bool is_put, const OptionTerms& t, double days_per_year) {
  Sensitivities s = SensitivitiesOf(is_put, t, days_per_year);
  return {PriceOf(is_put, t), s.delta, s.gamma, s.theta, s.vega, s.rho};
}

}  // namespace devedu::trading

#endif  // DEVEDU_TRADING_BLACK_SCHOLES_H_
