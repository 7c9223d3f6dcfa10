# Writes a C++ source that embeds every file of a folder as a byte array,
# with the table and lookup declared in tools/sample_skins.h. Run as
#   cmake -DSKINS_DIR=<folder> -DOUTPUT=<file.cc> -P sample_skins_embed.cmake
# The files are taken in name order; an empty folder or file is an error,
# since C++ has no empty arrays.
cmake_minimum_required(VERSION 3.25)

file(GLOB skins LIST_DIRECTORIES false ${SKINS_DIR}/*)
if(NOT skins)
  message(FATAL_ERROR "no sample skins in ${SKINS_DIR}")
endif()

string(REPEAT "[0-9a-f]" 32 sixteen_bytes)
set(arrays "")
set(entries "")
foreach(skin IN LISTS skins)
  get_filename_component(name ${skin} NAME)
  string(MAKE_C_IDENTIFIER "k_${name}" array)
  file(READ ${skin} hex HEX)
  if(hex STREQUAL "")
    message(FATAL_ERROR "${skin} is empty")
  endif()
  # Sixteen bytes a line, each as 0xNN.
  string(REGEX REPLACE "(${sixteen_bytes})" "\\1\n    " hex "${hex}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(STRIP "${bytes}" bytes)
  string(APPEND arrays "constexpr unsigned char ${array}[] = {\n    ${bytes}\n};\n\n")
  string(APPEND entries "    {\"${name}\", ${array}, sizeof ${array}},\n")
endforeach()

set(source "// Generated from tools/samples/skins by tools/sample_skins_embed.cmake.
#include \"tools/sample_skins.h\"

namespace devedu::tool {
namespace {

${arrays}constexpr SampleFile kSampleSkins[] = {
${entries}};

}  // namespace

std::span<const SampleFile> SampleSkins() { return kSampleSkins; }

const SampleFile* FindSampleSkin(std::string_view name) {
  for (const SampleFile& skin : kSampleSkins) {
    if (name == skin.name) return &skin;
  }
  return nullptr;
}

}  // namespace devedu::tool
")
# Rewritten only when it changes, so an unchanged skin compiles nothing.
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "${source}" @ONLY)
