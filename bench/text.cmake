# Hangul initial-consonant search against strstr, the streaming tokenizer
# against strtok_r. Linked with only the pieces they exercise.
add_executable(text_bench text_bench.cc)
devedu_link_components(text_bench text_search)
target_link_libraries(text_bench PRIVATE benchmark::benchmark)
devedu_set_warnings(text_bench)
