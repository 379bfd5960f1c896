/*
 * Turns trails, particles and world texts into triangles on the CPU and draws them from one
 * streamed vertex buffer. Collect works out the camera's axes and fills a Geometry with one list
 * per kind; Draw uploads the lists held in _geometry back to back and draws trails, then
 * particles, then texts. Laying out text can add glyphs to the font atlas, so the texture given to
 * Draw must match the atlas as it stands after Collect. The constructor, Draw and the destructor
 * need a current GL context.
 */
#include "render/EffectsRenderer.h"

#include "engine/GameObject.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/TextMesh.h"
#include "engine/graphics/TrailRenderer.h"
#include "engine/ui/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>

namespace eng::render {

namespace {

// Two triangles over the corners a b c d, going round.
void AddQuad(std::vector<EffectsRenderer::Vertex>& out, const EffectsRenderer::Vertex& a,
             const EffectsRenderer::Vertex& b, const EffectsRenderer::Vertex& c,
             const EffectsRenderer::Vertex& d) {
    // The triangles abc and acd share the diagonal a-c; corners given out of order would fold the
    // quad over itself.
    out.insert(out.end(), {a, b, c, a, c, d});
}

struct Facing {
    glm::vec3 position, right, up;
};

// Builds a ribbon per trail: each point gets a left and a right vertex, pushed apart across the
// line of sight, and neighbouring pairs are joined by a quad. The position along the trail, 0 to
// 1, picks width and colour.
void CollectTrails(const Facing& eye, std::vector<EffectsRenderer::Vertex>& out) {
    std::vector<float> along;
    TrailRenderer::Enabled().ForEach([&](const TrailRenderer& t) {
        const TrailRenderer* trail = &t;
        const auto& points = trail->points();
        const std::size_t n = points.size();
        // A single point has no direction, and n - 1 would be a zero divisor below.
        if (n < 2) {
            return;
        }
        along.assign(n, 0.0f);
        for (std::size_t i = 1; i < n; ++i) {
            along[i] = along[i - 1] + glm::distance(points[i - 1].position, points[i].position);
        }
        // Distances 0, 3 and 4 become 0, 0.75 and 1. With almost no length the index is used
        // instead, 0, 0.5 and 1 for three points, which also avoids dividing by zero.
        const float length = along[n - 1];
        for (std::size_t i = 0; i < n; ++i) {
            // An object that stood still for a while still shows its trail's colours in order.
            along[i] = length > 1e-5f ? along[i] / length : static_cast<float>(i) / static_cast<float>(n - 1);
        }
        EffectsRenderer::Vertex previousLeft{}, previousRight{};
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec3 p = points[i].position;
            // Taken across both neighbours, so the ribbon bends smoothly; the clamped indices make
            // it one-sided at the two ends.
            const glm::vec3 tangent =
                points[i == 0 ? 0 : i - 1].position - points[std::min(i + 1, n - 1)].position;
            // Perpendicular to both the trail and the line to the eye, which turns the ribbon's
            // flat side to the camera. It vanishes when the trail runs straight at the eye or the
            // neighbours coincide; the camera's right then stands in.
            glm::vec3 side = glm::cross(tangent, eye.position - p);
            const float sideLength = glm::length(side);
            side = sideLength > 1e-6f ? side / sideLength : eye.right;
            // A negative width would swap left and right, so it is raised to 0.
            const float half = std::max(trail->WidthAt(along[i]), 0.0f) * 0.5f;
            const glm::vec4 color = trail->ColorAt(along[i]);
            const EffectsRenderer::Vertex left{p + side * half, glm::vec2(0.0f, along[i]), color};
            const EffectsRenderer::Vertex right{p - side * half, glm::vec2(1.0f, along[i]), color};
            // The first point only sets the starting edge: n points give n - 1 quads.
            if (i > 0) {
                AddQuad(out, previousLeft, previousRight, right, left);
            }
            previousLeft = left;
            previousRight = right;
        }
    });
}

void CollectParticles(const Facing& eye, std::vector<EffectsRenderer::Vertex>& out) {
    ParticleSystem::Enabled().ForEach([&](const ParticleSystem& system) {
        for (const ParticleSystem::Particle& p : system.particles) {
            if (p.size <= 0.0f || p.color.a <= 0.0f) {
                continue;
            }
            // size is the full edge of the square, so each corner lies half of it from the centre
            // along either axis.
            const glm::vec3 r = eye.right * (p.size * 0.5f);
            const glm::vec3 u = eye.up * (p.size * 0.5f);
            AddQuad(out, {p.position - r + u, glm::vec2(0, 0), p.color},
                    {p.position + r + u, glm::vec2(1, 0), p.color},
                    {p.position + r - u, glm::vec2(1, 1), p.color},
                    {p.position - r - u, glm::vec2(0, 1), p.color});
        }
    });
}

// Lays one text out centred on its object. Returns false when the atlas moved its glyphs while
// the text was laid out (its uvs are then stale and it must be laid out again).
bool LayOutText(const TextMesh& mesh, const Facing& eye, std::vector<EffectsRenderer::Vertex>& out) {
    FontAtlas& atlas = FontAtlas::Get();
    // Read before the first glyph lookup, so that any move of the glyphs during this layout shows
    // in the comparison at the end.
    const uint64_t generation = atlas.uvGeneration();
    const FontAtlas::Face face = mesh.bold ? FontAtlas::Face::Bold : FontAtlas::Face::Regular;
    const std::u32string text = FontAtlas::DecodeUtf8(mesh.text);
    const Transform& t = mesh.transform();
    const glm::mat4 model = t.localToWorldMatrix();
    // The columns' lengths are the scales of the three axes. The largest applies to the whole
    // text, so a scale of (1, 2, 1) doubles it without stretching.
    const float objectScale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                        glm::length(glm::vec3(model[2]))});
    const float ascent = atlas.Ascent(face);
    const float descent = atlas.Descent(face);
    const float lineHeight = ascent - descent;
    if (lineHeight <= 0.0f) {
        return true; // no font: nothing to draw
    }
    // fontSize is the height of a line before the object's scale: size 0.5, scale 2 and a 40-pixel
    // line give 0.025, so the line is 1 unit high.
    const float scale = mesh.fontSize * objectScale / lineHeight; // world units per atlas pixel

    // Kerning depends on the next character, so the last one adds only its own advance. Measuring
    // and drawing share this function, which keeps the text centred.
    auto advance = [&](std::size_t i) {
        float a = atlas.GetGlyph(text[i], face).advance;
        if (i + 1 < text.size()) {
            a += atlas.Kerning(text[i], text[i + 1], face);
        }
        return a;
    };
    float width = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        width += advance(i);
    }

    const glm::vec3 right = mesh.faceCamera ? eye.right : t.rotation() * glm::vec3(1, 0, 0);
    const glm::vec3 up = mesh.faceCamera ? eye.up : t.rotation() * glm::vec3(0, 1, 0);
    const glm::vec3 origin = glm::vec3(model[3]);
    // Layout runs in atlas pixels, y down from the baseline; the line's middle sits on the origin.
    auto place = [&](glm::vec2 pixel) { return origin + (right * pixel.x - up * pixel.y) * scale; };
    // Descent is negative. With ascent 30 and descent -10 the baseline is at 10, and the line runs
    // from -20 to 20 around the origin.
    const float baseline = (ascent + descent) * 0.5f;
    auto line = [&](glm::vec2 shift, const glm::vec4& color) {
        float x = -width * 0.5f;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const FontAtlas::Glyph glyph = atlas.GetGlyph(text[i], face); // a copy: the atlas may grow
            // A glyph without a width, such as a space, draws nothing but still moves x on.
            if (glyph.size.x > 0.0f) {
                const glm::vec2 a = glm::vec2(x, baseline) + glyph.offset + shift;
                const glm::vec2 b = a + glyph.size;
                AddQuad(out, {place(a), glyph.uvMin, color},
                        {place({b.x, a.y}), {glyph.uvMax.x, glyph.uvMin.y}, color},
                        {place(b), glyph.uvMax, color},
                        {place({a.x, b.y}), {glyph.uvMin.x, glyph.uvMax.y}, color});
            }
            x += advance(i);
        }
    };
    // outlineWidth is a fraction of the line height: 0.05 of 40 pixels shifts the copies by 2. The
    // rim's alpha is multiplied by the text's, so both fade together.
    if (mesh.outlineWidth > 0.0f && mesh.outlineColor.a > 0.0f) {
        // The line eight times around its place in the outline colour, then itself on top.
        const float w = mesh.outlineWidth * lineHeight;
        glm::vec4 rim = mesh.outlineColor;
        rim.a *= mesh.color.a;
        for (int k = 0; k < 8; ++k) {
            const float angle = static_cast<float>(k) * 0.785398f;
            line(glm::vec2(std::cos(angle), std::sin(angle)) * w, rim);
        }
    }
    line(glm::vec2(0.0f), mesh.color);
    return atlas.uvGeneration() == generation;
}

