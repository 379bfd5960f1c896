/*
 * Walks JSON object descriptions recursively and makes one node per object, collecting errors in a
 * list so that a single pass can report many. BuildObject has Expand flatten a template instance
 * into layers, merges names and values across them, hands the components to BuildComponents and
 * then recurses into the children. Objects are registered by path in the units that can see them,
 * and references wait in a shared list until Finish calls Resolve, when all paths are known.
 * Without an engine the same walk fills detached components, which Prepare turns into a
 * PreparedTemplate that AddPreparedInstance copies.
 */
#include "engine/content/SceneLoader.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/JsonValue.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/content/ContentLibrary.h"

#include <algorithm>
#include <cassert>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

namespace eng {

using nlohmann::json;

namespace {

// A key missing from this list is reported as unknown for every layer of an object, so a new
// object field has to be added here as well as read in BuildObject. The "//" key is accepted and
// never read, which leaves room for a remark in the JSON. The error text in BuildObject repeats
// the names by hand.
constexpr std::string_view kObjectKeys[] = {"name",     "tag",      "layer", "active",
                                            "position", "rotation", "scale", "components",
                                            "children", "template", "//"};

// A root has an empty parent path, so its path is its bare name with no leading slash; "Town" and
// "Hole" give "Town/Hole".
std::string Join(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// Gives a position such as "children[2]", used to locate errors and as the fallback name of an
// object that has none.
std::string Indexed(const char* list, std::size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "]";
}

} // namespace

// The naming scope of one file within the build: a scene, or a template within one instance.
struct SceneLoader::Unit {
    std::string file;
    std::string description;                                         // "scene 'Level1'", "template 'Crate'"
    // Objects may share a path, and the list keeps all of them. Resolve rejects a reference to
    // such a path, while duplicates that no reference names are accepted.
    std::unordered_map<std::string, std::vector<std::size_t>> paths; // path -> nodes
};

// The position of a node in _nodes is its identity: the path tables, _parentNode and the reference
// owners all store that index, so nodes are only ever appended. A live build sets the object and
// leaves the detached list empty; a check does the reverse.
struct SceneLoader::Node {
    GameObject* object = nullptr;                     // live
    std::vector<std::unique_ptr<Component>> detached; // check: the components, Transform first
    // Preparing a template: what the object is made with.
    std::optional<PreparedTemplate::Part> part;
};

// One description that contributes to an object: an instance's overrides sit on top of the
// template's root, which may itself be an instance of another template.
struct SceneLoader::Layer {
    const json* desc = nullptr;
    Unit* unit = nullptr;
    const Template* rootOf = nullptr;     // desc is this template's root
    const Template* instanceOf = nullptr; // desc instances this template
};

// Where an object can be found: its path in one unit.
struct SceneLoader::Placement {
    Unit* unit = nullptr;
    std::string path;
};

// The library, engine and scene are kept by reference or pointer, so they must outlive the loader.
SceneLoader::SceneLoader(const ContentLibrary& library, Engine& engine, Scene& scene)
    : _library(library), _engine(&engine), _scene(&scene) {}

// Leaving _engine null is what selects check mode: BuildObject tests it to make detached
// components, and Finish tests it to return before any engine call.
SceneLoader::SceneLoader(const ContentLibrary& library) : _library(library) {}

// Defined here because Unit and Node are only forward declared in the header, and destroying the
// unique_ptr members needs the complete types.
SceneLoader::~SceneLoader() = default;

// Units are held by unique_ptr, so their addresses stay fixed as more are added. Layers,
// placements and pending references keep raw pointers to them, and Resolve still follows those at
// the end of the build, so units live as long as the loader.
SceneLoader::Unit* SceneLoader::NewUnit(const std::string& file, std::string description) {
    _units.push_back(std::make_unique<Unit>(Unit{file, std::move(description), {}}));
    return _units.back().get();
}

// A malformed document is recorded as an error instead of thrown, so the caller learns of it
// through Finish or errors(). An empty "objects" array is valid and builds nothing.
void SceneLoader::AddScene(const json& document, const std::string& file, const std::string& sceneName) {
    Unit* unit = NewUnit(file, "scene '" + sceneName + "'");
    try {
        FieldContext(file, "", "", "").ExpectObject(document, {"objects"});
    } catch (const ContentError& error) {
        AddError(error);
        return;
    }
    const auto objects = document.find("objects");
    if (objects == document.end()) {
        AddError(ContentError(file, "", "objects", "missing required field"));
        return;
    }
    if (!objects->is_array()) {
        AddError(ContentError(file, "", "objects",
                              "expected an array of objects, found " + DescribeJson(*objects)));
        return;
    }
    for (std::size_t i = 0; i < objects->size(); ++i) {
        // The empty path given for the scene's unit makes a root's path just its name. In check
        // mode BuildObject returns null even on success, so _roots stays empty there.
        if (GameObject* root =
                BuildObject((*objects)[i], unit, nullptr, nullptr, {{unit, ""}}, Indexed("objects", i))) {
            _roots.push_back(root);
        }
    }
}

// The template goes on the chain before its root is built, so an instance of it nested anywhere
// below is caught as a cycle. BuildObject leaves the chain at the length it found, which makes the
// pop remove exactly this entry. Passing the template as rootOf lets a root without a "name" take
// the template's name.
GameObject* SceneLoader::AddTemplateInstance(const Template& original, Transform* parent) {
    Unit* unit = NewUnit(original.file(), "template '" + original.name() + "'");
    _chain.push_back(&original);
    GameObject* root = BuildObject(original.root(), unit, &original, parent, {{unit, ""}}, "");
    _chain.pop_back();
    if (root) {
        _roots.push_back(root);
    }
    return root;
}

// Flattens a description into layers by following "template" down to a description that has none,
// so layers[0] is the innermost root and the last layer is the description passed in. For a scene
// object {"template": "Crate", "name": "Crate (2)"} with a plain Crate root, layers[0] is Crate's
// root in a new unit and layers[1] is the scene's entry with instanceOf set to Crate. On failure
// it has recorded the error and returns false.
bool SceneLoader::Expand(const json& desc, Unit* unit, const Template* rootOf, const std::string& where,
                         std::vector<Layer>& layers) {
    const auto named = desc.find("template");
    if (named == desc.end()) {
        layers.push_back({&desc, unit, rootOf, nullptr});
        return true;
    }
    if (!named->is_string()) {
        AddError(ContentError(unit->file, where, "template",
                              "expected a template name, found " + DescribeJson(*named)));
        return false;
    }
    const std::string& name = named->get_ref<const std::string&>();
    const Template* original = _library.FindTemplate(name);
    if (!original) {
        AddError(ContentError(unit->file, where, "template", "no template named '" + name + "'"));
        return false;
    }
    // The chain holds the templates being expanded, so meeting one again would recurse forever.
    // With A and B on the chain and A named once more, the message ends in "A > B > A".
    if (std::find(_chain.begin(), _chain.end(), original) != _chain.end()) {
        std::string cycle;
        for (const Template* t : _chain) {
            cycle += t->name() + " > ";
        }
        AddError(ContentError(unit->file, where, "template",
                              "template '" + name + "' contains itself: " + cycle + name));
        return false;
    }
    // Stays on the chain after this function returns, on success and on failure alike: the
    // object's children must be checked against it too. BuildObject cuts the chain back to its old
    // length.
    _chain.push_back(original);
    Unit* inner = NewUnit(original->file(), "template '" + original->name() + "'");
    if (!Expand(original->root(), inner, original, original->name(), layers)) {
        return false;
    }
    // Added after the recursion, which puts an instance's overrides above the template they
    // modify. The merging code relies on this order.
    layers.push_back({&desc, unit, rootOf, original});
    return true;
}

// Builds one object and everything below it. The parent placements list the parent's path in each
// unit that can see this description, outermost first and ending with the description's own unit.
// Null means the description was rejected, or simply that this is a check, where no GameObject
// exists; errors are what tells the two apart.
GameObject* SceneLoader::BuildObject(const json& desc, Unit* unit, const Template* rootOf, Transform* parent,
                                     const std::vector<Placement>& parentPlacements,
                                     const std::string& slot) {
    std::string parentPath;
    for (const Placement& p : parentPlacements) {
        if (p.unit == unit) {
            parentPath = p.path;
        }
    }
    if (!desc.is_object()) {
        AddError(
            ContentError(unit->file, parentPath, slot, "expected an object, found " + DescribeJson(desc)));
        return nullptr;
    }
    // Templates that instance templates multiply: a few levels of that reach millions of
    // objects, which no level needs and no check should wait for.
    if (_nodes.size() >= kMaxObjects) {
        if (!_objectLimitReported) {
            _objectLimitReported = true;
            // Named after what is being built, not the template deep inside where the count ran out.
            const Unit& outer = *_units.front();
            AddError(ContentError(
                outer.file, "", "",
                outer.description + " builds more than " + std::to_string(kMaxObjects) +
                    " objects (templates instancing templates many times over?); the rest is not built"));
        }
        return nullptr;
    }
    const auto givenName = desc.find("name");
    // A provisional path for Expand's errors, needed because the real name can be settled only
    // once the layers are known. It takes the name as written if it is a string, then the
    // template's name, then the slot.
    std::string where = Join(parentPath, givenName != desc.end() && givenName->is_string()
                                             ? givenName->get<std::string>()
                                             : (rootOf ? rootOf->name() : slot));

    const std::size_t chainMark = _chain.size();
    std::vector<Layer> layers;
    if (!Expand(desc, unit, rootOf, where, layers)) {
        _chain.resize(chainMark);
        return nullptr;
    }
    const std::size_t top = layers.size() - 1;

    // The object's name as each layer sees it: a template's unit keeps the template's names.
    std::vector<std::string> names(layers.size());
    // The name is carried upwards from the innermost layer, and a layer without a valid name
    // inherits the one below. If Crate's root gives no name and the scene says "Crate (2)", names
    // becomes {"Crate", "Crate (2)"}: paths inside the template keep using "Crate", and the object
    // itself gets the last entry.
    std::string name = layers[0].rootOf ? layers[0].rootOf->name() : std::string();
    std::vector<bool> badName(layers.size(), false);
    for (std::size_t k = 0; k < layers.size(); ++k) {
        if (const auto found = layers[k].desc->find("name"); found != layers[k].desc->end()) {
            // A slash would make the name look like two path steps, and an empty name could not be
            // addressed, so both are refused. The object is still built under the inherited name,
            // and the error is added once its paths are known.
            if (found->is_string() && !found->get_ref<const std::string&>().empty() &&
                found->get_ref<const std::string&>().find('/') == std::string::npos) {
                name = found->get<std::string>();
            } else {
                badName[k] = true;
            }
        }
        names[k] = name;
    }
    const bool unnamed = names[top].empty();
    // Names are never reset to empty on the way up, so an empty top name means that all of them
    // are empty. The slot then serves as the name so that later errors can still say where the
    // object is.
    if (unnamed) {
        for (std::string& n : names) {
            n = slot;
        }
    }

    // Outer units see the object under its final name below its parent, while each inner template
    // unit starts a fresh path at its own root. An instance "Crate (2)" under "Town" gets
    // "Town/Crate (2)" in the scene's unit and "Crate" in the template's. The order, outermost to
    // innermost, is what the cut for children below depends on.
    std::vector<Placement> placements;
    for (const Placement& p : parentPlacements) {
        placements.push_back({p.unit, Join(p.path, names[top])});
        if (p.unit == unit) {
            break;
        }
    }
    for (std::size_t k = top; k-- > 0;) {
        placements.push_back({layers[k].unit, names[k]});
    }
    std::vector<std::string> paths(layers.size()); // the object's path in each layer's unit
    for (std::size_t k = 0; k < layers.size(); ++k) {
        for (const Placement& p : placements) {
            if (p.unit == layers[k].unit) {
                paths[k] = p.path;
            }
        }
    }
    const auto context = [&](std::size_t k, const std::string& field) {
        return FieldContext(layers[k].unit->file, paths[k], "", field);
    };

    if (unnamed) {
        AddError(context(0, "name").Error("missing required field"));
    }
    for (std::size_t k = 0; k < layers.size(); ++k) {
        if (badName[k]) {
            AddError(context(k, "name").Error("expected a non-empty name without '/', found " +
                                              DescribeJson(layers[k].desc->at("name"))));
        }
        for (const auto& [key, value] : layers[k].desc->items()) {
            if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys)) {
                AddError(context(k, key).Error("unknown field (an object has: name, tag, layer, active, "
                                               "position, rotation, scale, components, "
                                               "children, template)"));
            }
        }
    }

