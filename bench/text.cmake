# Hangul initial-consonant search against strstr, the streaming tokenizer
# against strtok_r. Linked with only the pieces they exercise.
add_executable(text_bench ${CMAKE_CURRENT_LIST_DIR}/text_bench.cc)
target_include_directories(text_bench PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(text_bench PRIVATE devedu_framework devedu_text_search devedu_text_conversions
  benchmark::benchmark Threads::Threads)
devedu_set_warnings(text_bench)
