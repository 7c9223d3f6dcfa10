#include "trading/option_terms.h"

#include <cstring>

namespace devedu::trading {
namespace {

struct LastOption {
  bool valid;
  double arguments[7];
  OptionTerms terms;
};

// Zero-initialised, so no guard: not valid until the first option.
thread_local LastOption last_option;

}  // namespace

const OptionTerms& TermsAfterDividend(double S, double K, double r, double sigma, double days, double D,
                                      double days_per_year) {
  const double arguments[7] = {S, K, r, sigma, days, D, days_per_year};
  LastOption& last = last_option;
  // Compared as bytes: -0.0 and 0.0 give different results (1 / (t * -0.0)).
  if (!last.valid || std::memcmp(arguments, last.arguments, sizeof arguments) != 0) {
    last.terms = MakeTerms(MakeMoneyness(S - D, K, r, sigma, days / days_per_year));
    std::memcpy(last.arguments, arguments, sizeof arguments);
    last.valid = true;
  }
  return last.terms;
}

}  // namespace devedu::trading
