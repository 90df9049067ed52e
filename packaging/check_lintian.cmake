# cmake -DBUILD_DIR=... -DDEST=... -DLINTIAN=... -P check_lintian.cmake
# Builds the Debian package into DEST and runs Debian's own checker on it: no error and
# no warning may remain (informational tags are shown, not counted).
file(REMOVE_RECURSE ${DEST})
execute_process(COMMAND cpack -G DEB -B ${DEST} --config ${BUILD_DIR}/CPackConfig.cmake
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB debs ${DEST}/*.deb)
list(LENGTH debs n)
if(NOT rc EQUAL 0 OR NOT n EQUAL 1)
  message(FATAL_ERROR "cpack -G DEB failed (${rc}), made: ${debs}\n${out}\n${err}")
endif()
execute_process(COMMAND ${LINTIAN} --fail-on error,warning --display-info --no-tag-display-limit
                        ${debs}
                RESULT_VARIABLE rc OUTPUT_VARIABLE tags ERROR_VARIABLE err)
message("${tags}")
string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" bad "${tags}")
if(NOT rc EQUAL 0 OR bad)
  message(FATAL_ERROR "lintian (status ${rc}) finds errors or warnings in ${debs}:\n${tags}\n${err}")
endif()
file(REMOVE_RECURSE ${DEST})
