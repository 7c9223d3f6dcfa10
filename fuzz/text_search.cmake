# The tokenizer (streaming and split list) and the Hangul search on
# arbitrary bytes.
devedu_fuzz_target(NAME fuzz_tokenizer_stream SOURCES fuzz_tokenizer_stream.cc
  COMPONENTS text_search)
devedu_fuzz_target(NAME fuzz_tokenizer_split SOURCES fuzz_tokenizer_split.cc
  COMPONENTS text_search)
devedu_fuzz_target(NAME fuzz_hangul_find SOURCES fuzz_hangul_find.cc
  COMPONENTS text_search)
