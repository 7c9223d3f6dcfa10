// Demo section: a small option chain, the implied volatility of its prices,
// position profit and loss, rounding and thousands separators.
#include <vector>

#include "devedu/trading.h"
#include "tools/command.h"
#include "tools/option_chain_table.h"

namespace devedu::tool {
namespace {

void ShowTrading(const std::string& /*folder*/, std::ostream& out) {
  // An index option: underlying 262.5, dividend 1.2, rate 3.5 %, volatility
  // 22 %, 30 days to expiry.
  const trading::OptionInputs option{262.5, 0, 0.035, 0.22, 30, 1.2};
  const std::vector<double> strikes = {255, 257.5, 260, 262.5, 265, 267.5, 270};
  CTQCalcMgr calc;
  for (trading::OptionType type : {trading::OptionType::kCall, trading::OptionType::kPut}) {
    bool put = type == trading::OptionType::kPut;
    out << (put ? "puts" : "calls") << ": S 262.5, D 1.2, r 0.035, sigma 0.22, 30 of 365 days\n";
    std::vector<trading::OptionValues> values =
        ValueChain(type, option, strikes, calc.GetTimeValue());
    PrintChain(strikes, values, out);
    out << "implied volatility of these prices (%):";
    for (size_t i = 0; i < strikes.size(); i += 3) {
      double vol =
          put ? calc.bs_put_imp_vol_newt(262.5, strikes[i], 0.035, 30, 1.2, values[i].price)
              : calc.bs_call_imp_vol_newt(262.5, strikes[i], 0.035, 30, 1.2, values[i].price);
      out << "  K " << strikes[i] << ": " << ExactNumber(vol);
    }
    out << "\n\n";
  }
  out << "futures fair price (simple interest):  "
      << ExactNumber(calc.bs_futures_div(262.5, 0.035, 30, 1.2)) << "\n"
      << "bought call 260 for 1.5, expiry at 250: "
      << GroupedNumber(calc.GetExpPL(250, 260, 1.5, 1, 1, 2, 250000)) << "\n"
      << "2 mini futures sold 262.5, now 260:     "
      << GroupedNumber(calc.GetDiffPL_MINI(260, 262.5, 2, -1, 105, 0, 0)) << "\n"
      << "Round(2.5), Round(-2.5):                " << Round(2.5) << ", " << Round(-2.5) << "\n"
      << "Round(1234.5, -2):                      " << ExactNumber(Round(1234.5, -2)) << "\n";
  CString amount("KRW -1234567.89");
  PutCommaString(&amount);
  out << "PutCommaString(\"KRW -1234567.89\"):     " << amount.GetString() << "\n";
}

}  // namespace
}  // namespace devedu::tool

DEVEDU_TOOL_REGISTER(DemoSection,
                     (devedu::tool::DemoSection{40, "Option pricing and number formatting",
                                                devedu::tool::ShowTrading}))
