#include "render/GlContext.h"

#include <SDL.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif

#include "render/GlApi.h"
#include "render/RenderError.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace eng::render {

namespace {
#ifdef __EMSCRIPTEN__
void PinDriverModules() {} // the browser's WebGL is no module of ours
#else
// The GL driver is unloaded when the last context goes; its one-time allocations then look
// like leaks to the leak checker of the sanitizer builds. Keeping the driver's modules loaded
// until the process ends (as a driver normally is) keeps those allocations reachable.
void PinDriverModules() {
    std::vector<std::string> paths;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libGLX_mesa") ||
                         std::strstr(name, "libEGL_mesa") || std::strstr(name, "libLLVM") ||
                         std::strstr(name, "libgallium"))) {
                static_cast<std::vector<std::string>*>(out)->push_back(name);
            }
            return 0;
        },
        &paths);
    for (const std::string& path : paths) {
        dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
}
#endif

[[maybe_unused]] bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}
} // namespace

// The system's D-Bus library, which SDL uses for screen savers and input methods, keeps a
// read buffer it never frees; sanitizer builds would fail every windowed run on it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

GlContext::GlContext(const Settings& s) {
#ifndef __EMSCRIPTEN__ // a page always has its canvas
    if (!std::getenv("SDL_VIDEODRIVER") && !HasDisplay()) {
        // No screen: render into memory rather than fail, so pictures can still be taken.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw RenderError(std::string("no video: ") + SDL_GetError() +
                          " (without a display, set SDL_VIDEODRIVER=offscreen)");
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    _offscreen = driver && std::strcmp(driver, "offscreen") == 0;
#ifdef __EMSCRIPTEN__
    // GLES 3.0 is WebGL 2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.hidden) {
        flags |= SDL_WINDOW_HIDDEN;
    }
    if (s.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (s.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    _window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                               s.height, flags);
    if (!_window) {
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw RenderError("cannot open a " + std::to_string(s.width) + "x" + std::to_string(s.height) +
                          " OpenGL window: " + why);
    }
    if (s.resizable) {
        // The interface scales with the picture: below 60 % of its 540x960 design size the
        // smallest square buttons (72 units) would shrink under a fingertip's 43 pixels.
        SDL_SetWindowMinimumSize(_window, kMinimumWidth, kMinimumHeight);
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw RenderError("no OpenGL 3.3 core context: " + why);
    }
    SDL_GL_MakeCurrent(_window, _context);
    PinDriverModules();
}

GlContext::~GlContext() {
    SDL_GL_MakeCurrent(_window, nullptr);
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::MakeCurrent() const {
    SDL_GL_MakeCurrent(_window, _context);
}
void GlContext::Swap() const {
    SDL_GL_SwapWindow(_window);
}
void GlContext::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(_window, &width, &height);
}

std::string GlContext::Description() const {
    auto str = [](GLenum name) {
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "?");
    };
    return "OpenGL " + str(GL_VERSION) + " on " + str(GL_RENDERER);
}

} // namespace eng::render
