# The secure-data readers of outside input: the container check, the Base64
# decoder and the short-data text form.
devedu_fuzz_target(NAME fuzz_container_check
  SOURCES fuzz_container_check.cc COMPONENTS securefile)
devedu_fuzz_target(NAME fuzz_base64_decode
  SOURCES fuzz_base64_decode.cc COMPONENTS securefile)
devedu_fuzz_target(NAME fuzz_short_data_text
  SOURCES fuzz_short_data_text.cc COMPONENTS securefile)
