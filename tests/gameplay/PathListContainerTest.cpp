// The level-editing container of paths: it lists the paths of its own scene, takes them under
// itself without moving them, and answers a path's position in its list (999 when absent).
#include "gameplay/PathListContainer.h"

#include "engine/Engine.h"

#include <gtest/gtest.h>

namespace {

using Murn::PathCreation::PathCreator;

// The scene holds one path at its root, one under another object and one in a different scene. The
// container must take the first two, whatever their depth, and leave the third alone.
TEST(PathListContainer, GathersItsScenesPathsInPlaceAndFindsTheirIndex) {
    eng::Engine engine;
    auto makePath = [](eng::GameObject* go, glm::vec3 at) {
        go->transform().SetPosition(at);
        auto* path = go->AddComponent<PathCreator>();
        path->anchors = {{0, 0, 0}, {0, 0, 10}};
        return path;
    };
    PathCreator* walk = makePath(engine.CreateGameObject("Walk"), {3, 0, 4});
    eng::GameObject* street = engine.CreateGameObject("Street");
    street->transform().SetPosition({-5, 0, 0});
    // Road is created under Street, so taking it means changing its parent. Its world position
    // (-5, 0, 8) is (0, 0, 8) relative to Street.
    PathCreator* road = makePath(engine.CreateGameObject("Road", &street->transform()), {-5, 0, 8});
    PathCreator* elsewhere =
        makePath(engine.CreateGameObjectIn("Elsewhere", engine.dontDestroyOnLoadScene()), {1, 0, 1});
    eng::GameObject* root = engine.CreateGameObject("Paths");
    // The offset of 100 makes a wrong reparenting visible: keeping local values would put Walk at
    // (103, 0, 4) instead of (3, 0, 4).
    root->transform().SetPosition({100, 0, 0});
    auto* container = root->AddComponent<PathListContainer>();
    engine.Frame(0.02f);

    container->FindPaths();
    ASSERT_EQ(container->pathList.size(), 2u) << "only the paths of the container's scene";
    EXPECT_EQ(container->FindPathIndex(walk), 0);
    EXPECT_EQ(container->FindPathIndex(road), 1);
    EXPECT_EQ(container->FindPathIndex(elsewhere), PathListContainer::kNotFound);
    // Null gets the same answer as a path that is not listed.
    EXPECT_EQ(container->FindPathIndex(nullptr), PathListContainer::kNotFound);
    for (PathCreator* p : {walk, road}) {
        EXPECT_EQ(p->transform().parent(), &root->transform());
    }
    EXPECT_EQ(walk->transform().position(), glm::vec3(3, 0, 4))
        << "moved under the container, not in the world";
    EXPECT_EQ(road->transform().position(), glm::vec3(-5, 0, 8));
    EXPECT_EQ(elsewhere->transform().parent(), nullptr);

    // The list must be rebuilt and not appended to, or a second call would leave four entries.
    container->FindPaths(); // again: the same list, nothing moved twice
    EXPECT_EQ(container->pathList.size(), 2u);
    EXPECT_EQ(walk->transform().position(), glm::vec3(3, 0, 4));
}

} // namespace
