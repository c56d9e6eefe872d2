# Helpers shared by the folders: a library from every source below a folder, a test executable per folder.

# tavrel_sources(VAR dir...) collects the .cpp files below the given folders.
function(tavrel_sources var)
  set(files)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND files ${found})
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# tavrel_library(NAME KIND dir... ) builds a shared library or plug-in from a folder's sources.
function(tavrel_library name kind)
  tavrel_sources(srcs ${ARGN})
  if(NOT srcs)
    message(FATAL_ERROR "${name}: no sources")
  endif()
  add_library(${name} ${kind} ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  set_target_properties(${name} PROPERTIES PREFIX "lib")
endfunction()

