// Demo section: one option priced with its sensitivities in trading units, a
// short option chain, the implied volatility read back from its prices,
// position profit and loss, rounding and thousands separators.
#include <vector>

#include "devedu/trading.h"
#include "tools/command.h"
#include "tools/number_text.h"
#include "tools/option_chain_table.h"

namespace devedu::tool {
namespace {

// An index option: underlying 262.5, dividend 1.2 points, rate 3.5 % a
// year, volatility 22 % a year, 30 of 365 days to expiry.
constexpr double kS = 262.5, kD = 1.2, kRate = 0.035, kSigma = 0.22, kDays = 30;

// Points shows four decimal places followed by " pt"; Won shows whole numbers followed by " KRW".
std::string Points(double value) { return FixedNumber(value, 4, 20) + " pt"; }
std::string Won(double value) { return FixedNumber(value, 0, 20) + " KRW"; }

// The strike equals the underlying (262.5), so the call is at the money; the five sensitivities
// come back through output pointers that are zeroed first.
void ShowOneOption(CTQCalcMgr& calc, std::ostream& out) {
  double delta = 0, gamma = 0, theta = 0, vega = 0, rho = 0;
  calc.bs_call_partials(kS, 262.5, kRate, kSigma, kDays, kD, &delta, &gamma, &theta, &vega, &rho);
  out << "call 262.5, underlying 262.5 (dividend 1.2), rate 3.5 %, volatility 22 %, 30 days:\n"
      << "  price   " << Points(calc.bs_call_div(kS, 262.5, kRate, kSigma, kDays, kD)) << "\n"
      << "  delta   " << FixedNumber(delta, 2, 20) << " %   (price change per point of the "
      << "underlying, x100)\n"
      << "  gamma   " << FixedNumber(gamma, 4, 20) << " %   (delta change per point, x100)\n"
      << "  theta   " << Points(theta) << " a day\n"
      << "  vega    " << Points(vega) << " per volatility point\n"
      << "  rho     " << Points(rho) << " per rate point\n\n";
}

// Values one option type across the strike list with ValueChain, prints the table, then runs the
// implied-volatility search on some of those prices.
void ShowChain(CTQCalcMgr& calc, trading::OptionType type, std::ostream& out) {
  const bool put = type == trading::OptionType::kPut;
  const trading::OptionInputs option{kS, 0, kRate, kSigma, kDays, kD};
  // Seven strikes around the underlying, 2.5 apart from 255 to 270.
  const std::vector<double> strikes = {255, 257.5, 260, 262.5, 265, 267.5, 270};
  const std::vector<trading::OptionValues> values =
      ValueChain(type, option, strikes, calc.GetTimeValue());
  out << (put ? "puts" : "calls") << " by strike (prices in points):\n";
  PrintChain(strikes, values, out);
  out << "implied volatility read back from these prices:";
  // Every third strike (255, 262.5 and 270) has its computed price fed back to the volatility
  // search, to show the result beside the 22 % that priced it.
  for (size_t i = 0; i < strikes.size(); i += 3) {
    double vol = put ? calc.bs_put_imp_vol_newt(kS, strikes[i], kRate, kDays, kD, values[i].price)
                     : calc.bs_call_imp_vol_newt(kS, strikes[i], kRate, kDays, kD, values[i].price);
    // Strikes print in shortest form and volatilities with two decimal places.
    out << "  " << ShortestNumber(strikes[i]) << ": " << FixedNumber(vol, 2, 20) << " %";
  }
  out << "\n\n";
}

void ShowTrading(const std::string& /*folder*/, std::ostream& out) {
  // No SetTimeValue call here, so every figure uses the calculator's default year length.
  CTQCalcMgr calc;
  ShowOneOption(calc, out);
  ShowChain(calc, trading::OptionType::kCall, out);
  ShowChain(calc, trading::OptionType::kPut, out);
  // A negative amount with decimals and a leading currency word, so the output shows how
  // PutCommaString treats the sign, the decimal part and the text before the number.
  CString amount("KRW -1234567.89");
  PutCommaString(&amount);
  out << "futures fair price (simple interest): "
      << Points(calc.bs_futures_div(kS, kRate, kDays, kD)) << "\n"
      << "bought 1 call 260 at 1.5, settled at 250: "
      << Won(calc.GetExpPL(250, 260, 1.5, 1, 1, 2, 250000)) << " (250,000 KRW a point)\n"
      << "sold 2 mini futures at 262.5, now 260:    "
      << Won(calc.GetDiffPL_MINI(260, 262.5, 2, -1, 105, 0, 0)) << " (50,000 KRW a point)\n"
      << "Round(2.5), Round(-2.5):  " << Round(2.5) << ", " << Round(-2.5) << " (halves up)\n"
      << "Round(2.567, 2):          " << ShortestNumber(Round(2.567, 2)) << "\n"
      << "thousands separators:     " << amount.GetString() << "\n";
}

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(DemoSection,
                     (devedu::tool::DemoSection{40, "Option pricing and number formatting",
                                                devedu::tool::ShowTrading}))
