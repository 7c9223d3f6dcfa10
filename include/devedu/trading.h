// Trading calculations: Black-Scholes prices and sensitivities with a known
// dividend, the fair futures price, Newton implied volatility, position
// profit and loss by product code, rounding and thousands separators.
//
// All arithmetic is 64-bit IEEE with non-trapping defaults: a division by
// zero or a non-positive S' / K gives infinities or not-a-number values in
// the result and is not reported. A CTQCalcMgr may be used from several
// threads as long as SetTimeValue is not called at the same time.
#ifndef DEVEDU_TRADING_H_
#define DEVEDU_TRADING_H_

#include <cstddef>
#include <span>

#include "devedu/cstring.h"
#include "devedu/export.h"

// Option and futures calculator. Arguments: S underlying price, K strike,
// r rate per year (0.035 = 3.5 %), sigma volatility per year (0.25 = 25 %),
// t years (bs_call, bs_put), days (everything else; t = days /
// m_dTimeValue), D a dividend in price points subtracted from S (S' = S - D).
class DEVEDU_API CTQCalcMgr {
 public:
  CTQCalcMgr();
  CTQCalcMgr(const CTQCalcMgr& other);
  CTQCalcMgr& operator=(const CTQCalcMgr& other);
  virtual ~CTQCalcMgr();

  // Standard normal density, and the distribution by the five-term
  // polynomial approximation (exactly 1 above 6, 0 below -6).
  double n(double x);
  double N(double x);

  double bs_call(double S, double K, double r, double sigma, double t);
  double bs_put(double S, double K, double r, double sigma, double t);
  double bs_call_div(double S, double K, double r, double sigma, double days, double D);
  double bs_put_div(double S, double K, double r, double sigma, double days, double D);
  // (days / m_dTimeValue * r + 1) * S - D.
  double bs_futures_div(double S, double r, double days, double D);

  // Store delta (x100), gamma (x100), theta (per day), vega and rho (per
  // percentage point); all five are 0 when sigma or the time is exactly 0.
  // Always return 1. A null pointer is skipped.
  int bs_call_partials(double S, double K, double r, double sigma, double days, double D,
                       double* delta, double* gamma, double* theta, double* vega, double* rho);
  int bs_put_partials(double S, double K, double r, double sigma, double days, double D,
                      double* delta, double* gamma, double* theta, double* vega, double* rho);

  // One sensitivity each, with the same scaling but without the zero guard.
  // Always return 1.
  int bs_call_Delta(double S, double K, double r, double sigma, double days, double D,
                    double* value);
  int bs_call_Gamma(double S, double K, double r, double sigma, double days, double D,
                    double* value);
  int bs_call_Theta(double S, double K, double r, double sigma, double days, double D,
                    double* value);
  int bs_call_Vega(double S, double K, double r, double sigma, double days, double D,
                   double* value);
  int bs_call_Rho(double S, double K, double r, double sigma, double days, double D, double* value);
  int bs_put_Delta(double S, double K, double r, double sigma, double days, double D,
                   double* value);
  int bs_put_Gamma(double S, double K, double r, double sigma, double days, double D,
                   double* value);
  int bs_put_Theta(double S, double K, double r, double sigma, double days, double D,
                   double* value);
  int bs_put_Vega(double S, double K, double r, double sigma, double days, double D, double* value);
  int bs_put_Rho(double S, double K, double r, double sigma, double days, double D, double* value);

  void SetTimeValue(double days_per_year);
  double GetTimeValue();

  // Implied volatility in percent from a market price, by Newton's method
  // from the Manaster-Koehler start until the price is within 0.0001; at
  // most 1000 steps for a call and 100 for a put. 0.0 when the price is
  // below the price at sigma 0.00001 or the search does not converge.
  double bs_call_imp_vol_newt(double S, double K, double r, double days, double D, double price);
  double bs_put_imp_vol_newt(double S, double K, double r, double days, double D, double price);

  // Profit and loss of a position. `a` is the later price (settlement at
  // expiry), `b` the earlier price or strike, `c` the premium per point;
  // f1 * f2 is the signed quantity. Kinds: 1 futures (250000 per point),
  // 2 call, 3 put (times `multiplier`); other kinds give 0.
  double GetExpPL(double a, double b, double c, int f1, int f2, int kind, int multiplier);
  double GetDiffPL(double a, double b, int f1, int f2, int kind, int multiplier);
  // Valuation P&L of `quantity` bought (direction 1) or sold (-1) at `b`,
  // valued at `a`, 250000 per point for kinds 1 to 3, else 0.
  double GetPerPL(double a, double b, int quantity, int direction, int unused, int kind);

  // The same with the three-digit product codes: 101, 103 futures (250000),
  // 105 (50000), 106 (10000); 201, 205 calls and 301, 305 puts (times
  // `multiplier`). Codes 1, 2, 3 work as above, code 1 at 50000 when `mini`
  // is nonzero.
  double GetExpPL_MINI(double a, double b, double c, int f1, int f2, int code, int multiplier,
                       int mini);
  double GetDiffPL_MINI(double a, double b, int f1, int f2, int code, int multiplier, int mini);
  // `c` is the purchase amount, or negative to compute it from `b`. Knows
  // only the three-digit codes (201, 301: 250000; 205, 305: 50000); for any
  // other code the result is -c for a purchase and c for a sale.
  double GetPerPL_MINI(double a, double b, double c, int quantity, int direction, int unused,
                       int code);

  // 1 for the Korean word for buy, -1 for sell (code page 949, compared
  // case-insensitively by collation), else 0.
  int GetMaeMaeFlg(CString text);

  double m_dTimeValue;  // days per year, 365.0 unless set
};

// x rounded to the nearest integer, halves upwards (2.5 -> 3, -2.5 -> -2).
// NaN gives 0 and values beyond the 32-bit range give its nearest end.
DEVEDU_API int Round(double x);

// x rounded to `digits` decimal places (negative: tens, hundreds, ...). The
// scale 10^digits is a single-precision value and part of the result:
// Round(1234.5, -2) is 1200.0000268220908.
DEVEDU_API double Round(double x, int digits);

// Inserts "," between groups of three digits of the number in `text`,
// keeping a prefix, a decimal part and a suffix in place. A text that
// already holds a "," or is shorter than 4 characters is left alone.
DEVEDU_API void PutCommaString(CString* text);

// The same on the zero-terminated characters at `buffer` itself (the
// parameter is the buffer's address, not a pointer to a pointer), without a
// decimal part. The buffer must hold the text plus one "," per group; a text
// whose result would not fit in 1023 characters is left unchanged.
DEVEDU_API void PutCommaStr(char** buffer);

namespace devedu::trading {

enum class OptionType { kCall, kPut };

// One option of a batch, in the units of CTQCalcMgr.
struct OptionInputs {
  double S;
  double K;
  double r;
  double sigma;
  double days;
  double D;
};

struct OptionValues {
  double price;
  double delta;
  double gamma;
  double theta;
  double vega;
  double rho;
};

// Values many options at once: each price is what bs_call_div / bs_put_div
// returns and each set of sensitivities what bs_call_partials /
// bs_put_partials stores, to the bit, with `days_per_year` as
// m_dTimeValue. Values min(inputs.size(), values.size()) options.
DEVEDU_API void ValueOptions(OptionType type, double days_per_year,
                             std::span<const OptionInputs> inputs, std::span<OptionValues> values);

}  // namespace devedu::trading

#endif  // DEVEDU_TRADING_H_
