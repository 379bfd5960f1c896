#pragma once
// Content files name components by type ("Eatable"); the registry turns such a name into a new
// component with its fields read from the entry. Each layer registers its own components at
// start-up through one function (RegisterEngineComponents below, and one per higher layer),
// usually into the process-wide Default() registry:
//
//   registry.RegisterComponent<Eatable>("Eatable", [](Eatable& c, eng::FieldReader& r) {
//       r.Field("money", c.money);
//       r.OptionalField("sleepAtStart", c.sleepAtStart);
//   });
//
// Factories only create and fill: they must not reach the engine or other objects, because
// the content check runs them on components that are never attached to a live object.
#include "engine/Component.h"
#include "engine/content/FieldReader.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>(FieldReader&)>;

    [[nodiscard]] static ComponentRegistry& Default();

    // Registering a name again replaces its factory (start-up may run more than once in one
    // process, as the tests do).
    void Register(const std::string& typeName, Factory factory);

    // A default-constructed T whose fields `readFields(T&, FieldReader&)` fills.
    template <class T, class F> void RegisterComponent(const std::string& typeName, F readFields) {
        static_assert(std::is_base_of_v<Component, T>, "a registered type must be a component");
        Register(typeName, [read = std::move(readFields)](FieldReader& reader) -> std::unique_ptr<Component> {
            auto component = std::make_unique<T>();
            read(*component, reader);
            return component;
        });
    }
    // A component without fields.
    template <class T> void RegisterComponent(const std::string& typeName) {
        RegisterComponent<T>(typeName, [](T&, FieldReader&) {});
    }

    // Null for an unknown name.
    [[nodiscard]] const Factory* Find(const std::string& typeName) const;
    [[nodiscard]] std::vector<std::string> TypeNames() const;

private:
    std::map<std::string, Factory> _factories;
};

// The engine layer's content components (physics adds its bodies and colliders here).
void RegisterEngineComponents(ComponentRegistry& registry);

} // namespace eng
