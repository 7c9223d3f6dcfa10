# The library exception CTQException and the crash reports of structured
# exceptions.
devedu_component(NAME crash_report SOURCES
  crash_report.cc
  exception_trace.cc
  tq_exception.cc
  DEPENDS framework_base framework_files framework_debug)

devedu_test(NAME crash_report_tests SOURCES
  crash_report_test.cc
  exception_trace_test.cc
  tq_exception_test.cc
  COMPONENTS crash_report)
