#pragma once
// The textures of meshes that show one (MeshRenderer::mainTexture, the paint): each such mesh
// is drawn a second time over its flat colour, with the texture wrapped as the ray casts report
// it (PrimitiveTexCoord.h), lit like the scene and blended with the texture's alpha. Few
// objects carry a texture, so each is one small draw of its own.
#include "engine/Engine.h"
#include "render/GlApi.h"
#include "render/GpuMesh.h"
#include "render/SceneCollector.h"
#include "render/ShaderProgram.h"

#include <functional>
#include <memory>
#include <vector>

namespace eng::render {

class PaintedMeshes {
public:
    explicit PaintedMeshes(GlslDialect dialect);
    ~PaintedMeshes();
    PaintedMeshes(const PaintedMeshes&) = delete;
    PaintedMeshes& operator=(const PaintedMeshes&) = delete;

    // Takes the frame's textured renderers (those the collector found in view).
    void Collect(const FrameScene& scene);
    // Draws them into the bound target over the opaque picture (depth tested, not written);
    // `textureOf` turns a texture id into a GL texture (0: none yet, left out). Returns the
    // number of draw calls.
    int Draw(const glm::mat4& viewProjection, const LightView& light, bool flipY,
             const std::vector<std::unique_ptr<GpuMesh>>& meshes,
             const std::function<GLuint(int)>& textureOf);

private:
    struct Item {
        PrimitiveMesh mesh;
        int texture;
        bool ground;
    };
    ShaderProgram _program;
    GLuint _instanceBuffer = 0;
    std::vector<Item> _items;
    std::vector<Instance> _instances;
};

} // namespace eng::render
