#include "engine/content/ComponentRegistry.h"

#include "engine/content/FieldReader.h"
#include "engine/input/Joystick.h"
#include "engine/physics/PhysicsContent.h"

namespace eng {

ComponentRegistry& ComponentRegistry::Default() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Register(const std::string& typeName, Factory factory) {
    _factories[typeName] = std::move(factory);
}

const ComponentRegistry::Factory* ComponentRegistry::Find(const std::string& typeName) const {
    const auto found = _factories.find(typeName);
    return found == _factories.end() ? nullptr : &found->second;
}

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
    registry.RegisterComponent<Joystick>("Joystick", [](Joystick& j, FieldReader& r) {
        r.OptionalField("radius", j.radius);
        r.OptionalField("deadZone", j.deadZone);
    });
}

}  // namespace eng
