/*
 * Values one option at a list of strikes and prints the results as a right-aligned text table or
 * as a JSON array. ValueChain copies the option's inputs once per strike, changing only K, and
 * values them all in one library call. Both printers take strikes and values in matching order,
 * entry i of each belonging together. kColumns drives both printers through pointers to members,
 * so its order also sets the order of the JSON keys.
 */
#include "tools/option_chain_table.h"

#include <algorithm>
#include <string>

#include "tools/number_text.h"

namespace devedu::tool {
namespace {

// Seven columns of at most 12 characters and their gaps: 96 columns.
constexpr size_t kCellWidth = 12;

// One column: its header, its decimal places in the table, and the OptionValues field it shows.
struct Column {
  const char* header;
  int decimals;
  double trading::OptionValues::*member;
};

// The library's units: delta and gamma times 100, theta per day, vega and
// rho per percentage point of volatility and rate.
constexpr Column kColumns[] = {
    {"price", 4, &trading::OptionValues::price},    {"delta(%)", 2, &trading::OptionValues::delta},
    {"gamma(%)", 4, &trading::OptionValues::gamma}, {"theta/day", 4, &trading::OptionValues::theta},
    {"vega/%pt", 4, &trading::OptionValues::vega},  {"rho/%pt", 4, &trading::OptionValues::rho},
};

// A strike whose grouped text exceeds the cell width goes to FixedNumber with width 0, which
// always chooses scientific notation. For example, 12345678901.5 gives "12,345,678,901.5", 16
// characters, which becomes "1.2346e+10".
std::string StrikeCell(double strike) {
  std::string text = Grouped(ShortestNumber(strike));
  return text.size() <= kCellWidth ? text : FixedNumber(strike, 0, 0);
}

}  // namespace

std::vector<trading::OptionValues> ValueChain(trading::OptionType type,
                                              trading::OptionInputs option,
                                              const std::vector<double>& strikes,
                                              double days_per_year) {
  std::vector<trading::OptionInputs> inputs(strikes.size(), option);
  for (size_t i = 0; i < strikes.size(); ++i) inputs[i].K = strikes[i];
  // The results are sized to the strike count beforehand, and ValueOptions fills them in input
  // order.
  std::vector<trading::OptionValues> values(strikes.size());
  trading::ValueOptions(type, days_per_year, inputs, values);
  return values;
}

void PrintChain(const std::vector<double>& strikes,
                const std::vector<trading::OptionValues>& values, std::ostream& out) {
  std::vector<std::vector<std::string>> rows(1, {"strike"});
  for (const Column& column : kColumns) rows[0].push_back(column.header);
  for (size_t i = 0; i < strikes.size(); ++i) {
    std::vector<std::string> row = {StrikeCell(strikes[i])};
    for (const Column& column : kColumns)
      row.push_back(FixedNumber(values[i].*column.member, column.decimals, kCellWidth));
    rows.push_back(std::move(row));
  }
  // Each column is as wide as its widest cell, the header included.
  std::vector<size_t> widths(rows[0].size(), 0);
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c) widths[c] = std::max(widths[c], row[c].size());
  }
  for (const auto& row : rows) {
    for (size_t c = 0; c < row.size(); ++c)
      out << (c ? "  " : "") << std::string(widths[c] - row[c].size(), ' ') << row[c];
    out << "\n";
  }
}

void PrintChainJson(const std::vector<double>& strikes,
                    const std::vector<trading::OptionValues>& values, std::ostream& out) {
  out << "[";
  for (size_t i = 0; i < strikes.size(); ++i) {
    // Objects after the first are preceded by ",\n ". With no strikes the output is just "[]".
    out << (i ? ",\n " : "") << "{\"strike\": " << JsonNumber(strikes[i]);
    // These keys pair by index with kColumns, so both lists must keep the same order and count.
    const char* const keys[] = {"price", "delta", "gamma", "theta", "vega", "rho"};
    for (size_t c = 0; c < std::size(kColumns); ++c)
      out << ", \"" << keys[c] << "\": " << JsonNumber(values[i].*kColumns[c].member);
    out << "}";
  }
  out << "]\n";
}

}  // namespace devedu::tool
