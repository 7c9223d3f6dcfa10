# Process utilities: finding a process by its executable's name, ending one.
devedu_component(NAME process_utilities SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/process_utilities.cc
  DEPENDS framework_base framework_process)

devedu_test(NAME process_utilities_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/process_utilities_test.cc
  COMPONENTS process_utilities)