    // Object-level values: the topmost layer that sets one wins.
    std::string tag = "Untagged";
    int layerNumber = 0;
    bool active = true;
    glm::vec3 position(0.0f);
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    glm::vec3 scale(1.0f);
    // Calls the reader for the topmost layer that has the key and then stops, even if reading
    // fails. A bad override is therefore reported and does not fall back to the template's value.
    // Where no layer has the key, the default above stands.
    const auto property = [&](const char* key, auto read) {
        for (std::size_t k = layers.size(); k-- > 0;) {
            if (const auto found = layers[k].desc->find(key); found != layers[k].desc->end()) {
                try {
                    FieldContext at = context(k, key);
                    read(*found, at);
                } catch (const ContentError& error) {
                    AddError(error);
                }
                return;
            }
        }
    };
    property("tag", [&](const json& v, FieldContext& c) { ReadValue(v, c, tag); });
    property("active", [&](const json& v, FieldContext& c) { ReadValue(v, c, active); });
    property("position", [&](const json& v, FieldContext& c) { ReadValue(v, c, position); });
    property("rotation", [&](const json& v, FieldContext& c) { ReadValue(v, c, rotation); });
    property("scale", [&](const json& v, FieldContext& c) { ReadValue(v, c, scale); });
    property("layer", [&](const json& v, FieldContext& c) {
        const std::string layerName = ReadString(v, c);
        const std::optional<int> number = _library.FindLayer(layerName);
        if (!number) {
            c.Fail("unknown layer '" + layerName + "'");
        }
        layerNumber = *number;
    });

