// The pricing formulas transcribed literally, one function per formula and
// nothing shared, as the yardstick the optimised code must match to the bit.
// Built into the tests without floating-point contraction, like the library.
#ifndef DEVEDU_TRADING_TESTING_LITERAL_FORMULAS_H_
#define DEVEDU_TRADING_TESTING_LITERAL_FORMULAS_H_

#include <cmath>

namespace devedu::trading::literal {

inline double n(double x) { return std::exp(x * -0.5 * x) * (1 / std::sqrt(6.283185307179586)); }

inline double N(double x) {
  if (x > 6.0) return 1.0;
  if (x < -6.0) return 0.0;
  double k = 1 / (1 + 0.2316419 * std::fabs(x));
  double poly = k * (0.31938153 +
                     k * (-0.356563782 + k * (1.781477937 + k * (-1.821255978 + k * 1.330274429))));
  double v = 1 - 0.3989423 * std::exp(-x * x / 2) * poly;
  return x < 0 ? 1 - v : v;
}

struct Terms {
  double sqt, d1, d2, disc;
};

inline Terms Common(double S, double K, double r, double sigma, double t) {
  double sqt = std::sqrt(t);
  double d1 = (std::log(S / K) + r * t) / (sqt * sigma) + sigma * 0.5 * sqt;
  double d2 = d1 - sqt * sigma;
  double disc = std::exp(-(r * t));
  return {sqt, d1, d2, disc};
}

inline double bs_call(double S, double K, double r, double sigma, double t) {
  Terms c = Common(S, K, r, sigma, t);
  return S * N(c.d1) - c.disc * K * N(c.d2);
}

inline double bs_put(double S, double K, double r, double sigma, double t) {
  Terms c = Common(S, K, r, sigma, t);
  return c.disc * K * N(-c.d2) - S * N(-c.d1);
}

struct Greeks {
  double delta, gamma, theta, vega, rho;
};

// The sensitivity table without the zero guard; S is S', m the days per year.
inline Greeks CallGreeks(double S, double K, double r, double sigma, double t, double m) {
  Terms c = Common(S, K, r, sigma, t);
  return {100 * N(c.d1), 100 * n(c.d1) / (S * sigma * c.sqt),
          -(S * sigma * n(c.d1) / (2 * c.sqt) + K * r * c.disc * N(c.d2)) / m,
          c.sqt * S * n(c.d1) / 100, t * K * c.disc * N(c.d2) / 100};
}

inline Greeks PutGreeks(double S, double K, double r, double sigma, double t, double m) {
  Terms c = Common(S, K, r, sigma, t);
  return {-100 * N(-c.d1), 100 * n(c.d1) / (S * sigma * c.sqt),
          (K * r * c.disc * N(-c.d2) - S * sigma * n(c.d1) / (2 * c.sqt)) / m,
          c.sqt * S * n(c.d1) / 100, -(t * K * c.disc * N(-c.d2)) / 100};
}

// Newton's search as written: `put` selects bs_put and its limit.
inline double ImpliedVolatility(bool put, double S, double K, double r, double days, double D,
                                double price, double m) {
  auto price_at = [&](double Sp, double sigma, double t) {
    return put ? bs_put(Sp, K, r, sigma, t) : bs_call(Sp, K, r, sigma, t);
  };
  double t = days / m;
  double Sp = S - D;
  if (price_at(Sp, 0.00001, t) > price) return 0.0;
  double sqt = std::sqrt(t);
  double a = std::log(Sp / K) + t * r;
  double sigma = std::pow(2 * std::fabs(a) / t, 0.5);
  int i = 0;
  for (;;) {
    double diff = price - price_at(Sp, sigma, t);
    if (std::fabs(diff) < 0.0001) return sigma * 100;
    double d1 = a / (sigma * sqt) + sigma * 0.5 * sqt;
    double vega = n(d1) * (Sp * sqt);
    i = i + 1;
    sigma = sigma + diff / vega;
    if (i == (put ? 100 : 1000)) return 0.0;
  }
}

}  // namespace devedu::trading::literal

#endif  // DEVEDU_TRADING_TESTING_LITERAL_FORMULAS_H_
