# Configuration documents against inih: parsing a large text, and lookups.
find_package(PkgConfig REQUIRED)
pkg_check_modules(INIH REQUIRED IMPORTED_TARGET inih)
add_executable(config_bench config_bench.cc)
target_include_directories(config_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(config_bench PRIVATE devedu_framework devedu_config
  benchmark::benchmark PkgConfig::INIH Threads::Threads)
devedu_set_warnings(config_bench)