    // The index is taken before the push, so it is the new node's own. The reference to the node
    // stays valid while children add more nodes, because the vector holds pointers and growing it
    // moves only those.
    const std::size_t index = _nodes.size();
    _nodes.push_back(std::make_unique<Node>());
    Node& node = *_nodes.back();
    // The object is made even if some of its values were bad, so that its components and children
    // are still read and their errors reported in the same pass. Finish removes the objects of a
    // failed build.
    if (_engine) {
        Scene& scene = parent ? *parent->gameObject()->scene() : *_scene;
        GameObject* go = _engine->CreateGameObjectForBuild(names[top], scene);
        if (parent) {
            go->transform().SetParent(parent, false);
        }
        go->tag = tag;
        go->SetLayer(layerNumber);
        go->SetActive(active);
        go->transform().SetLocalPositionAndRotation(position, rotation);
        go->transform().SetLocalScale(scale);
        node.object = go;
        _built.push_back(go);
    } else {
        // Gives references that ask for a Transform something to find during a check. The
        // position, rotation and scale read above are not written to it; when preparing, they go
        // into the part instead.
        node.detached.push_back(std::make_unique<Transform>());
        if (_preparing) {
            node.part = PreparedTemplate::Part{names[top], _parentNode, tag,   layerNumber, active,
                                               position,   rotation,    scale, {},          {}};
        }
    }
    // Registering now and resolving only in Finish lets a reference name an object that is
    // described later. A second object at the same path adds its index to the list instead of
    // replacing the first.
    for (const Placement& p : placements) {
        p.unit->paths[p.path].push_back(index);
    }

