# cmake -DBUILD_DIR=... -DDEST=... -DLINTIAN=... [-DFORTIFIED=OFF] -P check_lintian.cmake
# Builds the Debian package into DEST and runs Debian's own checker on it: no error, no
# warning and no hardening tag may remain (other informational tags are shown, not
# counted; the package's own overrides, each with its reason, are lintian's to apply).
include(${CMAKE_CURRENT_LIST_DIR}/make_deb.cmake)
execute_process(COMMAND ${LINTIAN} --fail-on error,warning --display-info --tag-display-limit 0
                        ${deb}
                RESULT_VARIABLE rc OUTPUT_VARIABLE tags ERROR_VARIABLE err)
message("${tags}")
# Errors and warnings, and every hardening tag (of any level): the programs are built with
# Debian's hardening flags.
# A Debug build (the sanitizer preset) has no fortified calls: they need the optimiser.
set(checked "${tags}")
if(DEFINED FORTIFIED AND NOT FORTIFIED)
  string(REGEX REPLACE "[A-Z]: [^\n]* hardening-no-fortify-functions[^\n]*" "" checked "${checked}")
endif()
string(REGEX MATCHALL "(^|\n)([EW]: [^\n]*|[A-Z]: [^\n]* hardening-[^\n]*)" bad "${checked}")
if(NOT rc EQUAL 0 OR bad)
  message(FATAL_ERROR "lintian (status ${rc}) finds errors, warnings or hardening tags in ${deb}:\n${bad}\n\n${tags}\n${err}")
endif()
file(REMOVE_RECURSE ${DEST})
