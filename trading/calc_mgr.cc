// CTQCalcMgr: Black-Scholes prices and sensitivities with a known dividend,
// and the fair futures price.
#include "devedu/trading.h"
#include "trading/black_scholes.h"
#include "trading/option_terms.h"

using devedu::trading::CallPrice;
using devedu::trading::Cumulative;
using devedu::trading::DeltaOf;
using devedu::trading::Density;
using devedu::trading::Discount;
using devedu::trading::GammaOf;
using devedu::trading::MakeMoneyness;
using devedu::trading::Moneyness;
using devedu::trading::OptionTerms;
using devedu::trading::PriceOf;
using devedu::trading::PutPrice;
using devedu::trading::RhoOf;
using devedu::trading::Sensitivities;
using devedu::trading::SensitivitiesOf;
using devedu::trading::TermsAfterDividend;
using devedu::trading::ThetaOf;
using devedu::trading::VegaOf;

namespace {

// Uses Cumulative for each of N(d1) and N(d2), so each call evaluates its own exponential and
// returns exactly 0 or 1 beyond |x| > 6. It has no zero guard: at t = 0, d1 is ±inf when S ≠ K and
// 0/0 (NaN) when S = K.
double CallPriceOf(const Moneyness& m) {
  return CallPrice(m.spot, m.strike, Discount(m.rate, m.years), Cumulative(m.d1), Cumulative(m.d2));
}

// Put counterpart that uses N(-d1) and N(-d2). The tests compare its results bit for bit with
// those of the literal formulas.
double PutPriceOf(const Moneyness& m) {
  return PutPrice(m.spot, m.strike, Discount(m.rate, m.years), Cumulative(-m.d1),
                  Cumulative(-m.d2));
}

// Computes all five sensitivities once and writes only the outputs whose pointers are non-null. It
// always returns 1, and it returns zeros when sigma or the year fraction is exactly zero.
[[gnu::always_inline]] inline int StorePartials(bool is_put, const OptionTerms& terms,
                                                double days_per_year, double* delta, double* gamma,
                                                double* theta, double* vega, double* rho) {
  Sensitivities v = SensitivitiesOf(is_put, terms, days_per_year);
  if (delta) *delta = v.delta;
  if (gamma) *gamma = v.gamma;
  if (theta) *theta = v.theta;
  if (vega) *vega = v.vega;
  if (rho) *rho = v.rho;
  return 1;
}

// The single sensitivities have no zero guard.
int Store(double* out, double value) {
  if (out) *out = value;
  return 1;
}

}  // namespace

// 365 is the default number of days per year. It divides the day counts of every dividend form and
// scales theta.
CTQCalcMgr::CTQCalcMgr() : m_dTimeValue(365.0) {}
// Only m_dTimeValue is copied, so a copy keeps its year length after the original changes its own.
CTQCalcMgr::CTQCalcMgr(const CTQCalcMgr& other) = default;
CTQCalcMgr& CTQCalcMgr::operator=(const CTQCalcMgr& other) = default;
CTQCalcMgr::~CTQCalcMgr() = default;

// n and N forward to the shared header so they give the same doubles as the pricing paths.
double CTQCalcMgr::n(double x) { return Density(x); }
double CTQCalcMgr::N(double x) { return Cumulative(x); }

// Here t is already in years, and no dividend or day count is involved.
double CTQCalcMgr::bs_call(double S, double K, double r, double sigma, double t) {
  return CallPriceOf(MakeMoneyness(S, K, r, sigma, t));
}

double CTQCalcMgr::bs_put(double S, double K, double r, double sigma, double t) {
  return PutPriceOf(MakeMoneyness(S, K, r, sigma, t));
}

// The dividend forms share the terms of the last option on this thread.

double CTQCalcMgr::bs_call_div(double S, double K, double r, double sigma, double days, double D) {
  // The tests compare this with bs_call(S − D, K, r, sigma, days / m_dTimeValue) and expect the
  // same bits.
  return PriceOf(false, TermsAfterDividend(S, K, r, sigma, days, D, m_dTimeValue));
}

double CTQCalcMgr::bs_put_div(double S, double K, double r, double sigma, double days, double D) {
  return PriceOf(true, TermsAfterDividend(S, K, r, sigma, days, D, m_dTimeValue));
}

