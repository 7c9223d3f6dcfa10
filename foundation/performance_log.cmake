# The performance log (timing records and timestamped lines collected in
# memory, written to a daily file on request) and the script debug output
# (text sent to a debug window).
devedu_component(NAME performance_log SOURCES
  performance_log.cc
  performance_log_ring.cc
  performance_log_timing.cc
  script_output.cc
  DEPENDS daily_log_files framework_base framework_files
  framework_window)

devedu_test(NAME performance_log_tests SOURCES
  performance_log_ring_test.cc
  performance_log_test.cc
  performance_log_timing_test.cc
  POSIX_SOURCES
  performance_log_posix_test.cc
  script_output_test.cc
  WIN32_SOURCES
  script_output_win32_test.cc
  COMPONENTS performance_log
  LABELS threads)
