# Option pricing and implied volatility against QuantLib (blackFormula,
# BlackCalculator, blackFormulaImpliedStdDev) on the same inputs.
find_path(QUANTLIB_INCLUDE_DIR ql/pricingengines/blackformula.hpp REQUIRED)
find_library(QUANTLIB_LIBRARY QuantLib REQUIRED)
add_executable(trading_bench trading_bench.cc)
# Through the shared library, as the client's modules call it.
target_link_libraries(trading_bench PRIVATE devedu)
target_include_directories(trading_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_include_directories(trading_bench SYSTEM PRIVATE ${QUANTLIB_INCLUDE_DIR})
# The formulas as written, evaluated here for the exactness check, need the
# library's rounding: no contraction.
target_compile_options(trading_bench PRIVATE -ffp-contract=off)
target_link_libraries(trading_bench PRIVATE benchmark::benchmark
  ${QUANTLIB_LIBRARY})
devedu_set_warnings(trading_bench)
