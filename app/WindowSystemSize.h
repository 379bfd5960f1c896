#pragma once
// The size a window really has on its screen, asked of the window system itself. Without a
// window manager SDL's own idea of the size goes wrong: a fullscreen request that nobody
// carries out still reports the screen's size, and leaving fullscreen keeps reporting it,
// while the window and its GL drawable stay as they were. Kept apart from Window.cpp because
// the X11 headers define names (None, Bool, Status) that clash with the game's.
#include <glm/vec2.hpp>
#include <optional>

struct SDL_Window;

// The window's size in pixels where the window system can be asked (X11); nothing elsewhere.
[[nodiscard]] std::optional<glm::ivec2> WindowSystemSize(SDL_Window* window);
