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
  POSIX_SOURCES
  crash_report_posix_test.cc
  WIN32_SOURCES
  crash_report_win32_test.cc
  COMPONENTS crash_report securefile)

# The helper a dying process starts to name its frames (see crash_report.cc);
# on POSIX systems only. It is found beside the installed library, else
# where this build made it.
if(NOT DEVEDU_BUILD_FUZZ AND NOT WIN32)
  add_executable(devedu_crash_frames crash_frames_main.cc)
  set_target_properties(devedu_crash_frames PROPERTIES OUTPUT_NAME devedu-crash-frames)
  devedu_link_components(devedu_crash_frames crash_report)
  target_compile_definitions(devedu_crash_frames PRIVATE DEVEDU_BUILDING_LIBRARY)
  devedu_set_warnings(devedu_crash_frames)
  set(DEVEDU_CRASH_FRAMES_BUILT $<TARGET_FILE:devedu_crash_frames>)
  if(TARGET crash_report_tests)
    add_dependencies(crash_report_tests devedu_crash_frames)
  endif()
endif()
file(RELATIVE_PATH crash_frames_from_library
  ${CMAKE_INSTALL_FULL_LIBDIR} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/devedu/devedu-crash-frames)
target_compile_definitions(devedu_crash_report PRIVATE
  DEVEDU_CRASH_FRAMES_FROM_LIBRARY="${crash_frames_from_library}"
  DEVEDU_CRASH_FRAMES_BUILT="${DEVEDU_CRASH_FRAMES_BUILT}")
