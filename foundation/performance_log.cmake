# The performance log (timing records and timestamped lines collected in
# memory, written to a daily file on request) and the script debug output
# (text sent to a debug window).
devedu_component(NAME performance_log SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/performance_log.cc
  ${CMAKE_CURRENT_LIST_DIR}/performance_log_ring.cc
  ${CMAKE_CURRENT_LIST_DIR}/performance_log_timing.cc
  ${CMAKE_CURRENT_LIST_DIR}/script_output.cc
  DEPENDS daily_log_files framework_base framework_files framework_window)

devedu_test(NAME performance_log_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/performance_log_ring_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/performance_log_timing_test.cc
  POSIX_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/performance_log_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/script_output_test.cc
  WIN32_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/script_output_win32_test.cc
  COMPONENTS performance_log)
