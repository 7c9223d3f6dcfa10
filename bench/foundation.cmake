# The performance log: collecting a line against snprintf of the same line,
# and collecting on four threads while one writes (lines lost, counted in
# the file). Linked with the pieces it exercises.
add_executable(performance_log_bench performance_log_bench.cc)
devedu_link_components(performance_log_bench performance_log)
target_link_libraries(performance_log_bench PRIVATE benchmark::benchmark)
devedu_set_warnings(performance_log_bench)
