# Nine-piece drawing of the sample panel skin over a full-HD bitmap against
# one pixman composite of a full-HD image, the blend it is built on.
add_executable(nine_patch_bench ${CMAKE_CURRENT_LIST_DIR}/nine_patch_bench.cc)
devedu_link_components(nine_patch_bench skin)
target_compile_definitions(nine_patch_bench PRIVATE
  DEVEDU_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_link_libraries(nine_patch_bench PRIVATE benchmark::benchmark PkgConfig::DEVEDU_PIXMAN)
devedu_set_warnings(nine_patch_bench)