void CollectTexts(const Facing& eye, std::vector<EffectsRenderer::Vertex>& out) {
    const std::vector<TextMesh*> meshes = TextMesh::Enabled().Items();
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Drops the first round's quads, whose uvs may point at places the glyphs have left.
        out.clear();
        bool fresh = true;
        for (const TextMesh* mesh : meshes) {
            if (!mesh->text.empty() && mesh->color.a > 0.0f && mesh->fontSize > 0.0f) {
                // The layout call stands first so that it runs for every text. Behind a false
                // fresh it would be skipped, and the remaining glyphs would be missing from the
                // atlas before the second round.
                fresh = LayOutText(*mesh, eye, out) && fresh;
            }
        }
        if (fresh) {
            return; // every glyph is now in the atlas, so a second round never grows it
        }
    }
}

} // namespace

void EffectsRenderer::Geometry::Clear() {
    trails.clear();
    particles.clear();
    texts.clear();
}

EffectsRenderer::EffectsRenderer(GlslDialect dialect)
    : _program("effects.vert.glsl", "effects.frag.glsl", dialect) {
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    // Must be bound before the attribute calls, because each of them stores the current buffer in
    // the vertex array.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glBindVertexArray(0);
}

EffectsRenderer::~EffectsRenderer() {
    glDeleteBuffers(1, &_vbo);
    glDeleteVertexArrays(1, &_vao);
}

