#include "trading/option_terms.h"

#include <bit>
#include <cstdint>

#if defined(__SSE2__)
#include <xmmintrin.h>
#else
#include <cfenv>
#endif

namespace devedu::trading {
namespace {

// The seven arguments as bit patterns: -0.0 and 0.0 give different results
// (1 / (t * -0.0)), and a NaN argument repeats as itself.
struct ArgumentBits {
  std::uint64_t bits[7];
};

ArgumentBits BitsOf(double S, double K, double r, double sigma, double days, double D,
                    double days_per_year) {
  return {{std::bit_cast<std::uint64_t>(S), std::bit_cast<std::uint64_t>(K),
           std::bit_cast<std::uint64_t>(r), std::bit_cast<std::uint64_t>(sigma),
           std::bit_cast<std::uint64_t>(days), std::bit_cast<std::uint64_t>(D),
           std::bit_cast<std::uint64_t>(days_per_year)}};
}

// One comparison for all seven, without a branch per argument.
bool SameBits(const ArgumentBits& a, const ArgumentBits& b) {
  std::uint64_t differences = 0;
  for (int i = 0; i < 7; ++i) differences |= a.bits[i] ^ b.bits[i];
  return differences == 0;
}

// The floating-point controls that change computed values: the rounding
// mode, and with SSE also flush-to-zero and denormals-are-zero. The
// exception flags, which any operation may raise, are left out. A bit that
// no control uses marks a record as filled, so one comparison checks both.
constexpr unsigned kFilled = 1u << 31;

unsigned FloatingPointControls() {
#if defined(__SSE2__)
  constexpr unsigned kRoundingFlushAndDenormals = 0xE040;
  return kFilled | (_mm_getcsr() & kRoundingFlushAndDenormals);
#else
  return kFilled | static_cast<unsigned>(std::fegetround());
#endif
}

struct LastOption {
  unsigned controls;  // 0 until the first option
  ArgumentBits arguments;
  OptionTerms terms;
};

// Zero-initialised, so no guard.
thread_local LastOption last_option;

}  // namespace

const OptionTerms& TermsAfterDividend(double S, double K, double r, double sigma, double days,
                                      double D, double days_per_year) {
  const ArgumentBits arguments = BitsOf(S, K, r, sigma, days, D, days_per_year);
  const unsigned controls = FloatingPointControls();
  LastOption& last = last_option;
  // Terms computed under another rounding mode would round differently.
  if (controls != last.controls || !SameBits(arguments, last.arguments)) {
    last.terms = MakeTerms(MakeMoneyness(S - D, K, r, sigma, days / days_per_year));
    last.arguments = arguments;
    last.controls = controls;
  }
  return last.terms;
}

}  // namespace devedu::trading
