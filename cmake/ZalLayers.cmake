# One library per layer, each with an include root that holds its own folder alone.
#
# A layer's sources include its headers as "<layer>/file.h" (and "<layer>/<sub>/file.h").
# The root of layer L is <build>/include/L, holding one link, L, to the layer's folder; a
# library gets the roots of the libraries it links, so "config/..." does not resolve from
# link/ or platform/, and an include that runs up fails the build.

# zal_layer_include_root(TARGET LAYER): TARGET's sources are the folder of LAYER (the
# current source folder), included as "LAYER/...".
function(zal_layer_include_root target layer)
  set(root ${CMAKE_BINARY_DIR}/include/${layer})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${layer} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
