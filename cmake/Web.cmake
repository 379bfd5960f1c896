# The browser build: emcmake with the Emscripten toolchain. SDL2 and Bullet come from
# scripts/web-deps (Debian's source packages built for WebAssembly) in HOLE_WEB_DEPS; the
# header-only libraries are Debian's, seen through a folder of links to just their headers, so
# no glibc header ever shadows Emscripten's own C library.
set(HOLE_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "SDL2 and Bullet built for WebAssembly")
if(NOT EXISTS "${HOLE_WEB_DEPS}/lib/libSDL2.a" OR NOT EXISTS "${HOLE_WEB_DEPS}/lib/libBulletDynamics.a")
  message(FATAL_ERROR "no SDL2 or Bullet for WebAssembly in ${HOLE_WEB_DEPS}: run scripts/web-deps build (scripts/web does)")
endif()
set(HOLE_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(HOLE_BUILD_BENCH OFF CACHE BOOL "" FORCE)
set(HOLE_SANITIZE OFF CACHE BOOL "" FORCE)

set(_headers "${CMAKE_BINARY_DIR}/system-headers")
file(MAKE_DIRECTORY "${_headers}")
foreach(_dir nlohmann glm CLI stb)
  if(NOT EXISTS "/usr/include/${_dir}")
    message(FATAL_ERROR "/usr/include/${_dir} is missing: scripts/install-deps installs it")
  endif()
  file(CREATE_LINK "/usr/include/${_dir}" "${_headers}/${_dir}" SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${_headers}")
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE "${_headers}")
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE "${_headers}")
# The page runs on one thread: without SharedArrayBuffer (which needs special server headers)
# there are no threads, and the store writes its saves at once.
add_library(Threads::Threads INTERFACE IMPORTED)

set(BULLET_INCLUDE_DIRS "${HOLE_WEB_DEPS}/include/bullet")
set(BULLET_LIBRARIES "${HOLE_WEB_DEPS}/lib/libBulletDynamics.a" "${HOLE_WEB_DEPS}/lib/libBulletCollision.a"
    "${HOLE_WEB_DEPS}/lib/libLinearMath.a")
add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES IMPORTED_LOCATION "${HOLE_WEB_DEPS}/lib/libSDL2.a"
                      INTERFACE_INCLUDE_DIRECTORIES "${HOLE_WEB_DEPS}/include/SDL2"
                      # -I, ahead of the SDL 1 headers Emscripten puts on every include path
                      IMPORTED_NO_SYSTEM ON)
add_library(hole_web_stb STATIC "${PROJECT_SOURCE_DIR}/cmake/WebStb.cpp")
target_include_directories(hole_web_stb SYSTEM PUBLIC "${_headers}/stb")

# C++20 headers this Emscripten's C++ library lacks (see the files for why).
include_directories(SYSTEM "${PROJECT_SOURCE_DIR}/cmake/web-include")

# C++ exceptions carry the game's errors (content, options, renderer): keep them catchable.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
