# Skinned drawing against pixman, the blend it is built on: nine-piece
# drawing of the sample panel skin over a full-HD bitmap against one
# composite of a full-HD image; a layered window's refresh (background and
# three layers at 800 x 600) against the four composites it needs.
foreach(bench_and_component nine_patch_bench:skin layered_window_bench:layered_window)
  string(REPLACE ":" ";" pair ${bench_and_component})
  list(GET pair 0 bench)
  list(GET pair 1 component)
  add_executable(${bench} ${bench}.cc)
  devedu_link_components(${bench} ${component})
  target_compile_definitions(${bench} PRIVATE DEVEDU_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_libraries(${bench} PRIVATE benchmark::benchmark PkgConfig::DEVEDU_PIXMAN)
  devedu_set_warnings(${bench})
endforeach()
