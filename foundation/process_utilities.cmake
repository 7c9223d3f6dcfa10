# Process utilities: finding a process by its executable's name, ending one,
# finding the modal dialog that blocks a window.
devedu_component(NAME process_utilities SOURCES
  process_utilities.cc
  DEPENDS framework_base framework_process framework_window)

devedu_test(NAME process_utilities_tests POSIX_SOURCES
  last_modal_popup_test.cc
  process_utilities_test.cc
  WIN32_SOURCES
  last_modal_popup_win32_test.cc
  process_utilities_win32_test.cc
  COMPONENTS process_utilities)
