# Conversions, file tests, find and replace without case, standard-string
# helpers, run-time wrappers, the packet builder and exact UTF-8 conversion.
devedu_component(NAME text_conversions SOURCES
  colour_conversions.cc
  encoding.cc
  file_tests.cc
  find_no_case.cc
  geometry_conversions.cc
  hex_bytes.cc
  integer_scanner.cc
  list_conversions.cc
  multibyte_char.cc
  packet.cc
  runtime_wrappers.cc
  secure_case.cc
  secure_convert.cc
  secure_copy.cc
  secure_path.cc
  std_string_helpers.cc
  DEPENDS framework_base framework_files)

devedu_test(NAME text_conversions_tests SOURCES
  colour_conversions_test.cc
  encoding_test.cc
  file_tests_test.cc
  find_no_case_test.cc
  geometry_conversions_test.cc
  hex_bytes_test.cc
  list_conversions_test.cc
  packet_test.cc
  runtime_wrappers_test.cc
  std_string_helpers_test.cc
  COMPONENTS text_conversions)

devedu_test_links_without(text_conversions_tests
  container=CTQCommonCrypto:: process=devedu::framework::SpawnProgram)
