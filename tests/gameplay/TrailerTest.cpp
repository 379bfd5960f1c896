// A trailer behind a car that turns on the spot: its heading follows the car with a lag set
// by moveTowardValue, a straight step between the two headings each frame.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "gameplay/TrailerComponent.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

namespace {

TEST(Trailer, TurnsBehindASharplyTurningCarWithALag) {
    eng::Engine engine;
    eng::GameObject* car = engine.CreateGameObject("Car");
    eng::GameObject* trailerObject = engine.CreateGameObject("Trailer", &car->transform());
    trailerObject->transform().SetLocalPosition({0, 0, -2});
    auto* trailer = trailerObject->AddComponent<TrailerComponent>();
    trailer->moveTowardValue = 1.0f;
    engine.Frame(0.1f);
    EXPECT_NEAR(glm::length(trailer->direction() - glm::vec3(0, 0, 1)), 0.0f, 1e-5f);

    // A quarter turn to the right: the hitched trailer now stands west of the car.
    car->transform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    engine.Frame(0.1f);
    // One step of 0.1 from +z towards +x.
    const glm::vec3 expected = glm::vec3(0, 0, 1) + glm::normalize(glm::vec3(1, 0, -1)) * 0.1f;
    EXPECT_NEAR(glm::length(trailer->direction() - expected), 0.0f, 1e-4f);
    engine.Frame(0.1f);
    // Still mostly looking the old way...
    EXPECT_GT(glm::dot(trailerObject->transform().forward(), glm::vec3(0, 0, 1)), 0.7f);
    for (int i = 0; i < 15; ++i) {
        engine.Frame(0.1f); // the whole turn is sqrt(2) long: done within 1.5 s
    }
    EXPECT_NEAR(glm::length(trailer->direction() - glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
    engine.Frame(0.1f);
    EXPECT_NEAR(glm::dot(trailerObject->transform().forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-4f);
}

} // namespace