    BuildComponents(layers, paths, index);

    // Children: the innermost template's first, then those each instance layer adds; a child
    // is found by path only in the units that can see the layer it comes from.
    for (std::size_t k = 0; k < layers.size(); ++k) {
        const auto children = layers[k].desc->find("children");
        if (children == layers[k].desc->end()) {
            continue;
        }
        if (!children->is_array()) {
            AddError(context(k, "children")
                         .Error("expected an array of objects, found " + DescribeJson(*children)));
            continue;
        }
        // Takes placements from the outermost unit down to the one that declares these children. A
        // "Lid" in Crate's own file is visible as "Town/Crate (2)/Lid" in the scene and
        // "Crate/Lid" in the template; a child added by the scene's instance entry is visible only
        // in the scene, so the template cannot come to depend on it.
        std::vector<Placement> visible;
        for (const Placement& p : placements) {
            visible.push_back(p);
            if (p.unit == layers[k].unit) {
                break;
            }
        }
        Transform* self = node.object ? &node.object->transform() : nullptr;
        // Saved and restored because the recursion below uses the same member. Siblings and later
        // layers must see this object's index again, or prepared parts would record the wrong
        // parent.
        const std::size_t outerParent = _parentNode;
        _parentNode = index;
        for (std::size_t i = 0; i < children->size(); ++i) {
            BuildObject((*children)[i], layers[k].unit, nullptr, self, visible, Indexed("children", i));
        }
        _parentNode = outerParent;
    }
    // Done only after the children, since they are what could instance one of these templates
    // again.
    _chain.resize(chainMark);
    return node.object;
}

