# Hangul initial-consonant search and the tokenizer.
devedu_component(NAME text_search SOURCES
  delimiter_scan.cc
  delimiter_scan_avx2.cc
  hangul_compose.cc
  hangul_util.cc
  initial_match.cc
  initial_match_avx2.cc
  query_classifier.cc
  split_string.cc
  tokenizer.cc
  DEPENDS framework_base text_conversions)

devedu_test(NAME text_search_tests SOURCES
  delimiter_scan_test.cc
  hangul_compose_test.cc
  hangul_util_test.cc
  initial_match_test.cc
  split_string_test.cc
  tokenizer_test.cc
  COMPONENTS text_search)

# Text handling needs none of the secure container's code.
devedu_test_links_without(text_search_tests
  container=CTQCommonCrypto:: process=devedu::framework::SpawnProgram)
