#include "trading/option_terms.h"

#include <cstring>

#if defined(__SSE2__)
#include <xmmintrin.h>
#else
#include <cfenv>
#endif

namespace devedu::trading {
namespace {

struct LastOption {
  bool valid;
  unsigned controls;
  double arguments[7];
  OptionTerms terms;
};

// The floating-point controls that change computed values: the rounding
// mode, and with SSE also flush-to-zero and denormals-are-zero. The
// exception flags, which any operation may raise, are left out.
unsigned FloatingPointControls() {
#if defined(__SSE2__)
  constexpr unsigned kRoundingFlushAndDenormals = 0xE040;
  return _mm_getcsr() & kRoundingFlushAndDenormals;
#else
  return static_cast<unsigned>(std::fegetround());
#endif
}

// Zero-initialised, so no guard: not valid until the first option.
thread_local LastOption last_option;

}  // namespace

const OptionTerms& TermsAfterDividend(double S, double K, double r, double sigma, double days,
                                      double D, double days_per_year) {
  const double arguments[7] = {S, K, r, sigma, days, D, days_per_year};
  const unsigned controls = FloatingPointControls();
  LastOption& last = last_option;
  // Compared as bytes: -0.0 and 0.0 give different results (1 / (t * -0.0)).
  // Terms computed under another rounding mode would round differently.
  if (!last.valid || controls != last.controls ||
      std::memcmp(arguments, last.arguments, sizeof arguments) != 0) {
    last.terms = MakeTerms(MakeMoneyness(S - D, K, r, sigma, days / days_per_year));
    std::memcpy(last.arguments, arguments, sizeof arguments);
    last.controls = controls;
    last.valid = true;
  }
  return last.terms;
}

}  // namespace devedu::trading
