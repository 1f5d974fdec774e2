# graz_public_headers(<target> <path>...): what the target's dependants may
# include. Each path (a folder or a header of the source tree) is linked into
# a folder of the build tree under its own name ("engine/scene/Node.h"), and
# that folder, not the source root, is the target's public include folder.
# An include of a layer the target does not link to then fails to compile.
function(graz_public_headers target)
  set(root "${CMAKE_BINARY_DIR}/include/${target}")
  foreach(path ${ARGN})
    if(NOT EXISTS "${PROJECT_SOURCE_DIR}/${path}")
      message(FATAL_ERROR "graz_public_headers(${target}): no ${path} in the source tree")
    endif()
    get_filename_component(parent "${root}/${path}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    if(NOT IS_SYMLINK "${root}/${path}")
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${path}" "${root}/${path}" SYMBOLIC)
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE "${root}")
  else()
    target_include_directories(${target} PUBLIC "${root}")
  endif()
endfunction()
