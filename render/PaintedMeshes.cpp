/*
 * Turns the frame's painted items into draw calls of one instance each. Collect fills two parallel
 * vectors, one saying what to bind for a draw and one holding the data the GPU reads. Draw uploads
 * the second vector whole and walks the first, using the item's index as its place in the buffer,
 * so both must keep the same length and order.
 */
#include "render/PaintedMeshes.h"

namespace eng::render {

PaintedMeshes::PaintedMeshes(GlslDialect dialect)
    : _program("painted.vert.glsl", "painted.frag.glsl", dialect) {
    glGenBuffers(1, &_instanceBuffer);
}

PaintedMeshes::~PaintedMeshes() {
    glDeleteBuffers(1, &_instanceBuffer);
}

void PaintedMeshes::Collect(const FrameScene& scene) {
    _items.clear();
    _instances.clear();
    for (const PaintedItem& item : scene.painted) {
        _items.push_back({item.mesh, item.texture, item.ground});
        _instances.push_back({item.model, glm::vec4(1.0f), glm::vec4(0.0f)});
    }
}

int PaintedMeshes::Draw(const glm::mat4& viewProjection, const LightView& light, bool flipY,
                        const std::vector<std::unique_ptr<GpuMesh>>& meshes,
                        const std::function<GLuint(int)>& textureOf) {
    if (_items.empty()) {
        return 0;
    }
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(Instance)),
                 _instances.data(), GL_STREAM_DRAW);
    _program.Use();
    _program.Set("uViewProjection", viewProjection);
    _program.Set("uToLight", -light.direction);
    _program.Set("uLightColor", light.present ? light.color : glm::vec3(1.0f));
    _program.Set("uIntensity", light.present ? light.intensity : 0.0f);
    _program.Set("uAmbient", light.present ? light.ambient : 1.0f);
    _program.Set("uNormalSign", flipY ? 1.0f : -1.0f);
    _program.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // The same triangles as the colour under them: pulled a little towards the viewer.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that paint does not thin an opaque target: 0.5 over 1 gives
    // 0.5 + 1 * 0.5 = 1, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    int calls = 0;
    for (std::size_t i = 0; i < _items.size(); ++i) {
        // An empty `textureOf` counts as no texture. A skipped item still holds its slot in the
        // buffer, so `i` stays right for those after it.
        const GLuint texture = textureOf ? textureOf(_items[i].texture) : 0;
        if (!texture) {
            continue;
        }
        // Paint on the ground is cut by the hole like the ground itself.
        if (_items[i].ground) {
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        } else {
            glDisable(GL_STENCIL_TEST);
        }
        _program.Set("uMesh", MeshIndex(_items[i].mesh));
        glBindTexture(GL_TEXTURE_2D, texture);
        meshes[static_cast<std::size_t>(MeshIndex(_items[i].mesh))]->DrawInstanced(_instanceBuffer, i, 1);
        ++calls;
    }
    // Puts back depth writes and GL_LESS, which the passes that follow in the frame count on.
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    return calls;
}

} // namespace eng::render
