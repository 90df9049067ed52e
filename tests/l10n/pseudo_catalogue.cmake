# The pseudo-language that the dialog tests run in, for either backend: every text longer,
# accented and bracketed, made from the template at build time and put beside the program
# in the build tree as locale/qps/ (never installed). Target zal_pseudo_catalogue.
find_program(ZAL_PYTHON3 python3 REQUIRED)

set(zal_pseudo_po ${CMAKE_CURRENT_BINARY_DIR}/qps.po)
set(zal_pseudo_mo ${ZAL_LOCALE_DIR}/qps/LC_MESSAGES/${ZAL_TEXT_DOMAIN}.mo)
add_custom_command(
  OUTPUT ${zal_pseudo_mo}
  COMMAND ${ZAL_PYTHON3} ${CMAKE_CURRENT_LIST_DIR}/make_pseudo_po.py ${ZAL_BUILT_POT} ${zal_pseudo_po}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ZAL_LOCALE_DIR}/qps/LC_MESSAGES
  COMMAND ${ZAL_MSGFMT} --check --output-file=${zal_pseudo_mo} ${zal_pseudo_po}
  DEPENDS ${ZAL_BUILT_POT} ${CMAKE_CURRENT_LIST_DIR}/make_pseudo_po.py
  COMMENT "Making the pseudo-language of the tests"
  VERBATIM)
add_custom_target(zal_pseudo_catalogue ALL DEPENDS ${zal_pseudo_mo})
add_dependencies(zal_pseudo_catalogue zalconfig_catalogues)
