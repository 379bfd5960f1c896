/*
 * Asks the X server for the window's present size, and returns nothing when the build lacks X11,
 * the window is null, another driver is in use or a query fails.
 */
#include "app/WindowSystemSize.h"

#include <SDL.h>
#include <SDL_syswm.h>

std::optional<glm::ivec2> WindowSystemSize(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(HOLE_HAS_X11)
    SDL_SysWMinfo info;
    // SDL reads this version before filling the struct, so it must be set first.
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) != 0 &&
            attributes.width > 0 && attributes.height > 0) {
            return glm::ivec2(attributes.width, attributes.height);
        }
    }
#else
    (void)window;
#endif
    return std::nullopt;
}