// Simple interest on S, less D. Example with 30 days, r = 0.035 and S = 262.5: 30/365 · 0.035 ·
// 262.5 ≈ 0.755137, plus 262.5, minus 1.2, gives ≈ 262.055137.
double CTQCalcMgr::bs_futures_div(double S, double r, double days, double D) {
  return (days / m_dTimeValue * r + 1) * S - D;
}

// One set of terms supplies all five outputs, and they share the guard in SensitivitiesOf.
int CTQCalcMgr::bs_call_partials(double S, double K, double r, double sigma, double days, double D,
                                 double* delta, double* gamma, double* theta, double* vega,
                                 double* rho) {
  return StorePartials(false, TermsAfterDividend(S, K, r, sigma, days, D, m_dTimeValue),
                       m_dTimeValue, delta, gamma, theta, vega, rho);
}

int CTQCalcMgr::bs_put_partials(double S, double K, double r, double sigma, double days, double D,
                                double* delta, double* gamma, double* theta, double* vega,
                                double* rho) {
  return StorePartials(true, TermsAfterDividend(S, K, r, sigma, days, D, m_dTimeValue),
                       m_dTimeValue, delta, gamma, theta, vega, rho);
}

// Single-value forms return the raw formula, even at zero sigma or time, and skip a null output.
int CTQCalcMgr::bs_call_Delta(double S, double K, double r, double sigma, double days, double D,
                              double* value) {
  return Store(value, DeltaOf(false, TermsAfterDividend(S, K, r, sigma, days, D, m_dTimeValue)));
}

// Gamma and vega use only the density of d1, so the call and put forms give the same value.
int CTQCalcMgr::bs_call_Gamma(double S, double K, double r, double sigma, double days, double D,
                              double* value) {
  return Store(value, GammaOf(TermsAfterDividend(S, K, r, sigma, days, D, m_dTimeValue)));
}

int CTQCalcMgr::bs_call_Theta(double S, double K, double r, double sigma, double days, double D,
                              double* value) {
  return Store(value, ThetaOf(false, TermsAfterDividend(S, K, r, sigma, days, D, m_dTimeValue),
                              m_dTimeValue));
}

int CTQCalcMgr::bs_call_Vega(double S, double K, double r, double sigma, double days, double D,
                             double* value) {
  return Store(value, VegaOf(TermsAfterDividend(S, K, r, sigma, days, D, m_dTimeValue)));
}

int CTQCalcMgr::bs_call_Rho(double S, double K, double r, double sigma, double days, double D,
                            double* value) {
  return Store(value, RhoOf(false, TermsAfterDividend(S, K, r, sigma, days, D, m_dTimeValue)));
}

int CTQCalcMgr::bs_put_Delta(double S, double K, double r, double sigma, double days, double D,
                             double* value) {
  return Store(value, DeltaOf(true, TermsAfterDividend(S, K, r, sigma, days, D, m_dTimeValue)));
}

int CTQCalcMgr::bs_put_Gamma(double S, double K, double r, double sigma, double days, double D,
                             double* value) {
  return Store(value, GammaOf(TermsAfterDividend(S, K, r, sigma, days, D, m_dTimeValue)));
}

int CTQCalcMgr::bs_put_Theta(double S, double K, double r, double sigma, double days, double D,
                             double* value) {
  return Store(value, ThetaOf(true, TermsAfterDividend(S, K, r, sigma, days, D, m_dTimeValue),
                              m_dTimeValue));
}

int CTQCalcMgr::bs_put_Vega(double S, double K, double r, double sigma, double days, double D,
                            double* value) {
  return Store(value, VegaOf(TermsAfterDividend(S, K, r, sigma, days, D, m_dTimeValue)));
}

int CTQCalcMgr::bs_put_Rho(double S, double K, double r, double sigma, double days, double D,
                           double* value) {
  return Store(value, RhoOf(true, TermsAfterDividend(S, K, r, sigma, days, D, m_dTimeValue)));
}

// Changes the day divisor and the theta scale for every later dividend form of this object.
void CTQCalcMgr::SetTimeValue(double days_per_year) { m_dTimeValue = days_per_year; }
double CTQCalcMgr::GetTimeValue() { return m_dTimeValue; }
