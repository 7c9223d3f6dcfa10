# Installs the headers, libdevedu.so, a CMake package (DEVedu::devedu) and devedu.pc.
include(CMakePackageConfigHelpers)

# devedu/version.h is generated into the build tree (see foundation/); programs
# built beside the library find it there, installed ones beside the others.
set(generated_include_dir ${PROJECT_BINARY_DIR}/include)
target_include_directories(devedu PUBLIC $<BUILD_INTERFACE:${generated_include_dir}>)

install(TARGETS devedu EXPORT DEVeduTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/devedu
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} PATTERN "*.in" EXCLUDE)
install(FILES ${generated_include_dir}/devedu/version.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/devedu)
# The helper that names the frames of a crashing process, where the library
# looks for it: <libexecdir>/devedu, found from the library's own folder.
if(TARGET devedu_crash_frames)
  add_dependencies(devedu devedu_crash_frames)
  install(TARGETS devedu_crash_frames RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/devedu)
endif()
if(TARGET devedu_tool)
  install(TARGETS devedu_tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

# Every build carries debugging information. Installed, it goes to separate
# files found by build id under <prefix>/lib/debug, as distributions ship
# it, and the binaries keep only a link to it; the symbolizer looks there.
option(DEVEDU_SPLIT_DEBUG_INFO "Install debugging information as separate files by build id" ON)
if(DEVEDU_SPLIT_DEBUG_INFO AND CMAKE_OBJCOPY AND CMAKE_READELF)
  foreach(target_and_folder IN ITEMS devedu:${CMAKE_INSTALL_LIBDIR}
          devedu_tool:${CMAKE_INSTALL_BINDIR}
          devedu_crash_frames:${CMAKE_INSTALL_LIBEXECDIR}/devedu)
    string(REPLACE ":" ";" pair ${target_and_folder})
    list(GET pair 0 target)
    list(GET pair 1 folder)
    if(TARGET ${target})
      install(CODE "execute_process(COMMAND \${CMAKE_COMMAND}
        -DFILE=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${folder}/$<TARGET_FILE_NAME:${target}>
        -DDEBUG_DIR=\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/lib/debug
        -DOBJCOPY=${CMAKE_OBJCOPY} -DREADELF=${CMAKE_READELF}
        -P ${PROJECT_SOURCE_DIR}/cmake/DevEduSplitDebugInfo.cmake COMMAND_ERROR_IS_FATAL ANY)")
    endif()
  endforeach()
endif()

set(config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/DEVedu)
install(EXPORT DEVeduTargets NAMESPACE DEVedu:: DESTINATION ${config_dir})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/DEVeduConfig.cmake.in
  ${PROJECT_BINARY_DIR}/DEVeduConfig.cmake INSTALL_DESTINATION ${config_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/DEVeduConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/DEVeduConfig.cmake
  ${PROJECT_BINARY_DIR}/DEVeduConfigVersion.cmake DESTINATION ${config_dir})

configure_file(${PROJECT_SOURCE_DIR}/cmake/devedu.pc.in
  ${PROJECT_BINARY_DIR}/devedu.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/devedu.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
