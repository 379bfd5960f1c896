/*
 * Reads the fields of one component entry and gathers problems in a list instead of stopping at
 * the first. Lookups go through Take, which remembers the names asked for; ReportUnknownFields
 * later compares the entry's members with them. Template and asset names are looked up in the
 * library at once, while object paths become pending references that are assigned later through a
 * holder pointer and a function. Each error carries the origin of its field, which for an
 * overridden field differs from that of the entry.
 */
#include "engine/content/FieldReader.h"

#include "engine/GameObject.h"
#include "engine/JsonValue.h"
#include "engine/content/ContentLibrary.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace eng {

using nlohmann::json;

std::string ContentTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it has to be released with free rather
    // than delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Content names components without their namespace.
    if (name.find('<') == std::string::npos) {
        if (const auto colon = name.rfind("::"); colon != std::string::npos) {
            name.erase(0, colon + 2);
        }
    }
    return name;
}

// The JSON is held by reference and the library by plain pointer, so both must outlive the reader.
FieldReader::FieldReader(const json& fields, std::string typeName, ContentOrigin origin,
                         const ContentLibrary* library,
                         std::map<std::string, ContentOrigin, std::less<>> overrides)
    : _fields(fields), _typeName(std::move(typeName)), _origin(std::move(origin)), _library(library),
      _overrides(std::move(overrides)) {}

// Does not count as a read: a field that is only tested with this is still reported as unknown.
bool FieldReader::Has(std::string_view name) const {
    return _fields.is_object() && _fields.contains(name);
}

const ContentOrigin& FieldReader::OriginOf(std::string_view name) const {
    const auto found = _overrides.find(name);
    return found == _overrides.end() ? _origin : found->second;
}

FieldContext FieldReader::Context(std::string_view name) const {
    const ContentOrigin& origin = OriginOf(name);
    return FieldContext(origin.file, origin.object, _typeName, std::string(name));
}

const json* FieldReader::Take(std::string_view name, bool required) {
    const std::string key(name);
    // The name is noted before the lookup, so an absent optional field still appears in the list
    // of known fields. The set keeps a second read of the same name from listing it twice.
    if (!_read.contains(key)) {
        _asked.push_back(key);
        _read.insert(key);
    }
    // An entry that is not an object is treated as having no members, so each required field is
    // reported as missing.
    const auto found = _fields.is_object() ? _fields.find(key) : _fields.end();
    if (found == _fields.end()) {
        if (required) {
            _errors.push_back(Context(name).Error("missing required field"));
        }
        return nullptr;
    }
    return &*found;
}

const json* FieldReader::Raw(std::string_view name) {
    return Take(name, false);
}

void FieldReader::ReportUnknownFields() {
    if (!_fields.is_object()) {
        return;
    }
    for (const auto& [key, value] : _fields.items()) {
        // "type" and "//" are accepted although no factory read has to ask for them.
        if (key == "type" || key == "//" || _read.contains(key)) {
            continue;
        }
        std::string known;
        for (const std::string& name : _asked) {
            known += (known.empty() ? "" : ", ") + name;
        }
        _errors.push_back(Context(key).Error(known.empty()
                                                 ? "unknown field (" + _typeName + " has no fields)"
                                                 : "unknown field (" + _typeName + " has: " + known + ")"));
    }
}

// Shared by the single and list forms of object and component references. Nothing is resolved
// here: each valid path is stored with its scope, the holder and an assign function bound to its
// index. resize is called only for lists, so the single form may pass nullptr.
void FieldReader::AddPathReferences(std::string_view name, void* holder, bool list,
                                    const std::function<Assign(std::size_t)>& makeAssign,
                                    const std::function<void(std::size_t)>& resize) {
    const json* value = Take(name, true);
    if (!value) {
        return;
    }
    const FieldContext context = Context(name);
    // Taken from the field's own origin, so a path in an override resolves where the override was
    // written.
    const void* scope = OriginOf(name).scope;
    const auto add = [&](const json& path, const FieldContext& where, std::size_t index) {
        if (path.is_null()) {
            return;
        }
        if (!path.is_string() || path.get_ref<const std::string&>().empty()) {
            _errors.push_back(where.Error("expected an object path such as \"Root/Child\" or null, found " +
                                          DescribeJson(path)));
            return;
        }
        if (!scope) {
            _errors.push_back(
                where.Error("references to objects can only be read inside a scene or template"));
            return;
        }
        _references.push_back({where, scope, path.get<std::string>(), holder, makeAssign(index)});
    };
    if (!list) {
        add(*value, context, 0);
        return;
    }
    if (!value->is_array()) {
        _errors.push_back(context.Error("expected an array of object paths, found " + DescribeJson(*value)));
        return;
    }
    // Slots are made for all elements before any path is checked, so indices match the file: ["A",
    // null, "B"] gives three slots and references for 0 and 2.
    resize(value->size());
    for (std::size_t i = 0; i < value->size(); ++i) {
        add((*value)[i], context.At(i), i);
    }
}

