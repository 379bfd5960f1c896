#pragma once
// Teaches the content layer the game core's components, value types and assets.
#include <nlohmann/json.hpp>

#include "core/BigMoney.h"
#include "engine/content/ContentTraits.h"

namespace eng {
class ComponentRegistry;
class ContentLibrary;

// Money in content: {"significant": 5, "power": 0}.
template <>
struct ContentTraits<BigMoney> {
    static void Read(const nlohmann::json& value, FieldContext& context, BigMoney& out) {
        context.ExpectObject(value, {"significant", "power"});
        context.Member(value, "significant", out.significant);
        context.Member(value, "power", out.power);
    }
};
}  // namespace eng

void RegisterCoreComponents(eng::ComponentRegistry& registry);
// The Setting and LevelList asset types.
void RegisterCoreAssets(eng::ContentLibrary& library);
