# The page: holegame.html, .js, .wasm and .data (the content folder, the shaders and the fonts,
# preloaded into the page's file system at the paths the game reads them from).
target_compile_definitions(hole_app PUBLIC HOLE_CONTENT_DIR="/content")
add_library(hole_window STATIC ${_window_sources})
target_link_libraries(hole_window PUBLIC hole_app hole_render)
hole_configure_target(hole_window)

add_executable(holegame ${CMAKE_CURRENT_SOURCE_DIR}/web/WebMain.cpp)
target_link_libraries(holegame PRIVATE hole_window)
hole_configure_target(holegame)
set_target_properties(holegame PROPERTIES SUFFIX ".html")

set(_fonts /usr/share/fonts/truetype/dejavu)
set(_web ${CMAKE_CURRENT_SOURCE_DIR}/web)
target_link_options(holegame PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  # This emcc hands its HTML minifier a malformed command line; the page is small anyway.
  -sMINIFY_HTML=0
  -lidbfs.js
  # The browser test breaks the stored save through the page's file system.
  -sEXPORTED_RUNTIME_METHODS=FS
  "SHELL:--shell-file ${_web}/shell.html"
  "SHELL:--pre-js ${_web}/pre.js"
  "SHELL:--exclude-file *.md"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/render/shaders@/shaders"
  "SHELL:--preload-file ${_fonts}/DejaVuSans.ttf@${_fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${_fonts}/DejaVuSans-Bold.ttf@${_fonts}/DejaVuSans-Bold.ttf")
# The page is linked again when what it packs or wraps changes.
file(GLOB_RECURSE _packed CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/* ${PROJECT_SOURCE_DIR}/render/shaders/*)
set_property(TARGET holegame APPEND PROPERTY LINK_DEPENDS ${_web}/shell.html ${_web}/pre.js ${_packed})
# The page and its files land at the top of the build folder: build/web/holegame.html.
set_target_properties(holegame PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
