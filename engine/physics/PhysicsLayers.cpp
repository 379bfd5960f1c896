/*
 * Holds the layer names and the collision matrix, and loads both from JSON. Each layer has a bit
 * mask in which bit b is set while it collides with layer b; the matrix is symmetric because
 * changes go through IgnoreLayerCollision, which writes both rows. Loading runs from file to text
 * to JSON to LoadFromJson, which stores the names before it resolves the ignore pairs that refer
 * to them. Bad content is thrown as ContentError, bad arguments from code as
 * std::invalid_argument.
 */
#include "engine/physics/PhysicsLayers.h"

#include "engine/ContentError.h"
#include "engine/TextFile.h"

#include <cassert>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace eng {

namespace {

// Guards the array index and also the shifts: 1u << layer is undefined for a negative count or one
// of 32 and more.
bool ValidIndex(int layer) {
    return layer >= 0 && layer < PhysicsLayers::kMaxLayers;
}

// Can be applied twice to reach a nested entry: "ignore" with 2 gives "ignore[2]", and that with 1
// gives "ignore[2][1]".
std::string Indexed(const std::string& field, std::size_t i) {
    return field + "[" + std::to_string(i) + "]";
}

// Builds the list shown in error messages, in index order and without the unnamed layers.
std::string KnownNames(const PhysicsLayers& layers) {
    std::string list;
    for (int i = 0; i < PhysicsLayers::kMaxLayers; ++i) {
        if (!layers.LayerToName(i).empty()) {
            list += (list.empty() ? "" : ", ") + layers.LayerToName(i);
        }
    }
    return list;
}

} // namespace

PhysicsLayers::PhysicsLayers() {
    _names[0] = "Default";
    // All bits set means every pair collides, including a layer with itself, until a pair is
    // ignored.
    _masks.fill(kAllLayers);
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    // Unnamed layers are stored as empty strings. Without this test an empty name would match the
    // first of them, layer 1 in a new object.
    if (name.empty()) {
        return -1;
    }
    for (int i = 0; i < kMaxLayers; ++i) {
        if (_names[static_cast<std::size_t>(i)] == name) {
            return i;
        }
    }
    return -1;
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
    // Static because the function returns a reference, which must stay valid after the call for an
    // out-of-range layer too.
    static const std::string kNone;
    return ValidIndex(layer) ? _names[static_cast<std::size_t>(layer)] : kNone;
}

void PhysicsLayers::SetLayerName(int layer, const std::string& name) {
    if (!ValidIndex(layer)) {
        throw std::invalid_argument("physics layer " + std::to_string(layer) + " is out of range 0..31");
    }
    if (layer == 0 && name != "Default") {
        throw std::invalid_argument("physics layer 0 is always \"Default\"");
    }
    if (name == "*") {
        throw std::invalid_argument("\"*\" stands for every layer and cannot name one");
    }
    // Finding the name on the same layer is allowed, so setting it again is harmless. An empty
    // name gives -1 here, so a layer other than 0 can be unnamed and several may be.
    const int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) {
        throw std::invalid_argument("physics layer name '" + name + "' is already layer " +
                                    std::to_string(existing));
    }
    // Only the name changes. Collision settings belong to the index and survive a rename.
    _names[static_cast<std::size_t>(layer)] = name;
}

uint32_t PhysicsLayers::GetMask(std::initializer_list<std::string_view> names) const {
    uint32_t mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            throw std::invalid_argument("unknown physics layer '" + std::string(name) +
                                        "'; known: " + KnownNames(*this));
        }
        // Layers 0 and 3 give 1 | 8 = 9. The unsigned 1u lets layer 31 use the top bit. A repeated
        // name changes nothing and an empty list yields 0.
        mask |= 1u << layer;
    }
    return mask;
}

bool PhysicsLayers::GetIgnoreLayerCollision(int a, int b) const {
    // Stops a debug build on a bad index; where asserts are compiled out, the test below answers
    // false instead of reading outside the array.
    assert(ValidIndex(a) && ValidIndex(b));
    if (!ValidIndex(a) || !ValidIndex(b)) {
        return false;
    }
    // A cleared bit means ignored. Reading row a alone is enough because both rows are kept equal.
    return (_masks[static_cast<std::size_t>(a)] & (1u << b)) == 0;
}

void PhysicsLayers::IgnoreLayerCollision(int a, int b, bool ignore) {
    assert(ValidIndex(a) && ValidIndex(b));
    if (!ValidIndex(a) || !ValidIndex(b)) {
        return;
    }
    auto& ma = _masks[static_cast<std::size_t>(a)];
    auto& mb = _masks[static_cast<std::size_t>(b)];
    // For a = 2 and b = 5, ignoring clears bit 5 in row 2 and bit 2 in row 5. When a equals b,
    // both references name the same row and the second write repeats the first.
    if (ignore) {
        ma &= ~(1u << b);
        mb &= ~(1u << a);
    } else {
        ma |= 1u << b;
        mb |= 1u << a;
    }
}

