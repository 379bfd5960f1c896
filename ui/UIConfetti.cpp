/*
 * Burst sizes a pool of pieces, creates the objects that are missing, gives each piece a random
 * launch and sets `_running`. OnFrame then moves the live pieces by hand, without the physics
 * engine, and hides each one when its age reaches the lifetime. The objects are hidden rather than
 * destroyed, so a later burst can launch them again. When no piece is left alive, `_running` drops
 * and OnFrame returns at once.
 */
#include "ui/UIConfetti.h"

#include "engine/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>
#include <random>

namespace {
constexpr float kGravity = 1400.0f; // interface units per second squared, y down
constexpr std::array<glm::vec4, 6> kColours{{{1.0f, 0.82f, 0.12f, 1.0f},
                                             {0.18f, 0.74f, 0.36f, 1.0f},
                                             {0.19f, 0.44f, 0.84f, 1.0f},
                                             {0.9f, 0.1f, 0.29f, 1.0f},
                                             {0.56f, 0.27f, 0.68f, 1.0f},
                                             {1.0f, 0.56f, 0.7f, 1.0f}}};
} // namespace

float UIConfetti::Range(float lo, float hi) {
    // Its own generator: a celebration must not move the game's one random sequence.
    return std::uniform_real_distribution<float>(lo, hi)(_rng);
}

void UIConfetti::Make(Piece& piece) {
    eng::GameObject* go = eng::Engine::Current()->CreateGameObject("Piece", &transform());
    // A negative index means there is no layer of that name, and the piece then keeps its default
    // layer.
    if (const int ui = eng::Physics::NameToLayer("UI"); ui >= 0) {
        go->SetLayer(ui);
    }
    auto* rect = go->AddComponent<eng::RectTransform>();
    // Both anchors sit at the centre, so an anchoredPosition of zero is the middle of the parent
    // and positions are offsets from it.
    rect->anchorMin = rect->anchorMax = glm::vec2(0.5f);
    auto* image = go->AddComponent<eng::Image>();
    image->SetSprite("RoundedRect");
    // Pieces fly over buttons, and as raycast targets they would catch the presses meant for them.
    image->raycastTarget = false;
    piece.object = go;
    piece.rect = rect;
    piece.image = image;
}

void UIConfetti::Burst() {
    // A negative count becomes 0; cast straight to size_t it would turn into a huge size.
    _pieces.resize(static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < _pieces.size(); ++i) {
        Piece& p = _pieces[i];
        // The ref is empty for a slot that resize has just added, and also when the piece's object
        // has been destroyed.
        if (!p.object) {
            Make(p);
        }
        // Upwards in a wide fan, a little to either side.
        const float a = glm::radians(-90.0f + Range(-55.0f, 55.0f));
        const float v = speed * Range(0.45f, 1.0f);
        p.position = glm::vec2(Range(-40.0f, 40.0f), 0.0f);
        // With y pointing down, -90 degrees is straight up: at the full 900 the velocity is (0,
        // -900). The widest shot to the right, at -35 degrees, gives about (737, -516).
        p.velocity = glm::vec2(std::cos(a), std::sin(a)) * v;
        p.spin = Range(-540.0f, 540.0f);
        p.angle = Range(0.0f, 360.0f);
        // Uneven starting ages keep the pieces from vanishing together: with a lifetime of 2.4
        // they last between 2.25 and 2.4 s.
        p.age = Range(0.0f, 0.15f);
        p.rect->sizeDelta = glm::vec2(Range(10.0f, 16.0f), Range(6.0f, 10.0f));
        // Colours repeat every six pieces. Setting the whole colour also brings alpha back to 1
        // after the fade of an earlier burst.
        p.image->color = kColours[i % kColours.size()];
        p.object->SetActive(true);
    }
    _running = true;
    SetTakesPart(kFramePhase, true);
}

int UIConfetti::activePieces() const {
    return static_cast<int>(std::count_if(_pieces.begin(), _pieces.end(),
                                          [](const Piece& p) { return p.object && p.object->activeSelf(); }));
}

void UIConfetti::OnDisable() {
    for (Piece& p : _pieces) {
        if (eng::GameObject* go = p.object.Get()) {
            // Hidden here, the pieces do not hang frozen in the air when the object is enabled
            // again.
            go->SetActive(false);
        }
    }
    _running = false;
}

void UIConfetti::OnFrame() {
    if (!_running) {
        return;
    }
    const float dt = eng::Time::unscaledDeltaTime();
    bool any = false;
    for (Piece& p : _pieces) {
        eng::GameObject* go = p.object.Get();
        if (!go || !go->activeSelf()) {
            continue;
        }
        p.age += dt;
        if (p.age >= lifetime) {
            go->SetActive(false);
            continue;
        }
        any = true;
        p.velocity.y += kGravity * dt;
        // Raising to the power dt makes the drag independent of frame rate: two steps of 0.5 s
        // multiply to 0.35, the same as one step of 1 s.
        p.velocity *= std::pow(0.35f, dt); // air drag: the pieces flutter rather than drop
        p.position += p.velocity * dt;
        p.angle += p.spin * dt;
        p.rect->anchoredPosition = p.position;
        go->transform().SetLocalRotation(glm::angleAxis(glm::radians(p.angle), glm::vec3(0.0f, 0.0f, 1.0f)));
        // The fade fills the last half second: with a lifetime of 2.4, alpha is 1 up to age 1.9
        // and 0.5 at age 2.15.
        const float fade = std::clamp((lifetime - p.age) / 0.5f, 0.0f, 1.0f);
        p.image->color.a = fade;
    }
    // A burst of no pieces also ends here, on its first frame.
    _running = any;
}
