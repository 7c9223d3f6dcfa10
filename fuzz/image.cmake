# The image decoders of outside files (PNG and BMP) and the nine-patch load.
devedu_fuzz_target(NAME fuzz_png_decode
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_png_decode.cc COMPONENTS framework_image)
devedu_fuzz_target(NAME fuzz_bmp_decode
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_bmp_decode.cc COMPONENTS framework_image)
devedu_fuzz_target(NAME fuzz_nine_patch_load
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_nine_patch_load.cc COMPONENTS skin)
