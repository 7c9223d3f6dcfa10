# Process utilities: finding a process by its executable's name, ending one,
# finding the modal dialog that blocks a window.
devedu_component(NAME process_utilities SOURCES
  process_utilities.cc
  DEPENDS framework_base framework_process
  POSIX_DEPENDS framework_window)

devedu_test(NAME process_utilities_tests SOURCES
  last_modal_popup_test.cc
  process_utilities_test.cc
  COMPONENTS process_utilities)
