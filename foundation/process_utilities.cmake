# Process utilities: finding a process by its executable's name, ending one,
# finding the modal dialog that blocks a window.
devedu_component(NAME process_utilities SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/process_utilities.cc
  DEPENDS framework_base framework_process framework_window)

devedu_test(NAME process_utilities_tests POSIX_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/last_modal_popup_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/process_utilities_test.cc
  WIN32_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/last_modal_popup_win32_test.cc
  COMPONENTS process_utilities)
