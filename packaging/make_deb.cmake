# Included by the package checks: builds the Debian package of BUILD_DIR into DEST (emptied
# first) and sets `deb` to its path.
file(REMOVE_RECURSE ${DEST})
execute_process(COMMAND cpack -G DEB -B ${DEST} --config ${BUILD_DIR}/CPackConfig.cmake
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(GLOB deb ${DEST}/*.deb)
list(LENGTH deb n)
if(NOT rc EQUAL 0 OR NOT n EQUAL 1)
  message(FATAL_ERROR "cpack -G DEB failed (${rc}), made: ${deb}\n${out}\n${err}")
endif()