// The effects are those enabled in the process, which are the current engine's: each kind
// keeps its own enabled set, so this walks no object lists.
void EffectsRenderer::Collect(const Engine& /*engine*/, const CameraView& camera, Geometry& out) {
    // Cleared even without a camera, so no geometry of an earlier frame is left to draw.
    out.Clear();
    if (!camera.present) {
        return;
    }
    const glm::vec3 forward = glm::normalize(camera.forward);
    // With up +y and forward +z this gives +x. Up is then rebuilt from the two, so the axes are
    // perpendicular even when camera.up is not quite. Forward must not be zero or parallel to up.
    const glm::vec3 right = glm::normalize(glm::cross(camera.up, forward)); // the world is left-handed
    const Facing eye{camera.position, right, glm::cross(forward, right)};
    CollectTrails(eye, out.trails);
    CollectParticles(eye, out.particles);
    CollectTexts(eye, out.texts);
}

int EffectsRenderer::DrawRange(std::size_t first, std::size_t count, bool coverage) {
    // An empty range costs no draw call and adds 0 to the count Draw returns.
    if (count == 0) {
        return 0;
    }
    _program.Set("uCoverageOnly", coverage ? 1 : 0);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
    return 1;
}

int EffectsRenderer::Draw(const glm::mat4& viewProjection, GLuint fontTexture) {
    const Geometry& g = _geometry;
    if (g.trails.empty() && g.particles.empty() && g.texts.empty()) {
        return 0;
    }
    // All three kinds in one upload, each drawn from its own range.
    _staging.clear();
    _staging.insert(_staging.end(), g.trails.begin(), g.trails.end());
    _staging.insert(_staging.end(), g.particles.begin(), g.particles.end());
    _staging.insert(_staging.end(), g.texts.begin(), g.texts.end());
    glBindVertexArray(_vao);
    // Binding the vertex array does not restore this binding, which the uploads below depend on.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // _capacity counts vertices. From 600, a need of 700 grows it to 1200 and a need of 1500 to
    // 1500. Reallocating discards the old contents, which is fine as everything is uploaded next.
    if (_staging.size() > _capacity) {
        _capacity = std::max(_staging.size(), _capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacity * sizeof(Vertex)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_staging.size() * sizeof(Vertex)),
                    _staging.data());

    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where the
    // colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The scene still hides the effects, but see-through quads do not block those drawn after
    // them.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE); // strips twist, and texts may be seen from behind
    _program.Use();
    _program.Set("uViewProjection", viewProjection);
    _program.Set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    int calls = DrawRange(0, g.trails.size(), false);
    calls += DrawRange(g.trails.size(), g.particles.size(), false);
    // Ranges start where the previous kind ended: after 12 trail and 6 particle vertices the texts
    // begin at 18.
    calls += DrawRange(g.trails.size() + g.particles.size(), g.texts.size(), true);
    glBindVertexArray(0);
    // Depth clears obey this mask too, so leaving it off would stop a later clear from working.
    // Culling stays off and the depth function stays GL_LESS for whatever draws next.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return calls;
}

} // namespace eng::render
