#include "gameplay/SeeThrough.h"

#include "engine/Engine.h"
#include "engine/graphics/Camera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "gameplay/HoleController.h"
#include "gameplay/MurnCamera.h"
#include "gameplay/PhysicsLayerNames.h"

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>

namespace {
// Where the rays aim: the middle and four points of the rim (shares of the radius), a little
// above the ground so a ray never starts its hit list on the ground itself.
constexpr std::array<glm::vec3, 5> kAims{
    {{0, 0, 0}, {0.85f, 0, 0}, {-0.85f, 0, 0}, {0, 0, 0.85f}, {0, 0, -0.85f}}};
constexpr float kAimHeight = 0.3f;
} // namespace

void SeeThrough::OnEnable() {
    _hole = gameObject()->GetComponent<HoleController>();
    _tracked.clear();
    _lookNow = false; // the first frame looks
}

void SeeThrough::OnDisable() {
    RestoreAll();
}

std::vector<eng::GameObject*> SeeThrough::Faded() const {
    std::vector<eng::GameObject*> out;
    for (const Tracked& t : _tracked) {
        if (eng::GameObject* go = t.object.Get(); go && t.fade > 0.0f) {
            out.push_back(go);
        }
    }
    return out;
}

float SeeThrough::FadeOf(const eng::GameObject* object) const {
    for (const Tracked& t : _tracked) {
        if (t.object.Get() == object) {
            return t.fade;
        }
    }
    return 0.0f;
}

void SeeThrough::Cover(eng::GameObject& object) {
    for (Tracked& t : _tracked) {
        if (t.object.Get() == &object) {
            t.covering = true;
            return;
        }
    }
    Tracked t;
    t.object = &object;
    t.covering = true;
    std::vector<eng::MeshRenderer*> renderers;
    object.GetComponentsInChildren<eng::MeshRenderer>(renderers);
    for (eng::MeshRenderer* r : renderers) {
        if (!r->isGround && !r->holeInterior) {
            t.renderers.emplace_back(r, r->color.a);
        }
    }
    _tracked.push_back(std::move(t));
}

void SeeThrough::Apply(Tracked& t, float seeThroughAlpha) {
    for (auto& [ref, own] : t.renderers) {
        if (eng::MeshRenderer* r = ref.Get()) {
            r->color.a = own + (std::min(own, seeThroughAlpha) - own) * t.fade;
        }
    }
}

void SeeThrough::RestoreAll() {
    for (Tracked& t : _tracked) {
        t.fade = 0.0f;
        Apply(t, alpha);
    }
    _tracked.clear();
}

void SeeThrough::OnFrame() {
    const HoleController* hole = _hole.Get();
    const eng::Camera* camera = MurnCamera::CurrentCamera();
    if (!hole || !camera) {
        return;
    }
    // What covers the hole is looked for every second frame; the fade runs every frame. A cover
    // found a frame late starts its 0.2 s fade one frame later, which nobody sees, and the rays
    // are the costliest part of the behaviour.
    _lookNow = !_lookNow;
    if (_lookNow) {
        Look(*hole, *camera);
    }
    const float dt = eng::Time::deltaTime();
    const float step = fadeTime > 0.0f ? dt / fadeTime : 1.0f;
    for (Tracked& t : _tracked) {
        t.fade = std::clamp(t.fade + (t.covering ? step : -step), 0.0f, 1.0f);
        Apply(t, alpha);
    }
    std::erase_if(_tracked, [](const Tracked& t) { return !t.object || (!t.covering && t.fade <= 0.0f); });
}

void SeeThrough::Look(const HoleController& hole, const eng::Camera& camera) {
    for (Tracked& t : _tracked) {
        t.covering = false;
    }
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 centre = transform().position();
    const float radius = std::max(hole.holeRadius, 0.1f);
    uint32_t mask = 1u << static_cast<uint32_t>(PhysicsLayerNames::Default());
    if (const int wall = PhysicsLayerNames::Wall(); wall >= 0) {
        mask |= 1u << static_cast<uint32_t>(wall);
    }
    std::array<eng::Ray, kAims.size()> rays;
    std::size_t count = 0;
    for (const glm::vec3& aim : kAims) {
        const glm::vec3 target = centre + aim * radius + glm::vec3(0.0f, kAimHeight, 0.0f);
        const glm::vec3 toTarget = target - eye;
        const float distance = glm::length(toTarget);
        if (distance >= 1e-3f) {
            rays[count++] = eng::Ray{eye, toTarget / distance, distance};
        }
    }
    // All five rays in one walk of the world: they fan out from the camera over a spot.
    eng::Physics::RaycastColliders(std::span<const eng::Ray>(rays.data(), count), _hits, mask,
                                   eng::QueryTriggers::Ignore);
    for (eng::Collider* collider : _hits) {
        if (collider->bounds().size().y < minHeight) {
            continue;
        }
        eng::GameObject* object = collider->gameObject();
        if (object == gameObject() || object->transform().IsChildOf(&transform())) {
            continue; // the hole's own rim and body
        }
        Cover(*object);
    }
}
