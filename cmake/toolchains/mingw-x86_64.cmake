# Windows (x86_64) with mingw-w64: see mingw.cmake.
set(DEVEDU_MINGW_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
