# Conversions and the packet builder on arbitrary input.
devedu_fuzz_target(NAME fuzz_string_to_binary
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_string_to_binary.cc COMPONENTS text_conversions)
devedu_fuzz_target(NAME fuzz_text_scanners
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_text_scanners.cc COMPONENTS text_conversions)
devedu_fuzz_target(NAME fuzz_packet
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_packet.cc COMPONENTS text_conversions)
devedu_fuzz_target(NAME fuzz_runtime_wrappers
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_runtime_wrappers.cc COMPONENTS text_conversions)
