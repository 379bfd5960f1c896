#pragma once
// Runs the engine's queued texture passes (engine/graphics/TexturePasses.h) on the GPU: copies
// through copy.frag.glsl and material passes through the material's own fragment shader, each
// drawn as one triangle over the destination render texture. Render textures are made on
// first use, cleared to transparent, and kept in the renderer's table by texture id, beside the
// interface's captured pictures. A pass whose shader or textures cannot be had is left out
// with one log line, so a broken paint costs the paint, not the frame.
#include "engine/graphics/TexturePasses.h"
#include "render/GlApi.h"
#include "render/RenderTarget.h"
#include "render/ShaderProgram.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace eng::render {

class UIRenderer;

class TexturePassRenderer {
public:
    using Targets = std::map<int, std::unique_ptr<RenderTarget>>;

    // `targets` and `ui` must outlive this; marks the engine's queue as drawn for its lifetime.
    TexturePassRenderer(GlslDialect dialect, Targets& targets, RenderTargetSpares& spares, UIRenderer& ui);
    ~TexturePassRenderer();
    TexturePassRenderer(const TexturePassRenderer&) = delete;
    TexturePassRenderer& operator=(const TexturePassRenderer&) = delete;

    // Runs every queued pass in order; returns how many were drawn.
    int RunQueued();
    // The render target of a render texture id (made on first use); null for other ids.
    RenderTarget* TargetFor(int id);
    // A render texture's pixels as RGBA rows, bottom row (v = 0) first; empty for other ids.
    [[nodiscard]] std::vector<uint8_t> Read(int id);

private:
    bool Run(const TexturePass& pass);
    ShaderProgram* ProgramFor(const std::string& shader);
    GLuint SourceTexture(int id);
    void Report(const std::string& problem);

    GlslDialect _dialect;
    Targets& _targets;
    RenderTargetSpares& _spares;
    UIRenderer& _ui;
    GLuint _vao = 0;
    std::map<std::string, std::unique_ptr<ShaderProgram>> _programs;
    std::set<std::string> _reported;
};

} // namespace eng::render