PhysicsLayers PhysicsLayers::LoadFromJson(const nlohmann::json& json, const std::string& file) {
    // Returns the error instead of throwing it, so each call site keeps a visible throw that ends
    // its path.
    auto fail = [&](const std::string& field, const std::string& problem) -> ContentError {
        return ContentError(file, "", field, problem);
    };
    if (!json.is_object()) {
        throw fail("", "the layers file must be a JSON object with \"layers\" and optionally \"ignore\"");
    }
    for (const auto& [key, value] : json.items()) {
        // Refusing unknown keys catches a misspelled "ignore", which would otherwise leave its
        // pairs colliding with no message.
        if (key != "layers" && key != "ignore") {
            throw fail(key, "unknown key; only \"layers\" and \"ignore\" are allowed");
        }
    }

    PhysicsLayers layers;
    const auto names = json.find("layers");
    if (names == json.end()) {
        throw fail("layers", "missing; list the layer names in index order, \"Default\" first");
    }
    if (!names->is_array()) {
        throw fail("layers", "must be an array of layer names");
    }
    // Must come before the loop, which uses i as an index into _names. An empty array passes, and
    // layer 0 then keeps the name given by the constructor.
    if (names->size() > static_cast<std::size_t>(kMaxLayers)) {
        throw fail("layers", "has " + std::to_string(names->size()) + " entries; at most 32 layers exist");
    }
    for (std::size_t i = 0; i < names->size(); ++i) {
        const auto& entry = (*names)[i];
        const std::string field = Indexed("layers", i);
        if (!entry.is_string()) {
            throw fail(field, "must be a string (the layer name, or \"\" for an unnamed layer)");
        }
        const std::string name = entry.get<std::string>();
        if (i == 0 && name != "Default") {
            throw fail(field, "must be \"Default\" (layer 0), not '" + name + "'");
        }
        if (name == "*") {
            throw fail(field, "\"*\" stands for every layer and cannot name one");
        }
        // Compares with the names stored so far. Entry 0 finds the constructor's "Default" at its
        // own index and passes, while "Default" at entry 3 is reported as a duplicate of
        // layers[0]. Empty names give -1, so they may repeat.
        const int existing = layers.NameToLayer(name);
        if (existing >= 0 && static_cast<std::size_t>(existing) != i) {
            throw fail(field,
                       "duplicate layer name '" + name + "' (also layers[" + std::to_string(existing) + "])");
        }
        layers._names[i] = name;
    }

    const auto ignore = json.find("ignore");
    if (ignore == json.end()) {
        return layers;
    }
    if (!ignore->is_array()) {
        throw fail("ignore", "must be an array of layer pairs, e.g. [[\"HoleLayer\", \"Ground\"]]");
    }
    for (std::size_t i = 0; i < ignore->size(); ++i) {
        const auto& pair = (*ignore)[i];
        const std::string field = Indexed("ignore", i);
        if (!pair.is_array() || pair.size() != 2) {
            throw fail(field, "must be a pair of layer names, e.g. [\"HoleLayer\", \"Ground\"]");
        }
        // Each side becomes a mask, so a single name and "*" go through the same loop below.
        uint32_t sides[2] = {0, 0};
        for (std::size_t k = 0; k < 2; ++k) {
            const std::string sideField = Indexed(field, k);
            if (!pair[k].is_string()) {
                throw fail(sideField, "must be a layer name or \"*\"");
            }
            const std::string name = pair[k].get<std::string>();
            if (name == "*") {
                // Includes unnamed layers, so a layer named later through SetLayerName is already
                // covered by the pair.
                sides[k] = kAllLayers;
                continue;
            }
            const int layer = layers.NameToLayer(name);
            if (layer < 0) {
                throw fail(sideField, "unknown layer '" + name + "'; known: " + KnownNames(layers));
            }
            sides[k] = 1u << layer;
        }
        // Ignores every combination of the two sides. With "Ground" at layer 2, ["*", "Ground"]
        // covers 32 pairs, layer 2 with itself among them. The order within a pair and overlaps
        // between pairs do not matter, as clearing a cleared bit has no effect.
        for (int a = 0; a < kMaxLayers; ++a) {
            for (int b = 0; b < kMaxLayers; ++b) {
                if ((sides[0] & (1u << a)) && (sides[1] & (1u << b))) {
                    layers.IgnoreLayerCollision(a, b, true);
                }
            }
        }
    }
    return layers;
}

PhysicsLayers PhysicsLayers::LoadFromFile(const std::string& path) {
    std::string text;
    // An empty result means success; otherwise it holds the reason, which goes into the message.
    // The same convention applies to ParseOutsideJson below.
    if (std::string problem = ReadRegularFile(path, kMaxContentFileBytes, text); !problem.empty()) {
        throw ContentError(path, "", "",
                           "cannot be read (" + problem + "); the physics layers file is required");
    }
    nlohmann::json json;
    if (std::string problem = ParseOutsideJson(text, json); !problem.empty()) {
        throw ContentError(path, "", "", "is " + problem);
    }
    // Passes the path on so that errors about single fields name the file as well.
    return LoadFromJson(json, path);
}

} // namespace eng
