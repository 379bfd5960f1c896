// Every shipped level starts with its hole in the open: no car, van, truck or bus, parked or on
// its route, stands over the hole's start spot, even at the largest size the hole reaches in
// that level. Read from the level files as shipped, so a generator change or a hand edit that
// parks a vehicle there fails here.
#include "tests/support/Process.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testsupport::ReadFile;

const fs::path kContent = fs::path(HOLE_SOURCE_DIR) / "content";

json Parse(const fs::path& file) {
    return json::parse(ReadFile(file));
}

// The length of a template's box collider along the ground (its longer side, scaled), or 0 when
// it has none.
float FootprintOf(const json& object, float scale = 1.0f) {
    if (object.contains("scale")) {
        scale *= object.at("scale").at(0).get<float>();
    }
    for (const auto& c : object.value("components", json::array())) {
        if (c.value("type", "") == "BoxCollider" && c.contains("size")) {
            const auto& size = c.at("size");
            return scale * std::max(size.at(0).get<float>(), size.at(2).get<float>());
        }
    }
    for (const auto& child : object.value("children", json::array())) {
        if (const float length = FootprintOf(child, scale); length > 0.0f) {
            return length;
        }
    }
    return 0.0f;
}

bool IsEatable(const json& object) {
    const auto components = object.value("components", json::array());
    return std::any_of(components.begin(), components.end(),
                       [](const json& c) { return c.value("type", "") == "Eatable"; });
}

struct Placed {
    std::string name, templateName;
    float x, z;
};

// Every templated object of a scene with its place on the ground (parents only ever group:
// a parent that turns or scales its children is reported instead of guessed at).
void Collect(const json& object, float x, float z, std::vector<Placed>& out) {
    if (object.contains("position")) {
        x += object.at("position").at(0).get<float>();
        z += object.at("position").at(2).get<float>();
    }
    if (object.contains("template")) {
        out.push_back({object.value("name", ""), object.at("template").get<std::string>(), x, z});
    }
    for (const auto& child : object.value("children", json::array())) {
        if (object.contains("rotation") || object.contains("scale")) {
            ADD_FAILURE() << object.value("name", "")
                          << " turns or scales its children; place them by hand here";
        }
        Collect(child, x, z, out);
    }
}

TEST(LevelStart, NoVehicleStandsOverTheHolesStartSpot) {
    const json settings = Parse(kContent / "settings.json");
    const auto sizes = settings.at("levelMinMaxSizes");
    const float startRadius = settings.at("startRadius").get<float>();
    // Car-sized eatables: the template's box is 3 m long or more.
    std::map<std::string, float> vehicles;
    for (const fs::directory_entry& entry : fs::directory_iterator(kContent / "templates")) {
        const json t = Parse(entry.path());
        if (const float length = FootprintOf(t); IsEatable(t) && length >= 3.0f) {
            vehicles[entry.path().stem().string()] = length;
        }
    }
    ASSERT_GE(vehicles.count("Car") + vehicles.count("TrailerTruck") + vehicles.count("Bus"), 3u)
        << "no vehicles found";

    const auto levels = Parse(kContent / "levels.json").at("levelList");
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string level = levels.at(i).get<std::string>();
        std::vector<Placed> placed;
        const json scene = Parse(kContent / "scenes" / (level + ".json"));
        for (const auto& object : scene.at("objects")) {
            Collect(object, 0.0f, 0.0f, placed);
        }
        const auto hole = std::find_if(placed.begin(), placed.end(),
                                       [](const Placed& p) { return p.templateName == "Hole"; });
        ASSERT_NE(hole, placed.end()) << level << " has no hole";
        const float radius = startRadius * sizes.at(std::min(i, sizes.size() - 1)).at(1).get<float>();
        int checked = 0;
        for (const Placed& p : placed) {
            const auto vehicle = vehicles.find(p.templateName);
            if (vehicle == vehicles.end()) {
                continue;
            }
            ++checked;
            const float distance = std::hypot(p.x - hole->x, p.z - hole->z);
            EXPECT_GT(distance, radius + 0.5f * vehicle->second)
                << level << ": " << p.name << " stands " << distance << " m from the hole's start spot";
        }
        EXPECT_GT(checked, 0) << level << " has no vehicles to check";
    }
}

} // namespace
