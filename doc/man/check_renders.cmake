# cmake -DGROFF=... -DPAGE=page.1 -P check_renders.cmake
# Fails when groff warns about anything in the page (unknown macros, bad escapes, ...).
execute_process(
  COMMAND ${GROFF} -t -man -Tutf8 -ww -z ${PAGE}
  RESULT_VARIABLE rc ERROR_VARIABLE warnings OUTPUT_QUIET)
if(NOT rc EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "${PAGE} does not render cleanly (status ${rc}):\n${warnings}")
endif()