// Works in two passes: first the entries of layers[0] are collected and the upper layers'
// overrides merged in, then a component is made from each result. Upper layers can change fields
// but never add a component, so the innermost template alone decides which components exist and in
// which order.
void SceneLoader::BuildComponents(const std::vector<Layer>& layers, const std::vector<std::string>& paths,
                                  std::size_t nodeIndex) {
    struct Entry {
        std::string type;
        const json* fields = nullptr;
        json merged; // the fields with every override applied, when there is one
        // For each overridden field, the highest layer that set it. Its error messages and
        // reference paths then belong to that layer's file.
        std::map<std::string, std::size_t, std::less<>> keyLayer;
        std::size_t index = 0; // position in the declaring layer's "components"
    };
    const auto origin = [&](std::size_t k) {
        return ContentOrigin{layers[k].unit->file, paths[k], layers[k].unit};
    };
    const auto fail = [&](std::size_t k, const std::string& field, const std::string& problem) {
        AddError(ContentError(layers[k].unit->file, paths[k], field, problem));
    };
    // The component entries of one layer, with their type names.
    const auto entriesOf = [&](std::size_t k, const auto& visit) {
        const auto list = layers[k].desc->find("components");
        if (list == layers[k].desc->end()) {
            return;
        }
        if (!list->is_array()) {
            fail(k, "components", "expected an array of components, found " + DescribeJson(*list));
            return;
        }
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& entry = (*list)[i];
            const std::string field = Indexed("components", i);
            if (!entry.is_object()) {
                fail(k, field,
                     "expected a component such as {\"type\": \"...\"}, found " + DescribeJson(entry));
            } else if (!entry.contains("type")) {
                fail(k, field + ".type", "missing required field");
            } else if (!entry["type"].is_string()) {
                fail(k, field + ".type",
                     "expected a component type name, found " + DescribeJson(entry["type"]));
            } else {
                visit(entry, i, entry["type"].get<std::string>());
            }
        }
    };

    std::vector<Entry> entries;
    entriesOf(0, [&](const json& entry, std::size_t i, const std::string& type) {
        entries.push_back({type, &entry, json(), {}, i});
    });
    for (std::size_t k = 1; k < layers.size(); ++k) {
        std::map<std::string, std::size_t> seen; // entries of each type met in this layer
        entriesOf(k, [&](const json& entry, std::size_t i, const std::string& type) {
            // Matches by type and by order within the type. With template components Eatable,
            // Mover, Eatable, the second "Eatable" override has nth 1, skips the first match and
            // lands on the third component. If the template had just one, count would end at 1 and
            // the message would say "only 1".
            const std::size_t nth = seen[type]++;
            std::size_t count = 0;
            for (Entry& target : entries) {
                if (target.type == type && count++ == nth) {
                    // The template's JSON is copied on the first override and left unchanged,
                    // since other instances read it too. Pointing into the entry itself works
                    // because the vector no longer grows at this stage; adding entries here would
                    // leave the pointer dangling.
                    if (target.merged.is_null()) {
                        target.merged = *target.fields;
                        target.fields = &target.merged;
                    }
                    for (const auto& [key, value] : entry.items()) {
                        if (key != "type" && key != "//") {
                            // Replaces the whole value, so an overriding array or object is not
                            // combined with the template's. Layers are visited from the inside
                            // out, so the outermost one wins.
                            target.merged[key] = value;
                            target.keyLayer[key] = k;
                        }
                    }
                    return;
                }
            }
            fail(k, Indexed("components", i) + ".type",
                 "template '" + layers[k].instanceOf->name() + "' has " +
                     (count == 0 ? "no component '" + type + "'"
                                 : "only " + std::to_string(count) + " '" + type + "'") +
                     " to override");
        });
    }

    for (Entry& entry : entries) {
        const std::string typeField = Indexed("components", entry.index) + ".type";
        if (entry.type == "Transform") {
            fail(0, typeField,
                 "Transform is not a component entry: set the object's position, rotation and scale");
            continue;
        }
        const ComponentRegistry::Factory* factory = _library.registry().Find(entry.type);
        if (!factory) {
            fail(0, typeField, "unknown component type '" + entry.type + "'");
            continue;
        }
        std::map<std::string, ContentOrigin, std::less<>> overrides;
        for (const auto& [key, k] : entry.keyLayer) {
            overrides.emplace(key, origin(k));
        }
        // Fields count as written in the innermost template unless the overrides map names another
        // origin. That origin carries the unit in which a reference path is later looked up, so an
        // override in a scene can name scene objects.
        FieldReader reader(*entry.fields, entry.type, origin(0), &_library, std::move(overrides));
        std::unique_ptr<Component> component;
        try {
            component = (*factory)(reader);
        } catch (const ContentError& error) {
            reader.AddError(error);
        } catch (const std::exception& error) {
            reader.AddError(ContentError(layers[0].unit->file, paths[0], entry.type, "",
                                         std::string("the component could not be made: ") + error.what()));
        }
        reader.ReportUnknownFields();
        for (ContentError& error : reader.TakeErrors()) {
            AddError(std::move(error));
        }
        std::vector<PendingReference> references = reader.TakeReferences();
        // Records what Prepare needs: how to copy the component, and where in it each reference is
        // stored. Failing here adds no error; it only means that the template has to be built the
        // ordinary way.
        if (_preparing && component) {
            const ComponentRegistry::Copier* copier = _library.registry().FindCopier(entry.type);
            Node& node = *_nodes[nodeIndex];
            if (!copier) {
                _notCopyable = true;
            } else {
                node.part->copiers.push_back(*copier);
                // A copy takes its references into its own members: only a member of the
                // component itself is at the same place in the copy.
                const auto* start = static_cast<const char*>(dynamic_cast<const void*>(component.get()));
                for (const PendingReference& reference : references) {
                    const auto* holder = static_cast<const char*>(reference.holder);
                    if (holder < start || holder >= start + copier->size) {
                        _notCopyable = true;
                        continue;
                    }
                    // The component is not in the detached list yet, so the list's current size is
                    // the index it is about to get. These entries run parallel to _references,
                    // which is why Prepare compares the two sizes before it indexes them together.
                    _referenceOwners.push_back(
                        {nodeIndex, node.detached.size(), static_cast<std::size_t>(holder - start)});
                }
            }
        }
        for (PendingReference& reference : references) {
            _references.push_back(std::move(reference));
        }
        if (!component) {
            continue;
        }
        ++_componentCount;
        Node& node = *_nodes[nodeIndex];
        if (node.object) {
            node.object->AttachComponent(std::move(component));
        } else {
            node.detached.push_back(std::move(component));
        }
    }
}

