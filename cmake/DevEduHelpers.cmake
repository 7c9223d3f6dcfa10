# devedu_component(NAME <name> SOURCES ... [POSIX_SOURCES ...] [WIN32_SOURCES ...]
#                  [DEPENDS <component>...] [POSIX_DEPENDS ...] [WIN32_DEPENDS ...]
#                  [COMPILE_OPTIONS ...]
#                  [LIBRARIES ...] [POSIX_LIBRARIES ...] [WIN32_LIBRARIES ...])
#   One piece of the library: an object library whose objects go into
#   libdevedu.so or devedu.dll. SOURCES build on every platform; the
#   POSIX_ and WIN32_ lists hold each platform's backends (*_posix.cc,
#   *_win32.cc). DEPENDS names the components whose code this one calls;
#   the LIBRARIES lists the external libraries it links itself.
# devedu_test(NAME <name> SOURCES ... [POSIX_SOURCES ...] [WIN32_SOURCES ...]
#             COMPONENTS ... [LIBRARIES ...] [LABELS ...])
#   A GoogleTest executable linked with the named components and everything
#   they depend on, and nothing else, so a test links only what it uses.
#   LABELS go to each of its tests: "threads" marks the programs whose tests
#   start threads, which the tsan preset runs. Each label also names a
#   target, tests_<label>, that builds every program with that label.
# devedu_link_components(<target> <component>...)
#   Links any executable the same way (benchmarks, fuzz targets).
include(CheckCXXCompilerFlag)
# Windows programs and devedu.dll carry the C and C++ run-times and the
# thread library inside, so none of mingw's run-time DLLs must travel along.
# Every program and library of the build links them so.
if(WIN32)
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()
# Thread-local state (the last option valued, the last error) is read on hot
# paths. TLS descriptors make each read a few instructions in a shared library
# instead of a call to __tls_get_addr, and the library still loads with
# dlopen. Where the compiler has no such option the default model stays.
check_cxx_compiler_flag(-mtls-dialect=gnu2 DEVEDU_HAS_TLS_DESCRIPTORS)

set_property(GLOBAL PROPERTY DEVEDU_COMPONENTS "")
set_property(GLOBAL PROPERTY DEVEDU_COMPONENT_LIBRARIES "")

# The platform's own entries of a POSIX_<key>/WIN32_<key> pair, appended to
# ARG_<key> in the caller's scope.
macro(devedu_pick_platform key)
  if(WIN32)
    list(APPEND ARG_${key} ${ARG_WIN32_${key}})
  else()
    list(APPEND ARG_${key} ${ARG_POSIX_${key}})
  endif()
endmacro()

function(devedu_component)
  cmake_parse_arguments(ARG "" "NAME"
    "SOURCES;POSIX_SOURCES;WIN32_SOURCES;COMPILE_OPTIONS;LIBRARIES;POSIX_LIBRARIES;WIN32_LIBRARIES;DEPENDS;POSIX_DEPENDS;WIN32_DEPENDS"
    ${ARGN})
  devedu_pick_platform(SOURCES)
  devedu_pick_platform(LIBRARIES)
  devedu_pick_platform(DEPENDS)
  set(target devedu_${ARG_NAME})
  add_library(${target} OBJECT ${ARG_SOURCES})
  set_property(TARGET ${target} PROPERTY DEVEDU_DEPENDS ${ARG_DEPENDS})
  target_include_directories(${target}
    PUBLIC ${PROJECT_SOURCE_DIR}/include
    PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE DEVEDU_BUILDING_LIBRARY)
  target_compile_options(${target} PRIVATE ${ARG_COMPILE_OPTIONS})
  if(DEVEDU_HAS_TLS_DESCRIPTORS)
    target_compile_options(${target} PRIVATE -mtls-dialect=gnu2)
  endif()
  target_link_libraries(${target} PUBLIC ${ARG_LIBRARIES})
  devedu_set_warnings(${target})
  set_property(GLOBAL APPEND PROPERTY DEVEDU_COMPONENTS ${target})
  if(ARG_LIBRARIES)
    set_property(GLOBAL APPEND PROPERTY DEVEDU_COMPONENT_LIBRARIES ${ARG_LIBRARIES})
  endif()
endfunction()

