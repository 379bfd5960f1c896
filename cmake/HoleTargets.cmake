# Per-target build settings: warnings and sanitizers are applied to our own
# targets only, never globally, so system headers and libraries stay untouched.
function(hole_configure_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wnon-virtual-dtor -Wcast-align -Wunused -Woverloaded-virtual -Wnull-dereference
    -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
  if(HOLE_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # At -O2 and above GCC 12 reports null dereferences and overlapping copies inside the
  # standard library's own inlined string and stream code, on paths that cannot happen; the
  # unoptimised dev build keeps both checks on our code.
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-null-dereference -Wno-restrict>)
  # Optimised across files, it also sees string concatenations whose length it cannot bound
  # and reports copies of impossible sizes from the same library code.
  if(CMAKE_INTERPROCEDURAL_OPTIMIZATION)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-stringop-overflow -Wno-stringop-overread>)
    target_link_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-stringop-overflow -Wno-stringop-overread>)
  endif()
  if(HOLE_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    get_target_property(_type ${target} TYPE)
    if(_type STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/SanitizerOptions.cpp)
    endif()
  endif()
endfunction()

# The include root of one source folder: a folder in the build tree that holds only a link to
# it, so `#include "core/Data.h"` resolves through the root of `core` and nothing else. A target
# sees its own root and the roots of the targets it links: an include of a layer it does not
# link fails to compile.
function(hole_include_root target scope)
  get_filename_component(_folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(_root ${PROJECT_BINARY_DIR}/include-roots/${_folder})
  file(MAKE_DIRECTORY ${_root})
  if(NOT IS_SYMLINK ${_root}/${_folder})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${_root}/${_folder} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${_root})
endfunction()

# A library of one layer: every .cpp of the folder, headers beside their sources.
function(hole_layer_library name)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(${name} STATIC ${_sources})
  hole_include_root(${name} PUBLIC)
  hole_configure_target(${name})
  if(HOLE_SANITIZE)
    # Sanitized static libraries pass the runtime on to whoever links them.
    target_link_options(${name} INTERFACE -fsanitize=address,undefined)
  endif()
endfunction()