// Looks up each pending reference in the unit it was written in and hands the target's components
// to its assign function, which returns a problem text or nothing. It must run after all objects
// are built. Failures are recorded and the loop goes on; failed references count in
// _referenceCount as well.
void SceneLoader::Resolve() {
    _referenceCount += _references.size();
    std::vector<Component*> components;
    for (PendingReference& reference : _references) {
        const auto* unit = static_cast<const Unit*>(reference.scope);
        const auto found = unit->paths.find(reference.path);
        if (found == unit->paths.end()) {
            // Name what is there, which shows a misspelt name at a glance.
            const auto slash = reference.path.rfind('/');
            const std::string parent =
                slash == std::string::npos ? std::string() : reference.path.substr(0, slash);
            std::set<std::string> there;
            for (const auto& [path, nodes] : unit->paths) {
                // Keeps only the siblings of the missing name. For "Town/Hole/Dsk" the parent is
                // "Town/Hole", so "Town/Hole/Disk" is listed, "Town/Hole/Disk/Rim" is too deep,
                // and "Town/Holes/Disk" fails the test for a slash right after the parent. The set
                // puts the names in a stable order, which the unordered map would not.
                const bool under = parent.empty()
                                       ? path.find('/') == std::string::npos
                                       : path.size() > parent.size() &&
                                             path.compare(0, parent.size(), parent) == 0 &&
                                             path[parent.size()] == '/' &&
                                             path.find('/', parent.size() + 1) == std::string::npos;
                if (under) {
                    there.insert(path);
                }
            }
            std::string list;
            for (const std::string& path : there) {
                list += (list.empty() ? "" : ", ") + path;
            }
            AddError(reference.where.Error("'" + reference.path + "' is not an object of " +
                                           unit->description +
                                           (list.empty() ? "" : " (there: " + list + ")")));
            continue;
        }
        if (found->second.size() > 1) {
            AddError(reference.where.Error("'" + reference.path + "' names " +
                                           std::to_string(found->second.size()) + " objects of " +
                                           unit->description + "; give them different names"));
            continue;
        }
        Node& node = *_nodes[found->second.front()];
        components.clear();
        if (node.object) {
            for (const auto& c : node.object->components()) {
                components.push_back(c.get());
            }
        } else {
            for (const auto& c : node.detached) {
                components.push_back(c.get());
            }
        }
        if (const auto problem =
                reference.assign(reference.holder, ReferenceTarget{node.object, components})) {
            AddError(reference.where.Error("'" + reference.path + "' " + *problem));
        }
    }
    _references.clear();
}

