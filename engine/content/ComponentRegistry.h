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
//
// A type whose copy is whole and independent (values and containers of values, no shared or
// owning pointers, nothing that points into the object itself once filled) may also be marked
// copyable: templates made only of such components are read once and their instances copied
// from that, instead of reading every instance's fields again:
//
//   registry.AllowCopies<Eatable>("Eatable");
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
    // A copy of a filled component that is on no object.
    struct Copier {
        std::function<std::unique_ptr<Component>(const Component&)> copy;
        std::size_t size = 0; // sizeof the type: the members a reference can be stored in
    };

    [[nodiscard]] static ComponentRegistry& Default();

    // Registering a name again replaces its factory (start-up may run more than once in one
    // process, as the tests do) and drops its copier until AllowCopies names it again.
    void Register(const std::string& typeName, Factory factory);

    // Marks a registered type as copyable (see above).
    template <class T> void AllowCopies(const std::string& typeName) {
        static_assert(std::is_copy_constructible_v<T>,
                      "a copyable component type needs its copy constructor");
        SetCopier(typeName, Copier{[](const Component& original) -> std::unique_ptr<Component> {
                                       return std::make_unique<T>(static_cast<const T&>(original));
                                   },
                                   sizeof(T)});
    }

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
    // Null unless the type is registered and copyable.
    [[nodiscard]] const Copier* FindCopier(const std::string& typeName) const;
    [[nodiscard]] std::vector<std::string> TypeNames() const;

private:
    void SetCopier(const std::string& typeName, Copier copier);

    std::map<std::string, Factory> _factories;
    std::map<std::string, Copier> _copiers;
};

// The engine layer's content components (physics adds its bodies and colliders here).
void RegisterEngineComponents(ComponentRegistry& registry);

} // namespace eng
