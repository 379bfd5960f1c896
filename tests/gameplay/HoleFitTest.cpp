// Which objects the hole takes: every eatable kind of the content falls in within a second
// once the saved radius reaches its minRadius and the hole drives under it, and never falls in
// just below it, however hard it is pushed over the hole.
#include "core/Data.h"
#include "core/EventManager.h"
#include "engine/content/Template.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/Eatable.h"
#include "gameplay/HoleController.h"
#include "gameplay/HoleMovement.h"
#include "tests/gameplay/GameWorld.h"

#include <gtest/gtest.h>

namespace {

using gameplaytest::GameWorld;

// The content's eatable kinds: every template whose root is an Eatable.
std::vector<std::string> EatableKinds(const eng::ContentLibrary& library) {
    std::vector<std::string> kinds;
    for (const eng::Template* t : library.templates()) {
        for (const auto& c : t->root().value("components", nlohmann::json::array())) {
            if (c.value("type", "") == "Eatable") {
                kinds.push_back(t->name());
            }
        }
    }
    return kinds;
}

float MinRadiusOf(const eng::ContentLibrary& library, const std::string& kind) {
    for (const auto& c : library.GetTemplate(kind).root()["components"]) {
        if (c.value("type", "") == "Eatable") {
            return c.at("minRadius").get<float>();
        }
    }
    return 0.0f;
}

void SetSavedRadius(float radius) {
    Murn::DataManager::LiveStats().radius = radius;
    EventManager::OnHoleRadiusUpgrade();
}

class HoleFitTest : public ::testing::Test {
protected:
    GameWorld world;
    const glm::vec3 spot{0.0f, 0.0f, -12.0f}; // on the road, clear of the level's objects

    void SetUp() override {
        world.ClearLevel();
        world.PlaceHole(spot);
        world.Frames(2);
    }

    // Spawns `kind` over the hole (offset from its centre), started and with room in the hole.
    Eatable& Place(const std::string& kind, const glm::vec3& offset) {
        HoleController& hole = world.Hole();
        hole.currentCapacity = 0;
        eng::GameObject* go = world.Spawn(kind, spot + offset);
        auto* e = go->GetComponent<Eatable>();
        e->OnLevelStart();
        return *e;
    }
};

TEST_F(HoleFitTest, EveryKindFitsAtItsMinRadiusAndFallsWithinASecondOfTheHoleReachingIt) {
    const auto kinds = EatableKinds(world.library);
    ASSERT_GE(kinds.size(), 15u);
    for (const std::string& kind : kinds) {
        const float minRadius = MinRadiusOf(world.library, kind);
        for (const float offset : {0.0f, 0.5f, 0.85f}) {
            Eatable& e = Place(kind, glm::vec3(offset * minRadius, 0.0f, 0.0f));
            if (e.sleepAtStart) {
                EXPECT_FALSE(e.TakesPart(eng::Behaviour::kFramePhase))
                    << kind << " rests, yet its height is watched";
            }
            SetSavedRadius(minRadius);
            eng::GameObject* go = e.gameObject();
            // The hole drives at its own speed until it is under the object: one that hangs over
            // the rim at first tips in on the way.
            HoleController& hole = world.Hole();
            const float step = hole.holeMovement->speed * GameWorld::kFrame;
            const glm::vec3 target = spot + glm::vec3(offset * minRadius, 0.0f, 0.0f);
            const float travel = offset * minRadius / hole.holeMovement->speed;
            const bool fell = world.RunUntil(
                [&] {
                    const glm::vec3 at = hole.transform().position();
                    if (at != target) {
                        const glm::vec3 d = target - at;
                        world.PlaceHole(glm::length(d) <= step ? target : at + d / glm::length(d) * step);
                    }
                    return go->transform().position().y < Eatable::kEatDepth;
                },
                1.0f + travel);
            EXPECT_TRUE(fell) << kind << " at radius " << minRadius << ", offset " << offset
                              << ": still at y " << go->transform().position().y;
            // A resting object stays out of the frame walk; the one the hole freed is watched
            // again and counts as eaten.
            world.Frames(1);
            EXPECT_TRUE(!fell || e.isEated()) << kind << " fell but was not counted as eaten";
            eng::Engine::Current()->Destroy(go);
            world.PlaceHole(spot);
            world.Frames(1);
        }
    }
}

TEST_F(HoleFitTest, NoKindFallsInJustBelowItsMinRadiusHoweverItIsPushed) {
    for (const std::string& kind : EatableKinds(world.library)) {
        const float minRadius = MinRadiusOf(world.library, kind);
        Eatable& e = Place(kind, glm::vec3(0.0f));
        SetSavedRadius(minRadius - 0.01f);
        eng::GameObject* go = e.gameObject();
        auto* body = go->GetComponent<eng::Rigidbody>();
        e.WakeUp(); // as the hole does: free, and watched for sinking
        float lowest = 0.0f;
        // Shoved across the hole, both ways, and pressed down with twice its weight, for two
        // seconds: far more than the suction area or a neighbour ever does.
        for (int frame = 0; frame < 120; ++frame) {
            body->AddForce(glm::vec3(frame % 40 < 20 ? 30.0f : -30.0f, -20.0f, 0.0f) * body->mass());
            world.Frames(1);
            lowest = std::min(lowest, go->transform().position().y);
        }
        EXPECT_GT(lowest, -0.5f) << kind << " sank to " << lowest << " below its minRadius " << minRadius;
        EXPECT_FALSE(e.isEated()) << kind;
        eng::Engine::Current()->Destroy(go);
        world.Frames(1);
    }
}

} // namespace
