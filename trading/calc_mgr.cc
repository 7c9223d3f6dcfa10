// CTQCalcMgr: Black-Scholes prices and sensitivities with a known dividend,
// and the fair futures price.
#include "devedu/trading.h"
#include "trading/black_scholes.h"

namespace {

using devedu::trading::Moneyness;

// The moneyness of the dividend forms: S' = S - D, t = days / days-per-year.
Moneyness AfterDividend(double S, double K, double r, double sigma, double days, double D,
                        double days_per_year) {
  return devedu::trading::MakeMoneyness(S - D, K, r, sigma, days / days_per_year);
}

double CumD1(const Moneyness& m) { return devedu::trading::Cumulative(m.d1); }
double CumD2(const Moneyness& m) { return devedu::trading::Cumulative(m.d2); }
double CumMinusD1(const Moneyness& m) { return devedu::trading::Cumulative(-m.d1); }
double CumMinusD2(const Moneyness& m) { return devedu::trading::Cumulative(-m.d2); }
double DensityD1(const Moneyness& m) { return devedu::trading::Density(m.d1); }
double DiscountOf(const Moneyness& m) { return devedu::trading::Discount(m.rate, m.years); }

double CallPriceOf(const Moneyness& m) {
  return devedu::trading::CallPrice(m.spot, m.strike, DiscountOf(m), CumD1(m), CumD2(m));
}

double PutPriceOf(const Moneyness& m) {
  return devedu::trading::PutPrice(m.spot, m.strike, DiscountOf(m), CumMinusD1(m), CumMinusD2(m));
}

int StorePartials(bool is_put, const Moneyness& m, double days_per_year, double* delta, double* gamma,
                  double* theta, double* vega, double* rho) {
  devedu::trading::Valuation v = devedu::trading::Value(is_put, m, days_per_year);
  double* outputs[] = {delta, gamma, theta, vega, rho};
  const double values[] = {v.delta, v.gamma, v.theta, v.vega, v.rho};
  for (int i = 0; i < 5; ++i) {
    if (outputs[i]) *outputs[i] = values[i];
  }
  return 1;
}

int Store(double* out, double value) {
  if (out) *out = value;
  return 1;
}

}  // namespace

CTQCalcMgr::CTQCalcMgr() : m_dTimeValue(365.0) {}
CTQCalcMgr::CTQCalcMgr(const CTQCalcMgr& other) = default;
CTQCalcMgr& CTQCalcMgr::operator=(const CTQCalcMgr& other) = default;
CTQCalcMgr::~CTQCalcMgr() = default;

double CTQCalcMgr::n(double x) { return devedu::trading::Density(x); }
double CTQCalcMgr::N(double x) { return devedu::trading::Cumulative(x); }

double CTQCalcMgr::bs_call(double S, double K, double r, double sigma, double t) {
  return CallPriceOf(devedu::trading::MakeMoneyness(S, K, r, sigma, t));
}

double CTQCalcMgr::bs_put(double S, double K, double r, double sigma, double t) {
  return PutPriceOf(devedu::trading::MakeMoneyness(S, K, r, sigma, t));
}

double CTQCalcMgr::bs_call_div(double S, double K, double r, double sigma, double days, double D) {
  return CallPriceOf(AfterDividend(S, K, r, sigma, days, D, m_dTimeValue));
}

double CTQCalcMgr::bs_put_div(double S, double K, double r, double sigma, double days, double D) {
  return PutPriceOf(AfterDividend(S, K, r, sigma, days, D, m_dTimeValue));
}

double CTQCalcMgr::bs_futures_div(double S, double r, double days, double D) {
  return (days / m_dTimeValue * r + 1) * S - D;
}

int CTQCalcMgr::bs_call_partials(double S, double K, double r, double sigma, double days, double D,
                                 double* delta, double* gamma, double* theta, double* vega, double* rho) {
  return StorePartials(false, AfterDividend(S, K, r, sigma, days, D, m_dTimeValue), m_dTimeValue, delta,
                       gamma, theta, vega, rho);
}

