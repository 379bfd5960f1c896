#pragma once
// Keeps the hole in sight: tall things standing between the camera and the hole (houses, the
// grinder's machine, trees) fade to a see-through look while they cover it and come back after.
// It looks along a few rays from the camera to the hole's middle and rim each frame; what they
// hit on the solid layers, if it stands taller than a person, has the alpha of every mesh under
// its object eased down, and eased back up once no ray hits it.
#include "engine/GameObject.h"
#include "engine/graphics/MeshRenderer.h"
#include "framework/MurnMonoBehaviour.h"

#include <glm/vec3.hpp>
#include <vector>

class HoleController;
namespace eng {
class Camera;
class Collider;
} // namespace eng

class SeeThrough : public Murn::MurnMonoBehaviour {
public:
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "SeeThrough"; }

    float alpha = 0.35f;    // of a covering object's meshes
    float fadeTime = 0.2f;  // seconds from opaque to see-through and back
    float minHeight = 2.0f; // what is lower hides little and is often about to be eaten

    // Objects faded now (or on their way back), for tests and the debug overlay.
    [[nodiscard]] std::vector<eng::GameObject*> Faded() const;
    // How far `object` is faded: 0 opaque, 1 fully see-through; 0 for objects it never faded.
    [[nodiscard]] float FadeOf(const eng::GameObject* object) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    struct Tracked {
        eng::Ref<eng::GameObject> object;
        std::vector<std::pair<eng::Ref<eng::MeshRenderer>, float>> renderers; // with their own alpha
        float fade = 0.0f;
        bool covering = false;
    };
    void Cover(eng::GameObject& object);
    static void Apply(Tracked& t, float seeThroughAlpha);
    // Marks what lies between the camera and the hole as covering, the rest as not.
    void Look(const HoleController& hole, const eng::Camera& camera);
    void RestoreAll();

    eng::Ref<HoleController> _hole;
    std::vector<Tracked> _tracked;
    std::vector<eng::Collider*> _hits; // this frame's ray hits, kept for its storage
    bool _lookNow = false;             // flips every frame: the rays are cast on every second one
};
