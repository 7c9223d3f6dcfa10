// devedu price, ivol, chain, round, comma: option values, implied
// volatility, an option chain, rounding and thousands separators. Numbers
// print as "%.17g" so that they can be compared exactly.
#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "devedu/trading.h"
#include "framework/base/code_page.h"
#include "tools/command.h"
#include "tools/option_chain_table.h"

namespace devedu::tool {
namespace {

constexpr size_t kMaxChainStrikes = 100000;

trading::OptionType ParseType(const std::string& word) {
  if (word == "call") return trading::OptionType::kCall;
  if (word == "put") return trading::OptionType::kPut;
  throw UsageError("expected call or put, not " + word);
}

// A calculator with --days-per-year applied.
CTQCalcMgr MakeCalculator(Arguments& args) {
  CTQCalcMgr calc;
  if (std::optional<std::string> days = args.TakeOption("--days-per-year")) {
    calc.SetTimeValue(ParseDouble(*days, "--days-per-year"));
  }
  return calc;
}

std::string JsonNumber(double value) { return std::isfinite(value) ? ExactNumber(value) : "null"; }

int RunPrice(Arguments& args, std::ostream& out) {
  bool json = args.TakeFlag("--json");
  CTQCalcMgr calc = MakeCalculator(args);
  std::vector<std::string> words = args.Positionals(6, 7);
  bool put = ParseType(words[0]) == trading::OptionType::kPut;
  double S = ParseDouble(words[1], "S"), K = ParseDouble(words[2], "K"),
         r = ParseDouble(words[3], "R");
  double sigma = ParseDouble(words[4], "SIGMA"), days = ParseDouble(words[5], "DAYS");
  double D = words.size() > 6 ? ParseDouble(words[6], "DIVIDEND") : 0.0;

  double price =
      put ? calc.bs_put_div(S, K, r, sigma, days, D) : calc.bs_call_div(S, K, r, sigma, days, D);
  double g[5];
  if (put) {
    calc.bs_put_partials(S, K, r, sigma, days, D, &g[0], &g[1], &g[2], &g[3], &g[4]);
  } else {
    calc.bs_call_partials(S, K, r, sigma, days, D, &g[0], &g[1], &g[2], &g[3], &g[4]);
  }
  const char* const names[] = {"price", "delta", "gamma", "theta", "vega", "rho"};
  const double values[] = {price, g[0], g[1], g[2], g[3], g[4]};
  if (json) {
    out << "{";
    for (int i = 0; i < 6; ++i)
      out << (i ? ", " : "") << "\"" << names[i] << "\": " << JsonNumber(values[i]);
    out << "}\n";
  } else {
    for (int i = 0; i < 6; ++i)
      out << names[i] << std::string(7 - std::strlen(names[i]), ' ') << ExactNumber(values[i])
          << "\n";
  }
  return 0;
}

int RunImpliedVolatility(Arguments& args, std::ostream& out) {
  CTQCalcMgr calc = MakeCalculator(args);
  std::vector<std::string> words = args.Positionals(7, 7);
  bool put = ParseType(words[0]) == trading::OptionType::kPut;
  double S = ParseDouble(words[1], "S"), K = ParseDouble(words[2], "K"),
         r = ParseDouble(words[3], "R");
  double days = ParseDouble(words[4], "DAYS"), D = ParseDouble(words[5], "DIVIDEND");
  double price = ParseDouble(words[6], "PRICE");
  double vol = put ? calc.bs_put_imp_vol_newt(S, K, r, days, D, price)
                   : calc.bs_call_imp_vol_newt(S, K, r, days, D, price);
  out << ExactNumber(vol) << "\n";
  return 0;
}

// FROM:TO:STEP, both ends included, STEP > 0.
std::vector<double> ParseStrikes(const std::string& range) {
  size_t first = range.find(':');
  size_t second = first == std::string::npos ? first : range.find(':', first + 1);
  if (second == std::string::npos) throw UsageError("--strikes needs FROM:TO:STEP");
  double from = ParseDouble(range.substr(0, first), "FROM");
  double to = ParseDouble(range.substr(first + 1, second - first - 1), "TO");
  double step = ParseDouble(range.substr(second + 1), "STEP");
  if (!(step > 0) || !(to >= from) || (to - from) / step >= kMaxChainStrikes) {
    throw UsageError("--strikes needs FROM <= TO and a STEP above 0 giving at most 100000 strikes");
  }
  std::vector<double> strikes;
  double slack = step * 1e-9;  // so that TO itself is kept despite rounding
  for (size_t i = 0; from + static_cast<double>(i) * step <= to + slack; ++i) {
    strikes.push_back(from + static_cast<double>(i) * step);
  }
  return strikes;
}

int RunChain(Arguments& args, std::ostream& out) {
  std::optional<std::string> range = args.TakeOption("--strikes");
  if (!range) throw UsageError("chain needs --strikes FROM:TO:STEP");
  CTQCalcMgr calc = MakeCalculator(args);
  std::vector<std::string> words = args.Positionals(5, 6);
  trading::OptionType type = ParseType(words[0]);
  trading::OptionInputs option{
      ParseDouble(words[1], "S"),    0,
      ParseDouble(words[2], "R"),    ParseDouble(words[3], "SIGMA"),
      ParseDouble(words[4], "DAYS"), words.size() > 5 ? ParseDouble(words[5], "DIVIDEND") : 0.0};
  std::vector<double> strikes = ParseStrikes(*range);
  PrintChain(strikes, ValueChain(type, option, strikes, calc.GetTimeValue()), out);
  return 0;
}

int RunRound(Arguments& args, std::ostream& out) {
  std::vector<std::string> words = args.Positionals(1, 2);
  double x = ParseDouble(words[0], "X");
  if (words.size() == 1) {
    out << Round(x) << "\n";
    return 0;
  }
  long long digits = ParseInteger(words[1], "DIGITS");
  if (digits < INT_MIN || digits > INT_MAX) throw UsageError("DIGITS out of range: " + words[1]);
  out << ExactNumber(Round(x, static_cast<int>(digits))) << "\n";
  return 0;
}

// The text is UTF-8 on the command line and code page 949 in the library.
int RunComma(Arguments& args, std::ostream& out) {
  bool buffer_form = args.TakeFlag("--buffer");
  std::vector<std::string> words = args.Positionals(1, 1);
  std::string text = framework::Utf8ToAnsi(words[0]);
  if (buffer_form) {
    std::vector<char> buffer(text.size() + text.size() / 3 + 2, '\0');
    std::memcpy(buffer.data(), text.c_str(), text.size() + 1);
    PutCommaStr(reinterpret_cast<char**>(buffer.data()));
    text = buffer.data();
  } else {
    CString s(text);
    PutCommaString(&s);
    text = s.str();
  }
  out << framework::AnsiToUtf8(text) << "\n";
  return 0;
}

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(Command,
                     (devedu::tool::Command{
                         "price",
                         "call|put S K R SIGMA DAYS [DIVIDEND] [--days-per-year N] [--json]",
                         "option price and its five sensitivities", devedu::tool::RunPrice}))
DEVEDU_TOOL_REGISTER(Command,
                     (devedu::tool::Command{
                         "ivol", "call|put S K R DAYS DIVIDEND PRICE [--days-per-year N]",
                         "implied volatility in percent", devedu::tool::RunImpliedVolatility}))
DEVEDU_TOOL_REGISTER(
    Command,
    (devedu::tool::Command{
        "chain", "call|put S R SIGMA DAYS [DIVIDEND] --strikes FROM:TO:STEP [--days-per-year N]",
        "prices and sensitivities over a range of strikes", devedu::tool::RunChain}))
DEVEDU_TOOL_REGISTER(Command,
                     (devedu::tool::Command{"round", "X [DIGITS]",
                                            "X to the nearest integer, or to DIGITS decimal places",
                                            devedu::tool::RunRound}))
DEVEDU_TOOL_REGISTER(Command, (devedu::tool::Command{"comma", "TEXT [--buffer]",
                                                     "thousands separators in the number in TEXT",
                                                     devedu::tool::RunComma}))
