# Read by cpack for each generator: the zip unpacks into one folder of its own; the
# installer puts the files into the folder the user chooses.
if(CPACK_GENERATOR STREQUAL "ZIP")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
endif()
