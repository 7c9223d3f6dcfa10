# Conversions, file tests, find and replace without case, standard-string
# helpers, run-time wrappers and the packet builder.
devedu_component(NAME text_conversions SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/find_no_case.cc)

devedu_test(NAME text_conversions_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/find_no_case_test.cc
  COMPONENTS text_conversions)
