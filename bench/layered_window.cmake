# A layered window's refresh: background and three layers composed at
# 800 x 600 and handed to the presenter, against the four pixman
# composites it cannot do without.
add_executable(layered_window_bench ${CMAKE_CURRENT_LIST_DIR}/layered_window_bench.cc)
devedu_link_components(layered_window_bench layered_window)
target_compile_definitions(layered_window_bench PRIVATE
  DEVEDU_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_link_libraries(layered_window_bench PRIVATE benchmark::benchmark PkgConfig::DEVEDU_PIXMAN)
devedu_set_warnings(layered_window_bench)
