# slau_layer_includes(TARGET FOLDER ...)
# Gives a layer's library, as its only include path, a folder of the build
# tree that holds links to just the source folders it may include ("core",
# "ui/commands", ...), so that an include of any other layer fails to
# compile instead of building by convention.
function(slau_layer_includes target)
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  foreach(folder ${ARGN})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
