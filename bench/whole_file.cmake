# Whole-file reading against one plain read of the file.
add_executable(whole_file_bench whole_file_bench.cc)
devedu_link_components(whole_file_bench whole_file)
target_link_libraries(whole_file_bench PRIVATE benchmark::benchmark)
devedu_set_warnings(whole_file_bench)
