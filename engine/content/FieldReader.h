#pragma once
// FieldReader hands one component entry of a scene or template file to the component's factory,
// field by field, by the names the component declares. Reads are strict (see ContentTraits.h):
// a field of the wrong type, a missing required field and a member that no read asked for (a
// typo) are errors. An error does not stop the factory: it is recorded with its file, object,
// component and field, the field keeps its default, and the loader reports every error of the
// build at the end.
//
// Reference fields name other content: objects and components by their path in the same scene
// or template ("Town/Hole/Disk"), templates and assets by name. Object and component
// references are recorded and filled in only after every object of the build exists, before
// any of them comes to life; a path that leads nowhere is an error naming the field and the path.
#include "engine/Object.h"
#include "engine/content/ContentTraits.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace eng {

class Component;
class ContentLibrary;
class GameObject;
class Template;

// Where something in the content was written: the file, the object's path in it, and the
// naming scope (one scene, or one template within an instance) that paths written there
// resolve in. The scope is the loader's business; readers only pass it on.
struct ContentOrigin {
    std::string file;
    std::string object;
    const void* scope = nullptr;
};

// The object a reference path led to.
struct ReferenceTarget {
    GameObject* object = nullptr;           // null while content is only checked
    std::span<Component* const> components; // its components, Transform first
};

// An object or component reference waiting for its build to finish.
struct PendingReference {
    FieldContext where;
    const void* scope = nullptr;
    std::string path;
    // The member the reference is kept in (a Ref, or the vector of a list of them) and what
    // stores the target there; it returns what is wrong with the target instead (no component
    // of the type). Apart, so that a copy of the component can take the same reference into its
    // own member.
    void* holder = nullptr;
    std::function<std::optional<std::string>(void* holder, const ReferenceTarget&)> assign;
};

// "HoleMovement" for a C++ type, for messages about references of that type.
[[nodiscard]] std::string ContentTypeName(const std::type_info& type);

class FieldReader {
public:
    // A reader over one component entry written at `origin`. Members listed in `overrides` were
    // written elsewhere (a template instance overriding the template's values) and report and
    // resolve against their own origin. `library` answers template and asset references.
    FieldReader(const nlohmann::json& fields, std::string typeName, ContentOrigin origin,
                const ContentLibrary* library = nullptr,
                std::map<std::string, ContentOrigin, std::less<>> overrides = {});

    [[nodiscard]] const std::string& typeName() const { return _typeName; }
    [[nodiscard]] bool Has(std::string_view name) const;

    template <class T> void Field(std::string_view name, T& out) { Read(name, out, true); }
    // Keeps `out` as it is when the field is absent.
    template <class T> void OptionalField(std::string_view name, T& out) { Read(name, out, false); }
    // An enum read by the names in `names`.
    template <class E> void Field(std::string_view name, E& out, std::span<const EnumName<E>> names) {
        ReadEnumField(name, out, names, true);
    }
    template <class E> void OptionalField(std::string_view name, E& out, std::span<const EnumName<E>> names) {
        ReadEnumField(name, out, names, false);
    }

    // Reference fields are required; null is allowed and leaves the reference empty. A list is
    // sized when read and filled in when the build resolves its references: the factory must
    // not resize it afterwards.
    void ObjectReference(std::string_view name, Ref<GameObject>& out);
    void ObjectReference(std::string_view name, std::vector<Ref<GameObject>>& out);
    // The first component of type T on the object at the path (T = Transform for a transform).
    template <class T> void ComponentReference(std::string_view name, Ref<T>& out) {
        AddPathReferences(
            name, &out, false,
            [](std::size_t) -> Assign {
                return [](void* holder, const ReferenceTarget& target) {
                    return AssignComponent(*static_cast<Ref<T>*>(holder), target);
                };
            },
            nullptr);
    }
    template <class T> void ComponentReference(std::string_view name, std::vector<Ref<T>>& out) {
        AddPathReferences(
            name, &out, true,
            [](std::size_t i) -> Assign {
                return [i](void* holder, const ReferenceTarget& target) {
                    return AssignComponent((*static_cast<std::vector<Ref<T>>*>(holder))[i], target);
                };
            },
            [&out](std::size_t n) { out.assign(n, Ref<T>()); });
    }
    void TemplateReference(std::string_view name, const Template*& out);
    void TemplateReference(std::string_view name, std::vector<const Template*>& out);
    // A named asset of the content's asset index; it must have been loaded as a T.
    template <class T> void AssetReference(std::string_view name, T*& out) {
        if (const void* found = FindAsset(name, typeid(T))) {
            out = static_cast<T*>(const_cast<void*>(found));
        }
    }

