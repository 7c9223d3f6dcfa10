// A table of option values by strike for the terminal, shared by `devedu
// chain` and the demo: every number in full precision ("%.17g"), with
// thousands separators, right-aligned in columns.
#ifndef DEVEDU_TOOLS_OPTION_CHAIN_TABLE_H_
#define DEVEDU_TOOLS_OPTION_CHAIN_TABLE_H_

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "devedu/trading.h"

namespace devedu::tool {

// `value` as "%.17g", so that it reads back as the same double.
inline std::string ExactNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

inline std::string GroupedNumber(double value) {
  CString text(ExactNumber(value));
  PutCommaString(&text);
  return text.str();
}

// The option (S, r, sigma, days, D) at each strike, valued in one batch.
inline std::vector<trading::OptionValues> ValueChain(trading::OptionType type,
                                                     trading::OptionInputs option,
                                                     const std::vector<double>& strikes,
                                                     double days_per_year) {
  std::vector<trading::OptionInputs> inputs(strikes.size(), option);
  for (size_t i = 0; i < strikes.size(); ++i) inputs[i].K = strikes[i];
  std::vector<trading::OptionValues> values(strikes.size());
  trading::ValueOptions(type, days_per_year, inputs, values);
  return values;
}

inline void PrintChain(const std::vector<double>& strikes,
                       const std::vector<trading::OptionValues>& values, std::ostream& out) {
  std::vector<std::vector<std::string>> rows = {
      {"strike", "price", "delta", "gamma", "theta", "vega", "rho"}};
  for (size_t i = 0; i < strikes.size(); ++i) {
    const trading::OptionValues& v = values[i];
    rows.push_back({GroupedNumber(strikes[i]), GroupedNumber(v.price), GroupedNumber(v.delta),
                    GroupedNumber(v.gamma), GroupedNumber(v.theta), GroupedNumber(v.vega),
                    GroupedNumber(v.rho)});
  }
  std::vector<size_t> widths(rows[0].size(), 0);
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      out << (c ? "  " : "") << std::string(widths[c] - row[c].size(), ' ') << row[c];
    }
    out << "\n";
  }
}

}  // namespace devedu::tool

#endif  // DEVEDU_TOOLS_OPTION_CHAIN_TABLE_H_
