// The terms of the last option valued on each thread, kept for the next
// operation on the same option.
#ifndef DEVEDU_TRADING_OPTION_TERMS_H_
#define DEVEDU_TRADING_OPTION_TERMS_H_

#include "trading/black_scholes.h"

namespace devedu::trading {

// The terms of the option (S, K, r, sigma, days, D) with S' = S - D and
// t = days / days_per_year. Screens ask for an option's price and then its
// sensitivities with the same arguments, so the terms of the last option
// asked for on the calling thread are kept and handed out again while all
// seven arguments match bit for bit and the rounding mode is unchanged: the
// logarithm, square root and three exponentials are computed once per
// option. The reference is valid until the thread's next call.
const OptionTerms& TermsAfterDividend(double S, double K, double r, double sigma, double days,
                                      double D, double days_per_year);

}  // namespace devedu::trading

#endif  // DEVEDU_TRADING_OPTION_TERMS_H_
