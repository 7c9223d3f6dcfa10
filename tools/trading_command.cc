// devedu price, ivol, chain, round, comma: option values, implied
// volatility, an option chain, rounding and thousands separators. Numbers
// print as the shortest text that reads back as the same double; --json
// prints one JSON value instead.
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "devedu/trading.h"
#include "tools/command.h"
#include "tools/number_text.h"
#include "tools/option_chain_table.h"
#include "tools/terminal_text.h"

namespace devedu::tool {
namespace {

// Upper bound on the strikes ParseStrikes may build; the check there compares (TO - FROM) / STEP
// against it.
constexpr size_t kMaxChainStrikes = 100000;

// Only the exact lower-case words call and put are taken; any other word is a usage error that
// names it.
trading::OptionType ParseType(const std::string& word) {
  if (word == "call") return trading::OptionType::kCall;
  if (word == "put") return trading::OptionType::kPut;
  throw UsageError("expected call or put, not " + word);
}

// Prices, strikes and days per year.
double ParsePositive(const std::string& text, const char* what) {
  double value = ParseDouble(text, what);
  // The negated comparison also refuses NaN, which fails every comparison, along with zero and
  // negative values.
  if (!(value > 0)) throw UsageError(std::string(what) + " must be above 0: " + text);
  return value;
}

// Volatility and days.
double ParseNotNegative(const std::string& text, const char* what) {
  double value = ParseDouble(text, what);
  // Zero is accepted; only values below 0 are refused.
  if (value < 0) throw UsageError(std::string(what) + " may not be negative: " + text);
  return value;
}

// A calculator with --days-per-year applied.
CTQCalcMgr MakeCalculator(Arguments& args) {
  CTQCalcMgr calc;
  // Each caller runs this before Positionals, so --days-per-year is taken out of the arguments
  // first. Without the option, the calculator keeps its default year length.
  if (std::optional<std::string> days = args.TakeOption("--days-per-year")) {
    calc.SetTimeValue(ParsePositive(*days, "--days-per-year"));
  }
  return calc;
}

// "name  value" lines, or one JSON object with the same keys.
void PrintNamed(const std::vector<std::pair<const char*, double>>& values, bool json,
                std::ostream& out) {
  if (json) {
    out << "{";
    // Keys are JSON-escaped, with ", " before every key but the first; price then delta gives
    // {"price": ..., "delta": ...}.
    for (size_t i = 0; i < values.size(); ++i)
      out << (i ? ", " : "") << JsonString(values[i].first) << ": " << JsonNumber(values[i].second);
    out << "}\n";
    return;
  }
  size_t width = 0;
  // Each name is padded to the longest name plus two spaces so the values line up. With price and
  // gamma (5 letters) and rho (3), rho gets four spaces and the others two.
  for (const auto& [name, value] : values) width = std::max(width, std::strlen(name));
  for (const auto& [name, value] : values)
    out << name << std::string(width + 2 - std::strlen(name), ' ') << ShortestNumber(value) << "\n";
}

int RunPrice(Arguments& args, std::ostream& out) {
  const bool json = args.TakeFlag("--json");
  CTQCalcMgr calc = MakeCalculator(args);
  // Six or seven words: type, S, K, R, SIGMA, DAYS, and an optional dividend that defaults to 0.
  std::vector<std::string> words = args.Positionals(6, 7);
  bool put = ParseType(words[0]) == trading::OptionType::kPut;
  // S and K must be above 0, but R and DIVIDEND may be any double, negative included.
  double S = ParsePositive(words[1], "S"), K = ParsePositive(words[2], "K"),
         r = ParseDouble(words[3], "R");
  double sigma = ParseNotNegative(words[4], "SIGMA"), days = ParseNotNegative(words[5], "DAYS");
  double D = words.size() > 6 ? ParseDouble(words[6], "DIVIDEND") : 0.0;

  double price =
      put ? calc.bs_put_div(S, K, r, sigma, days, D) : calc.bs_call_div(S, K, r, sigma, days, D);
  // g receives delta, gamma, theta, vega and rho in that order, matching both the output pointers
  // of the partials call and the keys printed below.
  double g[5];
  if (put) {
    calc.bs_put_partials(S, K, r, sigma, days, D, &g[0], &g[1], &g[2], &g[3], &g[4]);
  } else {
    calc.bs_call_partials(S, K, r, sigma, days, D, &g[0], &g[1], &g[2], &g[3], &g[4]);
  }
  PrintNamed({{"price", price},
              {"delta", g[0]},
              {"gamma", g[1]},
              {"theta", g[2]},
              {"vega", g[3]},
              {"rho", g[4]}},
             json, out);
  return 0;
}

int RunImpliedVolatility(Arguments& args, std::ostream& out) {
  const bool json = args.TakeFlag("--json");
  CTQCalcMgr calc = MakeCalculator(args);
  // Exactly seven words: unlike price, DIVIDEND is required here and SIGMA is absent, since it is
  // what is solved for.
  std::vector<std::string> words = args.Positionals(7, 7);
  bool put = ParseType(words[0]) == trading::OptionType::kPut;
  double S = ParsePositive(words[1], "S"), K = ParsePositive(words[2], "K"),
         r = ParseDouble(words[3], "R");
  double days = ParseNotNegative(words[4], "DAYS"), D = ParseDouble(words[5], "DIVIDEND");
  double price = ParsePositive(words[6], "PRICE");
  double vol = put ? calc.bs_put_imp_vol_newt(S, K, r, days, D, price)
                   : calc.bs_call_imp_vol_newt(S, K, r, days, D, price);
  // The library answers 0 when no volatility gives the price.
  if (vol == 0) {
    throw Failure("no volatility gives the price " + words[6] +
                  " (it is below the option's value at almost no volatility, or the search "
                  "did not converge)");
  }
  // The JSON key carries the unit; plain output prints the bare number.
  if (json) {
    out << "{\"implied_volatility_percent\": " << JsonNumber(vol) << "}\n";
  } else {
    out << ShortestNumber(vol) << "\n";
  }
  return 0;
}

// Decimal places written in `text` ("262.5" has 1); -1 with an exponent.
int DecimalPlaces(const std::string& text) {
  // Any exponent gives -1, which later turns off strike rounding, so "2.5e2" gives -1 and "262"
  // gives 0.
  if (text.find_first_of("eE") != std::string::npos) return -1;
  size_t point = text.find('.');
  // Counts the characters after the point, trailing zeros included, so "262.50" gives 2.
  return point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

// FROM:TO:STEP, both ends included, STEP > 0. A strike is kept to the
// decimal places FROM and STEP are written with, so that 0.1:0.5:0.1 gives
// 0.3 and not 0.30000000000000004.
std::vector<double> ParseStrikes(const std::string& range) {
  size_t first = range.find(':');
  // The second colon is sought only after the first one; when either is missing, second is npos
  // and the range is refused.
  size_t second = first == std::string::npos ? first : range.find(':', first + 1);
  if (second == std::string::npos) throw UsageError("--strikes needs FROM:TO:STEP");
  const std::string from_text = range.substr(0, first), step_text = range.substr(second + 1);
  double from = ParsePositive(from_text, "FROM");
  double to = ParsePositive(range.substr(first + 1, second - first - 1), "TO");
  double step = ParsePositive(step_text, "STEP");
  // The negated test also refuses NaN. The count test stops a huge vector: 1:100001:1 gives
  // (100001 - 1) / 1 = 100000, which is refused.
  if (!(to >= from) || (to - from) / step >= kMaxChainStrikes) {
    throw UsageError("--strikes needs FROM <= TO and a STEP giving at most 100000 strikes");
  }
  int places = std::max(DecimalPlaces(from_text), DecimalPlaces(step_text));
  // The scale is 10^places, or 0 (no rounding) when an exponent gave -1 or there are over 15
  // places. FROM "0.1" with STEP "0.05" gives 2 places and scale 100.
  double scale = places >= 0 && places <= 15 ? std::pow(10.0, places) : 0;
  std::vector<double> strikes;
  double slack = step * 1e-9;  // so that TO itself is kept despite rounding
  // Each strike is from + i * step rather than a running sum, so errors do not build up. With
  // 0.1:0.5:0.1 and scale 10, the values round to 0.1, 0.2, 0.3, 0.4 and 0.5.
  for (size_t i = 0; from + static_cast<double>(i) * step <= to + slack; ++i) {
    double strike = from + static_cast<double>(i) * step;
    strikes.push_back(scale > 0 ? std::round(strike * scale) / scale : strike);
  }
  return strikes;
}

int RunChain(Arguments& args, std::ostream& out) {
  const bool json = args.TakeFlag("--json");
  std::optional<std::string> range = args.TakeOption("--strikes");
  CTQCalcMgr calc = MakeCalculator(args);
  std::vector<std::string> words = args.Positionals(5, 6);
  if (!range) throw UsageError("chain needs --strikes FROM:TO:STEP");
  trading::OptionType type = ParseType(words[0]);
  // The second field is left 0 here; the strikes go to ValueChain as their own list, one row per
  // strike.
  trading::OptionInputs option{ParsePositive(words[1], "S"),
                               0,
                               ParseDouble(words[2], "R"),
                               ParseNotNegative(words[3], "SIGMA"),
                               ParseNotNegative(words[4], "DAYS"),
                               words.size() > 5 ? ParseDouble(words[5], "DIVIDEND") : 0.0};
  std::vector<double> strikes = ParseStrikes(*range);
  std::vector<trading::OptionValues> values =
      ValueChain(type, option, strikes, calc.GetTimeValue());
  if (json) {
    PrintChainJson(strikes, values, out);
  } else {
    PrintChain(strikes, values, out);
  }
  return 0;
}

// Without DIGITS the result is a 32-bit integer; with DIGITS, X times
// 10^DIGITS must stay a finite double (the library's scale is a float, so
// DIGITS lies within -38 and 38).
double RoundedOrRefused(double x, const std::vector<std::string>& words) {
  if (words.size() == 1) {
    // The bounds reach half a unit past the int range, so values that round to the end integers
    // pass. 2147483647.4 passes, 2147483647.5 is refused, and NaN is refused by the negated test.
    if (!(x >= INT_MIN - 0.5 && x < INT_MAX + 0.5))
      throw UsageError("X rounded must lie within -2147483648 and 2147483647: " + words[0]);
    return Round(x);
  }
  long long digits = ParseInteger(words[1], "DIGITS");
  if (digits < -38 || digits > 38)
    throw UsageError("DIGITS must lie within -38 and 38: " + words[1]);
  double result = Round(x, static_cast<int>(digits));
  // Both the rounded value and the scaled input must be finite. X 1e300 with DIGITS 10 scales to
  // 1e310, beyond a double, and is refused.
  if (!std::isfinite(result) || !std::isfinite(x * std::pow(10.0, static_cast<double>(digits))))
    throw UsageError("X with DIGITS " + words[1] + " is beyond what a double holds: " + words[0]);
  return result;
}

int RunRound(Arguments& args, std::ostream& out) {
  const bool json = args.TakeFlag("--json");
  std::vector<std::string> words = args.Positionals(1, 2);
  double rounded = RoundedOrRefused(ParseDouble(words[0], "X"), words);
  if (json) {
    out << "{\"value\": " << JsonNumber(rounded) << "}\n";
  } else {
    out << ShortestNumber(rounded) << "\n";
  }
  return 0;
}

// The text is UTF-8 on the command line and code page 949 in the library.
int RunComma(Arguments& args, std::ostream& out) {
  const bool json = args.TakeFlag("--json");
  const bool buffer_form = args.TakeFlag("--buffer");
  std::string text = ToLibraryText(args.Positionals(1, 1)[0], "TEXT");
  if (buffer_form) {
    // Room for the text, one separator per three characters and two more bytes. A 7-character
    // "1234567" gets 7 + 2 + 2 = 11 bytes, enough for "1,234,567" and its terminator.
    std::vector<char> buffer(text.size() + text.size() / 3 + 2, '\0');
    // The copy includes the terminating null, so the buffer is a C string before the call.
    std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
    PutCommaStr(reinterpret_cast<char**>(buffer.data()));
    text = buffer.data();
  } else {
    CString s(text);
    PutCommaString(&s);
    text = s.str();
  }
  // Both forms leave code page 949 text, which is converted back to UTF-8 strictly; a result that
  // does not convert fails, named "the result".
  text = ToTerminalText(text, "the result");
  if (json) {
    out << "{\"text\": " << JsonString(text) << "}\n";
  } else {
    out << text << "\n";
  }
  return 0;
}

}  // namespace
}  // namespace devedu::tool

// Each registration gives the command's word, its usage line, its help text and its handler.
DEVEDU_TOOL_REGISTER(Command,
                     (devedu::tool::Command{"price",
                                            "call|put S K R SIGMA DAYS [DIVIDEND] "
                                            "[--days-per-year N] [--json]",
                                            "option price and its five sensitivities "
                                            "(delta and gamma x100, theta per day, vega and rho "
                                            "per percentage point)",
                                            devedu::tool::RunPrice}))
DEVEDU_TOOL_REGISTER(Command,
                     (devedu::tool::Command{
                         "ivol", "call|put S K R DAYS DIVIDEND PRICE [--days-per-year N] [--json]",
                         "implied volatility in percent; exit 1 when none gives PRICE",
                         devedu::tool::RunImpliedVolatility}))
DEVEDU_TOOL_REGISTER(Command, (devedu::tool::Command{
                                  "chain",
                                  "call|put S R SIGMA DAYS [DIVIDEND] --strikes FROM:TO:STEP "
                                  "[--days-per-year N] [--json]",
                                  "prices and sensitivities over a range of at most 100000 "
                                  "strikes",
                                  devedu::tool::RunChain}))
DEVEDU_TOOL_REGISTER(Command, (devedu::tool::Command{
                                  "round", "X [DIGITS] [--json]",
                                  "X to the nearest integer (halves up), or to DIGITS decimal "
                                  "places (negative: tens, hundreds...)",
                                  devedu::tool::RunRound}))
DEVEDU_TOOL_REGISTER(Command, (devedu::tool::Command{
                                  "comma", "TEXT [--buffer] [--json]",
                                  "thousands separators in the number in TEXT (--buffer: the "
                                  "plain-buffer form, without a decimal part)",
                                  devedu::tool::RunComma}))
