/*
 * Builds small object templates as JSON and compares what the model check reports with faults
 * worked out by hand. Two helpers assemble an eatable object and its drawn parts; a table of
 * single objects and a truck with a trailer are made from them. The check of one object returns
 * its faults as text, a count of parts and whether it was checked at all. The check of whole
 * templates also goes into nested eatables and appends its findings to the caller's lists.
 */
#include "gameplay/ModelCheck.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

// A crate-sized eatable: a box collider 0.8 x 0.8 x 0.8 standing on the ground, and its parts.
json Eatable(json children,
             json collider = {{"type", "BoxCollider"}, {"size", {0.8, 0.8, 0.8}}, {"center", {0, 0.4, 0}}}) {
    // The default collider spans -0.4 to 0.4 along x and z and 0 to 0.8 along y; the expected
    // overhangs are measured from these bounds.
    return {{"name", "Thing"},
            {"components", json::array({collider, {{"type", "Eatable"}}})},
            {"children", std::move(children)}};
}

// The part is named after its mesh, which is the name the faults quote. Rotation is in degrees
// about x, y and z.
json Part(const char* mesh, json position, json scale, json rotation = nullptr) {
    json o = {{"name", mesh},
              {"position", position},
              {"scale", scale},
              {"components", json::array({{{"type", "MeshRenderer"}, {"mesh", mesh}}})}};
    // Without a rotation the key is left out altogether, so most cases also cover the checker's
    // default.
    if (!rotation.is_null()) {
        o["rotation"] = rotation;
    }
    return o;
}

// The number of faults must match exactly, but only the first one's text is compared, so the order
// of reporting matters. The count is not used when a fit is expected.
struct Case {
    const char* what;
    json model;
    const char* fault; // a piece of the first expected fault; nullptr: it fits
    std::size_t faults = 1;
};