    // For hand-written factories: the raw value of a field (null when absent; it counts as
    // read) and the context to report its faults in.
    [[nodiscard]] const nlohmann::json* Raw(std::string_view name);
    [[nodiscard]] FieldContext Context(std::string_view name) const;
    // Records a problem with a field and carries on.
    void AddError(ContentError error) { _errors.push_back(std::move(error)); }
    // Records an error naming the field unless lowest <= value <= highest (NaN is outside).
    template <class T> void Limit(std::string_view name, T value, T lowest, T highest) {
        if (!(value >= lowest && value <= highest)) {
            AddError(Context(name).Error("must be from " + LimitText(lowest) + " to " + LimitText(highest) +
                                         ", found " + LimitText(value)));
        }
    }
    // A required asset reference that must not be null either: the component cannot work without it.
    template <class T> void RequiredAssetReference(std::string_view name, T*& out) {
        const std::size_t before = _errors.size();
        AssetReference(name, out);
        if (out == nullptr && _errors.size() == before) {
            AddError(
                Context(name).Error("must name an asset, not null: the component cannot work without it"));
        }
    }

    // Records every member that no read asked for as an unknown field (after the factory ran).
    void ReportUnknownFields();

    [[nodiscard]] const std::vector<ContentError>& errors() const { return _errors; }
    [[nodiscard]] std::vector<ContentError> TakeErrors() { return std::move(_errors); }
    [[nodiscard]] std::vector<PendingReference> TakeReferences() { return std::move(_references); }

private:
    template <class T> static std::string LimitText(T value) {
        std::ostringstream text;
        text << value;
        return text.str();
    }

    using Assign = std::function<std::optional<std::string>(void* holder, const ReferenceTarget&)>;

    template <class T>
    static std::optional<std::string> AssignComponent(Ref<T>& slot, const ReferenceTarget& target) {
        for (Component* c : target.components) {
            if (auto* typed = dynamic_cast<T*>(c)) {
                slot = typed;
                return std::nullopt;
            }
        }
        return "has no " + ContentTypeName(typeid(T)) + " component";
    }

    template <class T> void Read(std::string_view name, T& out, bool required) {
        const nlohmann::json* value = Take(name, required);
        if (!value) {
            return;
        }
        FieldContext context = Context(name);
        try {
            T result = out;
            ReadValue(*value, context, result);
            out = std::move(result);
        } catch (const ContentError& error) {
            _errors.push_back(error);
        }
    }
    template <class E>
    void ReadEnumField(std::string_view name, E& out, std::span<const EnumName<E>> names, bool required) {
        const nlohmann::json* value = Take(name, required);
        if (!value) {
            return;
        }
        try {
            ReadEnum(*value, Context(name), out, names);
        } catch (const ContentError& error) {
            _errors.push_back(error);
        }
    }

    // The member, marked as asked for and read; records "missing required field" when absent.
    const nlohmann::json* Take(std::string_view name, bool required);
    [[nodiscard]] const ContentOrigin& OriginOf(std::string_view name) const;
    // Reads a path (or, with `list`, an array of paths) and records one reference per path.
    void AddPathReferences(std::string_view name, void* holder, bool list,
                           const std::function<Assign(std::size_t)>& makeAssign,
                           const std::function<void(std::size_t)>& resize);
    const void* FindAsset(std::string_view name, const std::type_info& type);
    const Template* FindTemplate(const nlohmann::json& value, const FieldContext& context);

    const nlohmann::json& _fields;
    std::string _typeName;
    ContentOrigin _origin;
    const ContentLibrary* _library;
    std::map<std::string, ContentOrigin, std::less<>> _overrides;
    std::vector<std::string> _asked; // in the order the factory asked, for the unknown-field hint
    std::set<std::string, std::less<>> _read;
    std::vector<ContentError> _errors;
    std::vector<PendingReference> _references;
};

} // namespace eng
