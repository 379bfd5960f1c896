#pragma once
// A shared offscreen GL context and small scenes built in code, for tests that look at what
// the renderer draws. Without a display the offscreen video driver is used; a machine with no
// GL at all skips these tests.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "render/GlContext.h"
#include "render/Renderer.h"
#include "render/Screenshot.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace rendertest {

// The process's one hidden GL window (made on first use, closed after the last test); null with the
// reason in `why` when there is no GL.
eng::render::GlContext* SharedContext(std::string& why);

#define REQUIRE_GL()                                                                                         \
    do {                                                                                                     \
        std::string why_;                                                                                    \
        if (!rendertest::SharedContext(why_)) {                                                              \
            GTEST_SKIP() << "no OpenGL context here: " << why_;                                              \
        }                                                                                                    \
    } while (0)

struct MeshSpec {
    eng::PrimitiveMesh mesh = eng::PrimitiveMesh::Box;
    glm::vec3 position{0.0f};
    glm::vec3 scale{1.0f};
    glm::vec4 color{1.0f};
    bool isGround = false;
    bool holeInterior = false;
    bool castShadows = true;
};

eng::MeshRenderer* AddMesh(eng::Engine& engine, const std::string& name, const MeshSpec& spec);
// A camera looking down at the origin from behind and above (pitch in degrees).
eng::Camera* AddCamera(eng::Engine& engine, glm::vec3 position, float pitchDegrees,
                       glm::vec4 background = {0.53f, 0.76f, 0.93f, 1.0f});
eng::Light* AddLight(eng::Engine& engine, glm::vec3 eulerDegrees, eng::LightShadows shadows);

inline const glm::vec4 kGround{0.55f, 0.75f, 0.45f, 1.0f};
inline const glm::vec4 kHoleDark{0.04f, 0.04f, 0.08f, 1.0f};

// Ground 40 x 40 with its top at y = 0, a hole of radius 2 at the origin, a camera above and
// behind it and a light from above.
struct HoleScene {
    eng::Engine engine;
    eng::Camera* camera = nullptr;
    eng::Light* light = nullptr;

    explicit HoleScene(eng::LightShadows shadows = eng::LightShadows::None);
};

// Colour of a pixel of a picture (rows from the top), 0-255 per channel.
glm::ivec4 PixelAt(const eng::render::Picture& picture, glm::vec2 point);
// Where a world point shows in the 540x960 picture.
glm::vec2 ScreenOf(const eng::Camera& camera, glm::vec3 world);
eng::render::Picture Draw(eng::render::Renderer& renderer, const eng::Engine& engine,
                          const eng::UIDrawList* ui = nullptr);
// Writes the picture to $TMPDIR/holegame-render-test-pictures, to look at.
void Keep(const eng::render::Picture& picture, const std::string& name);

} // namespace rendertest
