// A table of option values by strike, shared by `devedu chain` and the
// demo: for a terminal with a few decimals and the units in the header
// (at most 100 columns), or as JSON with every number in full.
#ifndef DEVEDU_TOOLS_OPTION_CHAIN_TABLE_H_
#define DEVEDU_TOOLS_OPTION_CHAIN_TABLE_H_

#include <ostream>
#include <vector>

#include "devedu/trading.h"

namespace devedu::tool {

// The option (S, r, sigma, days, D) at each strike, valued in one batch.
std::vector<trading::OptionValues> ValueChain(trading::OptionType type,
                                              trading::OptionInputs option,
                                              const std::vector<double>& strikes,
                                              double days_per_year);

void PrintChain(const std::vector<double>& strikes,
                const std::vector<trading::OptionValues>& values, std::ostream& out);

// One JSON array, an object per strike.
void PrintChainJson(const std::vector<double>& strikes,
                    const std::vector<trading::OptionValues>& values, std::ostream& out);

}  // namespace devedu::tool

#endif  // DEVEDU_TOOLS_OPTION_CHAIN_TABLE_H_
