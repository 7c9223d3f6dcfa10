# The one place for warning flags; every target made by the helpers gets them.
set(DEVEDU_WARNINGS
  -Wall -Wextra -Wpedantic -Wshadow -Wcast-align -Wformat=2
  -Wnon-virtual-dtor -Wold-style-cast -Woverloaded-virtual
  -Wimplicit-fallthrough -Wmissing-declarations)
# GCC 12 reports -Wrestrict falsely on inlined std::string concatenation at
# -O2 (GCC bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND DEVEDU_WARNINGS -Wno-restrict)
endif()
if(DEVEDU_WERROR)
  list(APPEND DEVEDU_WARNINGS -Werror)
endif()

function(devedu_set_warnings target)
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:${DEVEDU_WARNINGS}>)
endfunction()
