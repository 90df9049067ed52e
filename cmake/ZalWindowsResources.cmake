# The Windows resources of our executables: the icon made from the program's artwork, an
# application manifest (common controls 6, per-monitor DPI awareness, UTF-8, no elevation)
# and a version block, compiled by windres. Included once from the top directory of a
# Windows build; each executable then takes them with one line:
#   zal_windows_resources(<target> "<what it is, as Explorer shows it>")
enable_language(RC)

set(zal_resources_src ${PROJECT_SOURCE_DIR}/packaging/windows/resources)
set(zal_artwork ${PROJECT_SOURCE_DIR}/src/dialogs/resources)
set(ZAL_WINDOWS_ICON ${CMAKE_BINARY_DIR}/resources/zalconfig.ico)

# The sizes Windows asks for at 100 to 200 % (small icons 16 to 32, large ones 32 to 64,
# Explorer's largest 256). 16, 32 and 48 are the hand-drawn pictures; the others are
# rendered from the drawing.
find_program(ZAL_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(ZAL_IMAGEMAGICK_CONVERT convert REQUIRED)
set(zal_icon_pngs)
foreach(size 16 20 24 32 40 48 64 256)
  if(EXISTS ${zal_artwork}/zalconfig-${size}.png)
    list(APPEND zal_icon_pngs ${zal_artwork}/zalconfig-${size}.png)
  else()
    set(png ${CMAKE_BINARY_DIR}/resources/zalconfig-${size}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/resources
      COMMAND ${ZAL_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${zal_artwork}/zalconfig.svg
      DEPENDS ${zal_artwork}/zalconfig.svg
      COMMENT "Rendering the icon at ${size} pixels")
    list(APPEND zal_icon_pngs ${png})
  endif()
endforeach()
# -strip: no dates in the embedded PNG, so that the same artwork makes the same bytes.
add_custom_command(
  OUTPUT ${ZAL_WINDOWS_ICON}
  COMMAND ${ZAL_IMAGEMAGICK_CONVERT} ${zal_icon_pngs} -strip ${ZAL_WINDOWS_ICON}
  DEPENDS ${zal_icon_pngs}
  COMMENT "Making the Windows icon from the program's artwork")
add_custom_target(zal_windows_icon DEPENDS ${ZAL_WINDOWS_ICON})

function(zal_windows_resources target description)
  set(ZAL_RC_TARGET ${target})
  set(ZAL_RC_DESCRIPTION ${description})
  set(ZAL_ICON ${ZAL_WINDOWS_ICON})
  set(ZAL_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  configure_file(${zal_resources_src}/app.manifest.in ${ZAL_MANIFEST} @ONLY)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${zal_resources_src}/app.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${ZAL_WINDOWS_ICON};${ZAL_MANIFEST}")
  target_sources(${target} PRIVATE ${rc})
  add_dependencies(${target} zal_windows_icon)
endfunction()