int CTQCalcMgr::bs_put_partials(double S, double K, double r, double sigma, double days, double D,
                                double* delta, double* gamma, double* theta, double* vega, double* rho) {
  return StorePartials(true, AfterDividend(S, K, r, sigma, days, D, m_dTimeValue), m_dTimeValue, delta,
                       gamma, theta, vega, rho);
}

// The single sensitivities evaluate only the terms their formula needs and
// have no zero guard.

int CTQCalcMgr::bs_call_Delta(double S, double K, double r, double sigma, double days, double D,
                              double* value) {
  Moneyness m = AfterDividend(S, K, r, sigma, days, D, m_dTimeValue);
  return Store(value, devedu::trading::CallDelta(CumD1(m)));
}

int CTQCalcMgr::bs_put_Delta(double S, double K, double r, double sigma, double days, double D,
                             double* value) {
  Moneyness m = AfterDividend(S, K, r, sigma, days, D, m_dTimeValue);
  return Store(value, devedu::trading::PutDelta(CumMinusD1(m)));
}

int CTQCalcMgr::bs_call_Gamma(double S, double K, double r, double sigma, double days, double D,
                              double* value) {
  Moneyness m = AfterDividend(S, K, r, sigma, days, D, m_dTimeValue);
  return Store(value, devedu::trading::Gamma(DensityD1(m), m.spot, m.sigma, m.sqrt_years));
}

int CTQCalcMgr::bs_put_Gamma(double S, double K, double r, double sigma, double days, double D,
                             double* value) {
  return bs_call_Gamma(S, K, r, sigma, days, D, value);
}

int CTQCalcMgr::bs_call_Theta(double S, double K, double r, double sigma, double days, double D,
                              double* value) {
  Moneyness m = AfterDividend(S, K, r, sigma, days, D, m_dTimeValue);
  return Store(value, devedu::trading::CallTheta(m, DiscountOf(m), DensityD1(m), CumD2(m), m_dTimeValue));
}

int CTQCalcMgr::bs_put_Theta(double S, double K, double r, double sigma, double days, double D,
                             double* value) {
  Moneyness m = AfterDividend(S, K, r, sigma, days, D, m_dTimeValue);
  return Store(value, devedu::trading::PutTheta(m, DiscountOf(m), DensityD1(m), CumMinusD2(m), m_dTimeValue));
}

int CTQCalcMgr::bs_call_Vega(double S, double K, double r, double sigma, double days, double D,
                             double* value) {
  Moneyness m = AfterDividend(S, K, r, sigma, days, D, m_dTimeValue);
  return Store(value, devedu::trading::Vega(m.sqrt_years, m.spot, DensityD1(m)));
}

int CTQCalcMgr::bs_put_Vega(double S, double K, double r, double sigma, double days, double D,
                            double* value) {
  return bs_call_Vega(S, K, r, sigma, days, D, value);
}

int CTQCalcMgr::bs_call_Rho(double S, double K, double r, double sigma, double days, double D,
                            double* value) {
  Moneyness m = AfterDividend(S, K, r, sigma, days, D, m_dTimeValue);
  return Store(value, devedu::trading::CallRho(m.years, m.strike, DiscountOf(m), CumD2(m)));
}

int CTQCalcMgr::bs_put_Rho(double S, double K, double r, double sigma, double days, double D,
                           double* value) {
  Moneyness m = AfterDividend(S, K, r, sigma, days, D, m_dTimeValue);
  return Store(value, devedu::trading::PutRho(m.years, m.strike, DiscountOf(m), CumMinusD2(m)));
}

void CTQCalcMgr::SetTimeValue(double days_per_year) { m_dTimeValue = days_per_year; }
double CTQCalcMgr::GetTimeValue() { return m_dTimeValue; }