// Resolving comes first because it can add errors, and a live build may be brought to life only if
// there are none. The assert guards against a second call, which would hand the same objects to
// the engine again.
void SceneLoader::Finish() {
    assert(!_finished && "a build is finished once");
    _finished = true;
    Resolve();
    if (!_engine) {
        return;
    }
    if (_errors.empty()) {
        _engine->FinishBuild(_built);
        return;
    }
    for (const ContentError& error : _errors) {
        Log::Error(error.what());
    }
    // Roots only, since the other objects of the build hang below them. The IsAlive test skips a
    // root that is already gone.
    for (GameObject* root : _roots) {
        if (IsAlive(root)) {
            _engine->Destroy(root);
        }
    }
    // Errors stand in the order they were found, so one from reading a description comes before
    // one from resolving a reference.
    throw _errors.front();
}

// Builds the template with a private check loader and takes the result apart. Finish is not
// called: references are tested here and kept as offsets and part indices, so that they can be
// applied to each copy. Null is a normal answer, and no error is passed on with it.
std::unique_ptr<PreparedTemplate> SceneLoader::Prepare(const Template& original) {
    SceneLoader loader(original.library());
    loader._preparing = true;
    loader.AddTemplateInstance(original, nullptr);
    if (!loader._errors.empty() || loader._notCopyable ||
        loader._referenceOwners.size() != loader._references.size()) {
        return nullptr;
    }
    auto prepared = std::make_unique<PreparedTemplate>();
    // Each node's first component in the flat list of every part's components.
    std::vector<std::size_t> firstComponent;
    firstComponent.reserve(loader._nodes.size());
    std::vector<Component*> components;
    // This pass has to come before the components are moved into the parts, because it reaches
    // both holders and targets through the detached lists.
    for (std::size_t n = 0; n < loader._references.size(); ++n) {
        const PendingReference& reference = loader._references[n];
        const auto* unit = static_cast<const Unit*>(reference.scope);
        const auto found = unit->paths.find(reference.path);
        if (found == unit->paths.end() || found->second.size() != 1) {
            return nullptr; // an error of the ordinary build; it names it
        }
        const std::size_t target = found->second.front();
        // The same test the ordinary build makes (the target has the component asked for),
        // here on the template's own components: the copies get their real targets.
        Node& targetNode = *loader._nodes[target];
        components.clear();
        for (const auto& c : targetNode.detached) {
            components.push_back(c.get());
        }
        const ReferenceOwner& owner = loader._referenceOwners[n];
        auto* holder = static_cast<char*>(
                           dynamic_cast<void*>(loader._nodes[owner.node]->detached[owner.component].get())) +
                       owner.offset;
        if (reference.assign(holder, ReferenceTarget{nullptr, components})) {
            return nullptr;
        }
    }
    // One part per node in the same order, so a node index, including the recorded parent, is also
    // a part index. Each component list skips entry 0, the Transform, because every new object
    // brings its own.
    std::size_t flat = 0;
    for (const auto& node : loader._nodes) {
        firstComponent.push_back(flat);
        PreparedTemplate::Part part = std::move(*node->part);
        assert(part.copiers.size() + 1 == node->detached.size());
        for (std::size_t c = 1; c < node->detached.size(); ++c) {
            part.components.push_back(std::move(node->detached[c]));
        }
        flat += part.components.size();
        prepared->parts.push_back(std::move(part));
    }
    prepared->componentCount = flat;
    for (std::size_t n = 0; n < loader._references.size(); ++n) {
        const ReferenceOwner& owner = loader._referenceOwners[n];
        const auto& paths = static_cast<const Unit*>(loader._references[n].scope)->paths;
        // Turns a node and a detached index into a position in the flat list; the minus one
        // accounts for the Transform. If node 0 has components A and B and node 1 has C,
        // firstComponent is {0, 2}, and C, at detached index 1, becomes 2 + 1 - 1 = 2.
        prepared->references.push_back({firstComponent[owner.node] + owner.component - 1, owner.offset,
                                        paths.find(loader._references[n].path)->second.front(),
                                        std::move(loader._references[n].assign)});
    }
    return prepared;
}

