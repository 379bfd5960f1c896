#pragma once
// An SDL window with an OpenGL 3.3 core context and the buffers the renderer needs (depth,
// stencil, double buffering). The game's window uses it; tests and benchmarks make hidden ones,
// which with SDL_VIDEODRIVER=offscreen need no display at all.
#include <memory>
#include <string>

struct SDL_Window;

namespace eng::render {

class GlContext {
public:
    // The smallest window a player can resize to (screen units): 60 % of the design size.
    static constexpr int kMinimumWidth = 324;
    static constexpr int kMinimumHeight = 576;
    struct Settings {
        std::string title = "holegame";
        int width = 540, height = 960;
        bool hidden = false;
        bool resizable = true;
        bool fullscreen = false;
    };

    // Initialises SDL's video (once per process) and opens the window; throws RenderError
    // with SDL's reason when there is no display or no GL 3.3. Without DISPLAY or
    // WAYLAND_DISPLAY and with SDL_VIDEODRIVER unset, the offscreen driver is chosen.
    explicit GlContext(const Settings& settings);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    [[nodiscard]] SDL_Window* window() const { return _window; }
    void MakeCurrent() const;
    void Swap() const;
    // Drawable size in physical pixels (larger than the window size on high-DPI screens).
    void DrawableSize(int& width, int& height) const;
    // "OpenGL 4.5 (Core Profile) Mesa 22.3.6 on llvmpipe ..." for the log.
    [[nodiscard]] std::string Description() const;
    // True when the offscreen video driver is in use (no window on any screen).
    [[nodiscard]] bool offscreen() const { return _offscreen; }

private:
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _offscreen = false;
};

} // namespace eng::render
