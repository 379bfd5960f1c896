#pragma once
// Teaches the content layer the game core's components, value types and assets.
#include "core/BigMoney.h"
#include "core/Setting.h"
#include "engine/content/ContentTraits.h"

#include <nlohmann/json.hpp>
#include <string>

namespace eng {
class ComponentRegistry;
class ContentLibrary;

// Money in content: {"significant": 5, "power": 0}.
template <> struct ContentTraits<BigMoney> {
    static void Read(const nlohmann::json& value, FieldContext& context, BigMoney& out) {
        context.ExpectObject(value, {"significant", "power"});
        context.Member(value, "significant", out.significant);
        context.Member(value, "power", out.power);
        // Amounts are multiplied by prices and loop factors in play: a power near the 32-bit
        // limit would overflow the money arithmetic there.
        if (out.power < 0 || out.power > Setting::kMaxContentMoneyPower) {
            context.At("power").Fail("must be from 0 to " + std::to_string(Setting::kMaxContentMoneyPower) +
                                     ", found " + std::to_string(out.power));
        }
        if (out.significant < 0) {
            context.At("significant").Fail("must not be negative, found " + std::to_string(out.significant));
        }
    }
};
} // namespace eng

void RegisterCoreComponents(eng::ComponentRegistry& registry);
// The Setting and LevelList asset types.
void RegisterCoreAssets(eng::ContentLibrary& library);
