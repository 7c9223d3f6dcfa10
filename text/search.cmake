# Hangul initial-consonant search and the tokenizer.
devedu_component(NAME text_search SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/hangul_compose.cc
  ${CMAKE_CURRENT_LIST_DIR}/hangul_util.cc
  ${CMAKE_CURRENT_LIST_DIR}/initial_match.cc
  ${CMAKE_CURRENT_LIST_DIR}/query_classifier.cc
  ${CMAKE_CURRENT_LIST_DIR}/split_string.cc
  ${CMAKE_CURRENT_LIST_DIR}/tokenizer.cc
  DEPENDS framework_base text_conversions)

devedu_test(NAME text_search_tests SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/hangul_compose_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/hangul_util_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/split_string_test.cc
  ${CMAKE_CURRENT_LIST_DIR}/tokenizer_test.cc
  COMPONENTS text_search)

# Text handling needs none of the secure container's code.
devedu_test_links_without(text_search_tests
  container=CTQCommonCrypto:: process=devedu::framework::SpawnProgram)
