/*
 * Keeps two maps keyed by type name, one of factories and one of optional copiers, and fills a
 * registry with the engine's own components. Start-up code registers types first; content reading
 * then looks a name up and calls what it finds. A copier never exists without a factory: marking
 * an unregistered name throws, and registering a name again drops its copier. For each type,
 * registration therefore comes before the copy mark.
 */
#include "engine/content/ComponentRegistry.h"

#include "engine/content/FieldReader.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/input/Joystick.h"
#include "engine/physics/PhysicsContent.h"
#include "engine/ui/UIComponents.h"

#include <array>
#include <stdexcept>

namespace eng {

// The registry is built on the first call, so start-up code can use it without caring which source
// file is initialised first. The maps have no lock: finish registering before other threads look
// names up.
ComponentRegistry& ComponentRegistry::Default() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Register(const std::string& typeName, Factory factory) {
    _factories[typeName] = std::move(factory);
    // The old copier casts to the type it was made for. Kept beside a factory that now makes
    // another type, it would cast a component to the wrong class.
    _copiers.erase(typeName);
}

void ComponentRegistry::SetCopier(const std::string& typeName, Copier copier) {
    // A logic_error, not a ContentError: the fault lies in the order of start-up calls, not in a
    // content file.
    if (!_factories.contains(typeName)) {
        throw std::logic_error("component type '" + typeName +
                               "' is marked copyable before it is registered");
    }
    _copiers[typeName] = std::move(copier);
}

const ComponentRegistry::Factory* ComponentRegistry::Find(const std::string& typeName) const {
    const auto found = _factories.find(typeName);
    // The pointer leads into a map node, so it stays valid while other names are added.
    // Registering the same name again changes the factory behind it.
    return found == _factories.end() ? nullptr : &found->second;
}

const ComponentRegistry::Copier* ComponentRegistry::FindCopier(const std::string& typeName) const {
    const auto found = _copiers.find(typeName);
    return found == _copiers.end() ? nullptr : &found->second;
}

// Names come out in sorted order, because the map iterates by key.
std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> names;
    names.reserve(_factories.size());
    for (const auto& [name, factory] : _factories) {
        names.push_back(name);
    }
    return names;
}

void RegisterEngineComponents(ComponentRegistry& registry) {
    // Transform is no entry of its own: an object's "position", "rotation" and "scale" set it.
    RegisterPhysicsComponents(registry);
    RegisterUIEngineComponents(registry);
    // Static, because the lambda below reads the table without capturing it and runs long after
    // this function has returned. A plain local table would be gone by then.
    static constexpr std::array<EnumName<PrimitiveMesh>, 7> kMeshes{{{"Box", PrimitiveMesh::Box},
                                                                     {"Cylinder", PrimitiveMesh::Cylinder},
                                                                     {"Cone", PrimitiveMesh::Cone},
                                                                     {"Sphere", PrimitiveMesh::Sphere},
                                                                     {"Capsule", PrimitiveMesh::Capsule},
                                                                     {"Plane", PrimitiveMesh::Plane},
                                                                     {"Disc", PrimitiveMesh::Disc}}};
    registry.RegisterComponent<MeshRenderer>("MeshRenderer", [](MeshRenderer& m, FieldReader& r) {
        r.OptionalField("mesh", m.mesh, std::span<const EnumName<PrimitiveMesh>>(kMeshes));
        r.OptionalField("color", m.color);
        r.OptionalField("castShadows", m.castShadows);
        r.OptionalField("receiveShadows", m.receiveShadows);
        r.OptionalField("holeInterior", m.holeInterior);
        r.OptionalField("isGround", m.isGround);
    });
    // Has to follow the registration above, or SetCopier throws. Camera, Light and Joystick get no
    // such mark here, so FindCopier gives null for them unless other code adds one.
    registry.AllowCopies<MeshRenderer>("MeshRenderer");
    registry.RegisterComponent<Camera>("Camera", [](Camera& c, FieldReader& r) {
        r.OptionalField("fieldOfView", c.fieldOfView);
        r.OptionalField("nearClip", c.nearClip);
        r.OptionalField("farClip", c.farClip);
        r.OptionalField("backgroundColor", c.backgroundColor);
    });
    static constexpr std::array<EnumName<LightShadows>, 2> kShadows{
        {{"None", LightShadows::None}, {"Hard", LightShadows::Hard}}};
    registry.RegisterComponent<Light>("Light", [](Light& l, FieldReader& r) {
        r.OptionalField("color", l.color);
        r.OptionalField("intensity", l.intensity);
        r.OptionalField("ambient", l.ambient);
        r.OptionalField("shadows", l.shadows, std::span<const EnumName<LightShadows>>(kShadows));
    });
    registry.RegisterComponent<Joystick>("Joystick", [](Joystick& j, FieldReader& r) {
        r.OptionalField("radius", j.radius);
        r.OptionalField("deadZone", j.deadZone);
    });
}

} // namespace eng
