// ValueOptions: prices and sensitivities of many options in one pass.
//
// Options go through in blocks laid out one array per quantity (loops over
// interleaved records do not vectorise). The
// arithmetic between the transcendental calls runs in plain loops over a
// block, which the compiler vectorises; the logarithm and the three
// exponentials per option run in loops of their own. Each value is the same
// expression as in the single-option operations, so the results are the
// same doubles.
#include <algorithm>
#include <cmath>

#include "devedu/trading.h"
#include "trading/black_scholes.h"

// On x86-64 the block loops are also built for AVX2 and picked at load time.
// AVX2 alone brings no fused multiply-add, and the component is built without
// contraction, so both versions compute the same bits. ThreadSanitizer
// instruments the resolver that picks the version, and the resolver runs while
// the dynamic loader relocates the library, before the sanitizer's runtime is
// set up, so such builds keep the default version only.
// Windows images have no load-time resolver, so there the processor is asked
// once at the first call instead.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(_WIN32)
#define DEVEDU_TRADING_PICK_AT_FIRST_CALL 1
#define DEVEDU_TRADING_VECTOR_CLONES
#elif defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && \
    !defined(__SANITIZE_THREAD__)
#define DEVEDU_TRADING_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define DEVEDU_TRADING_VECTOR_CLONES
#endif

namespace {

using devedu::trading::OptionInputs;
using devedu::trading::OptionValues;

constexpr size_t kBlock = 64;

struct Block {
  double spot[kBlock];
  double strike[kBlock];
  double rate[kBlock];
  double sigma[kBlock];
  double years[kBlock];
  double sqrt_years[kBlock];
  double ratio[kBlock];     // S' / K, then ln(S' / K) + r * t
  double discount[kBlock];  // -(r * t), then its exponential
  double d1[kBlock];
  double d2[kBlock];
  double gaussian_d1[kBlock];  // exponent, then exponential
  double gaussian_d2[kBlock];
  double price[kBlock];
  double delta[kBlock];
  double gamma[kBlock];
  double theta[kBlock];
  double vega[kBlock];
  double rho[kBlock];
};

[[gnu::always_inline]] inline void Load(const OptionInputs* in, size_t count, double days_per_year,
                                        Block& b) {
  for (size_t i = 0; i < count; ++i) {
    b.spot[i] = in[i].S - in[i].D;
    b.strike[i] = in[i].K;
    b.rate[i] = in[i].r;
    b.sigma[i] = in[i].sigma;
    b.years[i] = in[i].days / days_per_year;
  }
  for (size_t i = 0; i < count; ++i) {
    b.sqrt_years[i] = std::sqrt(b.years[i]);
    b.ratio[i] = b.spot[i] / b.strike[i];
    b.discount[i] = -(b.rate[i] * b.years[i]);
  }
}

[[gnu::always_inline]] inline void LogAndDiscount(size_t count, Block& b) {
  for (size_t i = 0; i < count; ++i) {
    b.ratio[i] = std::log(b.ratio[i]) + b.rate[i] * b.years[i];
    b.discount[i] = std::exp(b.discount[i]);
  }
}

[[gnu::always_inline]] inline void Moneyness(size_t count, Block& b) {
  for (size_t i = 0; i < count; ++i) {
    double d1 = devedu::trading::D1(b.ratio[i], b.sqrt_years[i], b.sigma[i]);
    double d2 = devedu::trading::D2(d1, b.sqrt_years[i], b.sigma[i]);
    b.d1[i] = d1;
    b.d2[i] = d2;
    b.gaussian_d1[i] = devedu::trading::GaussianExponent(d1);
    b.gaussian_d2[i] = devedu::trading::GaussianExponent(d2);
  }
}

[[gnu::always_inline]] inline void Gaussians(size_t count, Block& b) {
  for (size_t i = 0; i < count; ++i) {
    b.gaussian_d1[i] = std::exp(b.gaussian_d1[i]);
    b.gaussian_d2[i] = std::exp(b.gaussian_d2[i]);
  }
}

template <bool kIsPut>
[[gnu::always_inline]] inline void Values(size_t count, double days_per_year, Block& b) {
  for (size_t i = 0; i < count; ++i) {
    devedu::trading::OptionTerms terms =
        devedu::trading::TermsFromExps({b.spot[i], b.strike[i], b.rate[i], b.sigma[i], b.years[i],
                                        b.sqrt_years[i], b.d1[i], b.d2[i]},
                                       b.discount[i], b.gaussian_d1[i], b.gaussian_d2[i]);
    OptionValues v = devedu::trading::ValueOf(kIsPut, terms, days_per_year);
    b.price[i] = v.price;
    b.delta[i] = v.delta;
    b.gamma[i] = v.gamma;
    b.theta[i] = v.theta;
    b.vega[i] = v.vega;
    b.rho[i] = v.rho;
  }
}

[[gnu::always_inline]] inline void Store(size_t count, const Block& b, OptionValues* out) {
  for (size_t i = 0; i < count; ++i)
    out[i] = {b.price[i], b.delta[i], b.gamma[i], b.theta[i], b.vega[i], b.rho[i]};
}

template <bool kIsPut>
[[gnu::always_inline]] inline void ValueBlocks(const OptionInputs* in, OptionValues* out,
                                               size_t count, double days_per_year) {
  Block block;
  for (size_t first = 0; first < count; first += kBlock) {
    size_t n = std::min(kBlock, count - first);
    Load(in + first, n, days_per_year, block);
    LogAndDiscount(n, block);
    Moneyness(n, block);
    Gaussians(n, block);
    Values<kIsPut>(n, days_per_year, block);
    Store(n, block, out + first);
  }
}

template <bool kIsPut>
DEVEDU_TRADING_VECTOR_CLONES void ValueAll(const OptionInputs* in, OptionValues* out, size_t count,
                                           double days_per_year) {
  ValueBlocks<kIsPut>(in, out, count, days_per_year);
}

#if defined(DEVEDU_TRADING_PICK_AT_FIRST_CALL)
template <bool kIsPut>
[[gnu::target("avx2")]] void ValueAllWithAvx2(const OptionInputs* in, OptionValues* out,
                                              size_t count, double days_per_year) {
  ValueBlocks<kIsPut>(in, out, count, days_per_year);
}

template <bool kIsPut>
void ValueAllOnThisProcessor(const OptionInputs* in, OptionValues* out, size_t count,
                             double days_per_year) {
  static const bool has_avx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  if (has_avx2) {
    ValueAllWithAvx2<kIsPut>(in, out, count, days_per_year);
  } else {
    ValueAll<kIsPut>(in, out, count, days_per_year);
  }
}
#define DEVEDU_TRADING_VALUE_ALL ValueAllOnThisProcessor
#else
#define DEVEDU_TRADING_VALUE_ALL ValueAll
#endif

}  // namespace

namespace devedu::trading {

void ValueOptions(OptionType type, double days_per_year, std::span<const OptionInputs> inputs,
                  std::span<OptionValues> values) {
  size_t count = std::min(inputs.size(), values.size());
  if (type == OptionType::kPut) {
    DEVEDU_TRADING_VALUE_ALL<true>(inputs.data(), values.data(), count, days_per_year);
  } else {
    DEVEDU_TRADING_VALUE_ALL<false>(inputs.data(), values.data(), count, days_per_year);
  }
}

}  // namespace devedu::trading
