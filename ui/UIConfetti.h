#pragma once
// A burst of confetti over the interface: small coloured pieces shot up from a point, tumbling
// down under gravity and fading out. Runs on unscaled time, so it also plays over a paused game.
#include "engine/GameObject.h"
#include "framework/MurnMonoBehaviour.h"

#include <glm/vec2.hpp>
#include <random>
#include <vector>

namespace eng {
class RectTransform;
class Image;
} // namespace eng

class UIConfetti : public Murn::MurnMonoBehaviour {
public:
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "UIConfetti"; }

    int32_t count = 60;
    float lifetime = 2.4f;
    float speed = 900.0f; // interface units per second at the shot

    // Throws a new burst from this object's place; pieces of an earlier burst are reused.
    void Burst();
    [[nodiscard]] int activePieces() const;

    void OnFrame() override;
    void OnDisable() override;

private:
    struct Piece {
        eng::Ref<eng::GameObject> object;
        eng::Ref<eng::RectTransform> rect;
        eng::Ref<eng::Image> image;
        glm::vec2 position{0.0f};
        glm::vec2 velocity{0.0f};
        float spin = 0.0f;
        float angle = 0.0f;
        float age = 0.0f;
    };
    void Make(Piece& piece);
    float Range(float lo, float hi);

    std::vector<Piece> _pieces;
    bool _running = false;
    std::minstd_rand _rng{20};
};
