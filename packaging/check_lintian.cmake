# cmake -DBUILD_DIR=... -DDEST=... -DLINTIAN=... -P check_lintian.cmake
# Builds the Debian package into DEST and runs Debian's own checker on it: no error and
# no warning may remain (informational tags are shown, not counted; the package's own
# overrides, each with its reason, are lintian's to apply).
include(${CMAKE_CURRENT_LIST_DIR}/make_deb.cmake)
execute_process(COMMAND ${LINTIAN} --fail-on error,warning --display-info --tag-display-limit 0
                        ${deb}
                RESULT_VARIABLE rc OUTPUT_VARIABLE tags ERROR_VARIABLE err)
message("${tags}")
string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" bad "${tags}")
if(NOT rc EQUAL 0 OR bad)
  message(FATAL_ERROR "lintian (status ${rc}) finds errors or warnings in ${deb}:\n${tags}\n${err}")
endif()
file(REMOVE_RECURSE ${DEST})
