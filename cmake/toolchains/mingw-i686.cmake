# Windows (i686) with mingw-w64: see mingw.cmake.
set(DEVEDU_MINGW_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
