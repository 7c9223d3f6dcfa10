# Conversions and the packet builder on arbitrary input.
devedu_fuzz_target(NAME fuzz_string_to_binary
  SOURCES fuzz_string_to_binary.cc COMPONENTS text_conversions)
devedu_fuzz_target(NAME fuzz_text_scanners
  SOURCES fuzz_text_scanners.cc COMPONENTS text_conversions)
devedu_fuzz_target(NAME fuzz_packet
  SOURCES fuzz_packet.cc COMPONENTS text_conversions)
devedu_fuzz_target(NAME fuzz_runtime_wrappers
  SOURCES fuzz_runtime_wrappers.cc COMPONENTS text_conversions)