// The address of out is kept as the holder, so out must stay in place until the reference is
// assigned, unless another holder is passed then.
void FieldReader::ObjectReference(std::string_view name, Ref<GameObject>& out) {
    AddPathReferences(
        name, &out, false,
        [](std::size_t) -> Assign {
            return [](void* holder, const ReferenceTarget& target) -> std::optional<std::string> {
                *static_cast<Ref<GameObject>*>(holder) = target.object;
                return std::nullopt;
            };
        },
        nullptr);
}

void FieldReader::ObjectReference(std::string_view name, std::vector<Ref<GameObject>>& out) {
    AddPathReferences(
        name, &out, true,
        [](std::size_t i) -> Assign {
            // Captures the index, not the element's address, so the same function also works on
            // another vector of the same size.
            return [i](void* holder, const ReferenceTarget& target) -> std::optional<std::string> {
                (*static_cast<std::vector<Ref<GameObject>>*>(holder))[i] = target.object;
                return std::nullopt;
            };
        },
        [&out](std::size_t n) { out.assign(n, Ref<GameObject>()); });
}

// Returns null only after recording an error; callers deal with a JSON null before calling.
const Template* FieldReader::FindTemplate(const json& value, const FieldContext& context) {
    if (!value.is_string()) {
        _errors.push_back(context.Error("expected a template name or null, found " + DescribeJson(value)));
        return nullptr;
    }
    const auto& name = value.get_ref<const std::string&>();
    if (!_library) {
        _errors.push_back(context.Error("template references need the content library"));
        return nullptr;
    }
    const Template* found = _library->FindTemplate(name);
    if (!found) {
        _errors.push_back(context.Error("no template named '" + name + "'"));
    }
    return found;
}

// A JSON null clears out, whereas a missing field or a failed lookup leaves it as it was.
void FieldReader::TemplateReference(std::string_view name, const Template*& out) {
    const json* value = Take(name, true);
    if (!value) {
        return;
    }
    if (value->is_null()) {
        out = nullptr;
        return;
    }
    if (const Template* found = FindTemplate(*value, Context(name))) {
        out = found;
    }
}

void FieldReader::TemplateReference(std::string_view name, std::vector<const Template*>& out) {
    const json* value = Take(name, true);
    if (!value) {
        return;
    }
    const FieldContext context = Context(name);
    if (!value->is_array()) {
        _errors.push_back(
            context.Error("expected an array of template names, found " + DescribeJson(*value)));
        return;
    }
    // Starts as all nulls, so a null or unresolved name keeps its place and later entries do not
    // shift.
    std::vector<const Template*> result(value->size(), nullptr);
    for (std::size_t i = 0; i < value->size(); ++i) {
        if (!(*value)[i].is_null()) {
            result[i] = FindTemplate((*value)[i], context.At(i));
        }
    }
    out = std::move(result);
}

// Null stands for an absent field, a JSON null and an error alike. RequiredAssetReference tells
// them apart by whether the error count grew.
const void* FieldReader::FindAsset(std::string_view name, const std::type_info& type) {
    const json* value = Take(name, true);
    if (!value || value->is_null()) {
        return nullptr;
    }
    const FieldContext context = Context(name);
    if (!value->is_string()) {
        _errors.push_back(context.Error("expected an asset name or null, found " + DescribeJson(*value)));
        return nullptr;
    }
    const auto& assetName = value->get_ref<const std::string&>();
    // Without a library every name ends in the "no asset named" error.
    const AssetEntry* entry = _library ? _library->FindAssetEntry(assetName) : nullptr;
    if (!entry) {
        _errors.push_back(context.Error("no asset named '" + assetName + "' in the asset index"));
        return nullptr;
    }
    // The value is stored untyped and AssetReference casts it straight to T, so the types must be
    // identical; an asset stored as a derived type is refused.
    if (entry->type != std::type_index(type)) {
        // _library cannot be null here, because entry came from it. ContentTypeName steps in when
        // the library has no name for the type.
        std::string wanted = _library->AssetTypeName(type);
        _errors.push_back(context.Error("asset '" + assetName + "' is a " + entry->typeName + ", not a " +
                                        (wanted.empty() ? ContentTypeName(type) : wanted)));
        return nullptr;
    }
    return entry->value.get();
}

} // namespace eng
