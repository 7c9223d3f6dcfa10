# The framework's memory file under sequences of operations.
devedu_fuzz_target(NAME fuzz_memfile_operations
  SOURCES fuzz_memfile_operations.cc COMPONENTS framework_files)