TEST(ModelCheck, FindsModelsThatDoNotMatchTheirCollider) {
    // Turned by 45 degrees, the box reaches 0.4 x 1.414 = 0.57, which is 0.17 too far on four
    // sides and gives four faults. The lid's top is at 1.0 + 0.05 = 1.05, 0.25 above the collider.
    // The floating box starts at 0.5 - 0.3 = 0.2. The seven spheres fit by shape, so only their
    // triangles can fail them.
    const Case cases[] = {
        {"a box filling its collider", Eatable({Part("Box", {0, 0.4, 0}, {0.8, 0.8, 0.8})}), nullptr},
        {"a box turned 45 degrees pokes out at its edges",
         Eatable({Part("Box", {0, 0.4, 0}, {0.8, 0.8, 0.8}, {0, 45, 0})}),
         "reaches 0.17 beyond the collider's box along -x", 4},
        {"a lid above the collider",
         Eatable({Part("Box", {0, 0.4, 0}, {0.8, 0.8, 0.8}), Part("Box", {0, 1.0, 0}, {0.8, 0.1, 0.8})}),
         "part 'Box' reaches 0.25 beyond the collider's box along +y"},
        {"a sunk part", Eatable({Part("Box", {0, 0.3, 0}, {0.8, 0.8, 0.8})}), "along -y"},
        {"a floating model", Eatable({Part("Box", {0, 0.5, 0}, {0.8, 0.6, 0.8})}), "floats 0.20 above"},
        {"a collider far wider than the model", Eatable({Part("Box", {0, 0.4, 0}, {0.3, 0.8, 0.8})}),
         "the collider is 0.80 along x"},
        {"a cylinder part inside a flat cylinder collider",
         Eatable({Part("Cylinder", {0, 0.15, 0}, {0.7, 0.15, 0.7})},
                 {{"type", "CylinderCollider"}, {"radius", 0.35}, {"height", 0.3}, {"center", {0, 0.15, 0}}}),
         nullptr},
        {"too many triangles",
         Eatable(json::array(
             {Part("Sphere", {0, 0.4, 0}, {0.8, 0.8, 0.8}), Part("Sphere", {0, 0.4, 0}, {0.8, 0.8, 0.8}),
              Part("Sphere", {0, 0.4, 0}, {0.8, 0.8, 0.8}), Part("Sphere", {0, 0.4, 0}, {0.8, 0.8, 0.8}),
              Part("Sphere", {0, 0.4, 0}, {0.8, 0.8, 0.8}), Part("Sphere", {0, 0.4, 0}, {0.8, 0.8, 0.8}),
              Part("Sphere", {0, 0.4, 0}, {0.8, 0.8, 0.8})})),
         "over the budget of 1500"},
        {"nothing to draw", Eatable(json::array()), "no part to draw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const model_check::Fit fit = model_check::CheckEatableModel(c.model);
        EXPECT_TRUE(fit.checked);
        if (!c.fault) {
            EXPECT_TRUE(fit.faults.empty()) << fit.faults.front();
            continue;
        }
        // Must stop the test on a mismatch, since front() below may not be called on an empty
        // list.
        ASSERT_EQ(fit.faults.size(), c.faults)
            << (fit.faults.empty() ? std::string("no fault") : fit.faults.back());
        EXPECT_NE(fit.faults.front().find(c.fault), std::string::npos) << fit.faults.front();
    }
}

TEST(ModelCheck, NestedPartsFollowTheirGroupsAndOwnEatablesAreCheckedApart) {
    // An arm hangs from a shoulder group: its box is where the group's transform puts it.
    json arm = {{"name", "Arm"},
                {"position", {0.3, 0.7, 0}},
                {"rotation", {0, 0, 90}},
                {"children", json::array({Part("Box", {0, -0.2, 0}, {0.1, 0.4, 0.1})})}};
    // The quarter turn takes the box's offset (0, -0.2, 0) to (0.2, 0, 0), so its centre is at x =
    // 0.5 and its half length of 0.2 ends at 0.7. Its top, 0.75, stays under 0.8, so x is the only
    // fault.
    json model = Eatable({Part("Box", {0, 0.4, 0}, {0.8, 0.8, 0.8}), arm});
    model_check::Fit fit = model_check::CheckEatableModel(model);
    // Turned about z the arm points out along +x: 0.3 + 0.4 = 0.7 against the box's 0.4.
    ASSERT_EQ(fit.faults.size(), 1u);
    EXPECT_NE(fit.faults.front().find("'Arm/Box' reaches 0.30 beyond the collider's box along +x"),
              std::string::npos)
        << fit.faults.front();

    // A trailer with its own collider and Eatable is no part of the truck's model.
    json trailer = Eatable({Part("Box", {0, 0.4, 0}, {0.8, 0.8, 0.8})});
    trailer["name"] = "Trailer";
    // Three units back, the trailer would reach far beyond the truck's collider if its box were
    // counted with the truck's.
    trailer["position"] = {0, 0, -3};
    json truck = Eatable({Part("Box", {0, 0.4, 0}, {0.8, 0.8, 0.8}), trailer});
    fit = model_check::CheckEatableModel(truck);
    EXPECT_TRUE(fit.faults.empty());
    EXPECT_EQ(fit.parts, 1);

    // The content check names the file and the object, the trailer's too.
    trailer["children"][0]["position"] = {0, 0.9, 0};
    // The truck holds its own copy of the trailer, so the changed one has to be put back.
    truck["children"][1] = trailer;
    std::vector<std::string> errors, checked;
    model_check::CheckTemplates({{"Truck", &truck}}, errors, checked);
    ASSERT_EQ(errors.size(), 2u); // the box is above the trailer's collider and floats
    // rfind with position 0 matches only at the start, so this tests the prefix.
    EXPECT_EQ(errors[0].rfind("templates/Truck.json: object 'Truck/Trailer': model: ", 0), 0u) << errors[0];
    EXPECT_EQ(checked.size(), 1u);
}

// Each object lacks just one condition: the first has an Eatable but only a trigger collider, the
// second a solid collider but no Eatable. Neither has parts, yet they count as unchecked, not as
// having nothing to draw.
TEST(ModelCheck, ObjectsWithoutAnEatableOrASolidColliderAreNotModels) {
    json marker = {
        {"name", "Spot"},
        {"components", json::array({{{"type", "BoxCollider"}, {"isTrigger", true}}, {{"type", "Eatable"}}})}};
    EXPECT_FALSE(model_check::CheckEatableModel(marker).checked);
    json wall = {{"name", "Wall"}, {"components", json::array({{{"type", "BoxCollider"}}})}};
    EXPECT_FALSE(model_check::CheckEatableModel(wall).checked);
}

} // namespace
