// The wide pull around the hole: a loose object inside it slides towards the hole, one that
// rests (kinematic until the hole takes it) stays exactly where it is, and with its forces
// logged the area still reports the pull it works out for the resting one.
#include "engine/physics/Rigidbody.h"
#include "framework/MurnDebug.h"
#include "gameplay/Eatable.h"
#include "gameplay/HoleController.h"
#include "tests/gameplay/GameWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using gameplaytest::GameWorld;

class ForceAreaTest : public ::testing::Test {
protected:
    GameWorld world;
    // On the road, clear of the level's objects.
    const glm::vec3 spot{0.0f, 0.0f, -12.0f};

    void SetUp() override {
        world.ClearLevel();
        world.PlaceHole(spot);
        world.Frames(2);
        world.Hole().currentCapacity = 0;
    }
    void TearDown() override { Murn::MurnDebug::Output = nullptr; }

    // A crate resting `offset` metres from the hole's centre along x: inside the wide pull,
    // out of the hole's own trigger.
    eng::GameObject& Crate(float offset) {
        eng::GameObject* go = world.Spawn("Crate", spot + glm::vec3(offset, 0.0f, 0.0f));
        auto* eatable = go->GetComponent<Eatable>();
        eatable->SetChangeDistance();
        eatable->OnLevelStart();
        return *go;
    }
    [[nodiscard]] float DistanceToHole(const eng::GameObject& go) const {
        const glm::vec3 d = go.transform().position() - spot;
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
};

TEST_F(ForceAreaTest, ALooseObjectSlidesTowardsTheHoleAndARestingOneStaysPut) {
    eng::GameObject& resting = Crate(-1.8f);
    eng::GameObject& loose = Crate(1.8f);
    loose.GetComponent<Eatable>()->WakeUp();
    ASSERT_TRUE(resting.GetComponent<eng::Rigidbody>()->isKinematic());
    const glm::vec3 restingAt = resting.transform().position();
    const float looseFrom = DistanceToHole(loose);
    world.Seconds(1.0f);
    EXPECT_EQ(resting.transform().position(), restingAt);
    EXPECT_LT(DistanceToHole(loose), looseFrom - 0.05f) << "the area did not pull it";
}

TEST_F(ForceAreaTest, LoggedForcesIncludeThoseOfRestingObjects) {
    std::vector<std::string> lines;
    Murn::MurnDebug::Output = [&lines](const std::string& line) { lines.push_back(line); };
    world.Frames(3);
    ASSERT_TRUE(lines.empty()) << "something else logs here: " << lines.front();
    Crate(-1.8f);
    world.Frames(3);
    Murn::MurnDebug::Output = nullptr;
    EXPECT_FALSE(lines.empty()) << "a resting object's pull was not logged";
}

} // namespace
