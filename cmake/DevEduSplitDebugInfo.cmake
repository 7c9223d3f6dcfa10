# cmake -DFILE=<installed binary> -DDEBUG_DIR=<debug folder> -DOBJCOPY=... -DREADELF=... -P
# Moves the debugging information of an installed binary into
# <DEBUG_DIR>/.build-id/<xx>/<rest of its build id>.debug, where debuggers
# and the crash reports' symbolizer look for it, and leaves a debug link.
execute_process(COMMAND ${READELF} -S -W ${FILE} OUTPUT_VARIABLE sections)
if(NOT sections MATCHES "\\.debug_info")
  # Split already (an install over an unchanged file): keep what was split.
  return()
endif()
execute_process(COMMAND ${READELF} -n ${FILE} OUTPUT_VARIABLE notes RESULT_VARIABLE failed)
string(REGEX MATCH "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)" found "${notes}")
if(failed OR NOT found)
  message(STATUS "Keeping the debugging information in ${FILE}: it has no build id")
  return()
endif()
set(debug_file ${DEBUG_DIR}/.build-id/${CMAKE_MATCH_1}/${CMAKE_MATCH_2}.debug)
get_filename_component(debug_folder ${debug_file} DIRECTORY)
file(MAKE_DIRECTORY ${debug_folder})
execute_process(COMMAND ${OBJCOPY} --only-keep-debug ${FILE} ${debug_file} RESULT_VARIABLE failed)
if(NOT failed)
  execute_process(COMMAND ${OBJCOPY} --strip-debug --add-gnu-debuglink=${debug_file} ${FILE}
    RESULT_VARIABLE failed)
endif()
if(NOT failed)
  file(CHMOD ${debug_file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
if(failed)
  message(FATAL_ERROR "Could not split the debugging information of ${FILE}")
endif()
message(STATUS "Debugging information of ${FILE}: ${debug_file}")