// Makes all objects and component copies first and assigns the references afterwards, since a
// reference may name a later part. They are set right here and never enter the pending list, but
// Finish is still needed to bring the objects to life.
GameObject* SceneLoader::AddPreparedInstance(const PreparedTemplate& prepared, Transform* parent) {
    assert(_engine && "only a live build makes objects");
    std::vector<GameObject*> made;
    made.reserve(prepared.parts.size());
    std::vector<Component*> copies;
    copies.reserve(prepared.componentCount);
    // In the order, and with the calls, the ordinary build makes them in.
    for (const PreparedTemplate::Part& part : prepared.parts) {
        // A parent always precedes its children in the parts, so its object has already been made.
        // Only the root part has no parent of its own and goes under the one passed in.
        Transform* under =
            part.parent == PreparedTemplate::kNoParent ? parent : &made[part.parent]->transform();
        Scene& scene = under ? *under->gameObject()->scene() : *_scene;
        GameObject* go = _engine->CreateGameObjectForBuild(part.name, scene);
        if (under) {
            go->transform().SetParent(under, false);
        }
        go->tag = part.tag;
        go->SetLayer(part.layer);
        go->SetActive(part.active);
        go->transform().SetLocalPositionAndRotation(part.position, part.rotation);
        go->transform().SetLocalScale(part.scale);
        made.push_back(go);
        _built.push_back(go);
        for (std::size_t c = 0; c < part.components.size(); ++c) {
            std::unique_ptr<Component> copy = part.copiers[c].copy(*part.components[c]);
            // The raw pointer is noted before ownership passes to the object. The order of this
            // list must match the flat numbering from Prepare, because references find their
            // component by it.
            copies.push_back(copy.get());
            go->AttachComponent(std::move(copy));
        }
    }
    _componentCount += copies.size();
    std::vector<Component*> components;
    for (const PreparedTemplate::Reference& reference : prepared.references) {
        GameObject* target = made[reference.target];
        components.clear();
        for (const auto& c : target->components()) {
            components.push_back(c.get());
        }
        // Adds the recorded offset to the start of the complete object, the same base Prepare
        // measured from, which gives the matching member in this copy.
        auto* holder =
            static_cast<char*>(dynamic_cast<void*>(copies[reference.component])) + reference.offset;
        // Checked when the template was prepared: the target has what the reference asks for.
        [[maybe_unused]] const auto problem = reference.assign(holder, ReferenceTarget{target, components});
        assert(!problem);
    }
    _referenceCount += prepared.references.size();
    GameObject* root = made.empty() ? nullptr : made.front();
    if (root) {
        _roots.push_back(root);
    }
    return root;
}

} // namespace eng
