# Fails when a source file under src/ includes a header of a layer above its own, or when
# a header or source names a window system where none may be named. Run by the build
# (target zal_layer_check) before the libraries it guards:
#   cmake -DSRC=<src folder> -P check_layers.cmake
#
# The layers from the bottom up; each may include its own headers and those of the layers
# before it in this list.
set(layers platform link config framework dialogs app)

set(problems "")
set(below "")
foreach(layer IN LISTS layers)
  list(APPEND below ${layer})
  file(GLOB_RECURSE files "${SRC}/${layer}/*.h" "${SRC}/${layer}/*.cpp")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH rel "${SRC}" "${file}")
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS includes)
      if(line MATCHES "#[ \t]*include[ \t]*\"([A-Za-z0-9_]+)/")
        set(target "${CMAKE_MATCH_1}")
        list(FIND layers "${target}" known)
        list(FIND below "${target}" allowed)
        if(known GREATER -1 AND allowed EQUAL -1)
          string(APPEND problems "  ${rel}: includes ${target}/, a layer above ${layer}/\n")
        endif()
      endif()
      # The framework's public headers and the program's dialogs and application name no
      # window system: Qt stays in framework/qt/, Win32 in framework/win32/.
      set(windowless FALSE)
      if(rel MATCHES "^framework/[^/]+$" AND rel MATCHES "\\.h$")
        set(windowless TRUE)
      elseif(rel MATCHES "^(dialogs|app)/")
        set(windowless TRUE)
      endif()
      if(windowless AND line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*|windows\\.h|commctrl\\.h)>")
        string(APPEND problems "  ${rel}: includes <${CMAKE_MATCH_1}>, a window system's header\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Includes that break the layers (platform, link, config, framework, dialogs, app):\n${problems}")
endif()
