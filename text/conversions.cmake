# Conversions, file tests, find and replace without case, standard-string
# helpers, run-time wrappers, the packet builder and exact UTF-8 conversion.
set(text_conversions_dir ${CMAKE_CURRENT_LIST_DIR})

devedu_component(NAME text_conversions SOURCES
  ${text_conversions_dir}/colour_conversions.cc
  ${text_conversions_dir}/encoding.cc
  ${text_conversions_dir}/file_tests.cc
  ${text_conversions_dir}/find_no_case.cc
  ${text_conversions_dir}/geometry_conversions.cc
  ${text_conversions_dir}/hex_bytes.cc
  ${text_conversions_dir}/integer_scanner.cc
  ${text_conversions_dir}/list_conversions.cc
  ${text_conversions_dir}/multibyte_char.cc
  ${text_conversions_dir}/packet.cc
  ${text_conversions_dir}/runtime_wrappers.cc
  ${text_conversions_dir}/secure_case.cc
  ${text_conversions_dir}/secure_convert.cc
  ${text_conversions_dir}/secure_copy.cc
  ${text_conversions_dir}/secure_path.cc
  ${text_conversions_dir}/std_string_helpers.cc
  DEPENDS framework_base framework_files)

devedu_test(NAME text_conversions_tests SOURCES
  ${text_conversions_dir}/colour_conversions_test.cc
  ${text_conversions_dir}/encoding_test.cc
  ${text_conversions_dir}/file_tests_test.cc
  ${text_conversions_dir}/find_no_case_test.cc
  ${text_conversions_dir}/geometry_conversions_test.cc
  ${text_conversions_dir}/hex_bytes_test.cc
  ${text_conversions_dir}/list_conversions_test.cc
  ${text_conversions_dir}/packet_test.cc
  ${text_conversions_dir}/runtime_wrappers_test.cc
  ${text_conversions_dir}/std_string_helpers_test.cc
  COMPONENTS text_conversions)

devedu_test_links_without(text_conversions_tests
  container=CTQCommonCrypto:: process=devedu::framework::SpawnProgram)
