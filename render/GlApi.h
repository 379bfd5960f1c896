#pragma once
// The OpenGL entry points: through libepoxy on the desktop, Emscripten's GLES 3 (WebGL 2)
// headers in the browser. The renderer keeps inside GLES 3.0, so both offer all it calls.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
