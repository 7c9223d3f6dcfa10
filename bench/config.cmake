# Configuration documents against inih: parsing a large text, and lookups.
find_package(PkgConfig REQUIRED)
pkg_check_modules(INIH REQUIRED IMPORTED_TARGET inih)
add_executable(config_bench config_bench.cc)
devedu_link_components(config_bench config)
target_link_libraries(config_bench PRIVATE benchmark::benchmark PkgConfig::INIH)
devedu_set_warnings(config_bench)
