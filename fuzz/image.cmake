# The image decoders of outside files (PNG and BMP) and the nine-patch load.
devedu_fuzz_target(NAME fuzz_png_decode
  SOURCES fuzz_png_decode.cc COMPONENTS framework_image)
devedu_fuzz_target(NAME fuzz_bmp_decode
  SOURCES fuzz_bmp_decode.cc COMPONENTS framework_image)
devedu_fuzz_target(NAME fuzz_nine_patch_load
  SOURCES fuzz_nine_patch_load.cc COMPONENTS skin)
# Drawing with hostile geometry: blends and nine-patch cutting and drawing
# anywhere in int; and PNG chunks whose CRC-32s are repaired so that
# mutations reach the decoder.
devedu_fuzz_target(NAME fuzz_alpha_blend
  SOURCES fuzz_alpha_blend.cc COMPONENTS framework_image)
devedu_fuzz_target(NAME fuzz_nine_patch_draw
  SOURCES fuzz_nine_patch_draw.cc COMPONENTS skin)
find_package(ZLIB REQUIRED)
devedu_fuzz_target(NAME fuzz_png_chunks
  SOURCES fuzz_png_chunks.cc COMPONENTS framework_image)
target_link_libraries(fuzz_png_chunks PRIVATE ZLIB::ZLIB)