function(devedu_assemble_libraries)
  get_property(components GLOBAL PROPERTY DEVEDU_COMPONENTS)
  get_property(libraries GLOBAL PROPERTY DEVEDU_COMPONENT_LIBRARIES)
  set(objects "")
  foreach(component IN LISTS components)
    list(APPEND objects $<TARGET_OBJECTS:${component}>)
  endforeach()

  add_library(devedu SHARED ${objects})
  add_library(DEVedu::devedu ALIAS devedu)
  target_include_directories(devedu PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_libraries(devedu PRIVATE ${libraries} Threads::Threads)
  if(WIN32)
    # devedu.dll and its import library libdevedu.dll.a; the C and C++
    # run-times and the thread library are linked in, so the DLL travels
    # alone. Only what DEVEDU_API marks is exported.
    set_target_properties(devedu PROPERTIES PREFIX "")
    return()
  endif()
  set_target_properties(devedu PROPERTIES
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  target_link_options(devedu PRIVATE -Wl,--exclude-libs,ALL
    -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/devedu.map)
  # Fuzzing instruments the objects with clang runtimes that only the fuzz
  # executables link, so the library may not insist on resolving everything.
  if(NOT DEVEDU_BUILD_FUZZ)
    target_link_options(devedu PRIVATE -Wl,--no-undefined)
  endif()
  set_property(TARGET devedu APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/devedu.map)
endfunction()

# The named components and, recursively, everything they depend on.
function(devedu_component_closure out)
  set(closure "")
  set(pending ${ARGN})
  while(pending)
    list(POP_FRONT pending component)
    if(component IN_LIST closure)
      continue()
    endif()
    if(NOT TARGET devedu_${component})
      message(FATAL_ERROR "unknown DEVedu component '${component}'")
    endif()
    list(APPEND closure ${component})
    get_property(depends TARGET devedu_${component} PROPERTY DEVEDU_DEPENDS)
    list(APPEND pending ${depends})
  endwhile()
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

# Called once every component is defined (see devedu_link_components).
function(devedu_link_component_closure target)
  get_property(components TARGET ${target} PROPERTY DEVEDU_LINKED_COMPONENTS)
  devedu_component_closure(closure ${components})
  list(TRANSFORM closure PREPEND devedu_)
  target_link_libraries(${target} PRIVATE ${closure})
endfunction()

# Components may depend on others defined in later folders, so the closure
# is resolved when the top-level folder has been read.
function(devedu_link_components target)
  set_property(TARGET ${target} APPEND PROPERTY DEVEDU_LINKED_COMPONENTS ${ARGN})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE Threads::Threads)
  # EVAL fixes the target's name now; a deferred call reads variables late.
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
    CALL devedu_link_component_closure [[${target}]])")
endfunction()

function(devedu_test)
  if(NOT DEVEDU_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "NAME"
    "SOURCES;POSIX_SOURCES;WIN32_SOURCES;COMPONENTS;LIBRARIES;LABELS" ${ARGN})
  devedu_pick_platform(SOURCES)
  # A program whose tests all hold on other platforms only.
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  devedu_link_components(${ARG_NAME} ${ARG_COMPONENTS})
  target_compile_definitions(${ARG_NAME} PRIVATE DEVEDU_BUILDING_LIBRARY)
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBRARIES}
    GTest::gtest GTest::gmock GTest::gtest_main)
  devedu_set_warnings(${ARG_NAME})
  set(properties ENVIRONMENT "DEVEDU_TEST_TMP=${CMAKE_CURRENT_BINARY_DIR}")
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  foreach(label IN LISTS ARG_LABELS)
    if(NOT TARGET tests_${label})
      add_custom_target(tests_${label})
    endif()
    add_dependencies(tests_${label} ${ARG_NAME})
  endforeach()
  if(WIN32)
    # Under an emulator a hung test must not hold the whole run.
    list(APPEND properties TIMEOUT 120)
  endif()
  gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()

# devedu_test_links_without(<test target> <service>=<symbol>...)
#   A test that fails when the test executable defines one of the symbols,
#   each standing for a service the test must not have been linked with.
function(devedu_test_links_without target)
  # The check reads an ELF executable's symbols.
  if(NOT DEVEDU_BUILD_TESTS OR WIN32)
    return()
  endif()
  add_test(NAME ${target}_link_boundaries
    COMMAND ${PROJECT_SOURCE_DIR}/tests/link_boundaries/check.sh $<TARGET_FILE:${target}> ${ARGN})
endfunction()
