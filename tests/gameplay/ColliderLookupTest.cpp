// What a collider stands for: the behaviour on the collider's own object, else on the object of
// the body it belongs to; a behaviour on its way out counts as gone, a subtype counts as its
// type, and engine components are found the same way.
#include "gameplay/ColliderLookup.h"

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

namespace {

struct Kind : eng::Behaviour {};
struct SubKind : Kind {};
struct Other : eng::Behaviour {};

class ColliderLookupTest : public ::testing::Test {
protected:
    eng::Engine engine;
    eng::PhysicsWorld world{&engine};
};

TEST_F(ColliderLookupTest, FindsTheBehaviourOnTheColliderOrItsBodyAndSkipsOnesBeingDestroyed) {
    eng::GameObject* car = engine.CreateGameObject("car");
    car->AddComponent<eng::Rigidbody>()->SetIsKinematic(true);
    car->AddComponent<Other>();
    auto* onBody = car->AddComponent<SubKind>();
    eng::GameObject* part = engine.CreateGameObject("part", &car->transform());
    auto* collider = part->AddComponent<eng::BoxCollider>();
    eng::GameObject* crate = engine.CreateGameObject("crate");
    auto* own = crate->AddComponent<eng::BoxCollider>();
    crate->AddComponent<Other>();
    auto* leaving = crate->AddComponent<Kind>();
    auto* staying = crate->AddComponent<Kind>();
    engine.Frame(0.02f);

    EXPECT_EQ(FindOnCollider<Kind>(*collider), onBody) << "a subtype on the body's object";
    EXPECT_EQ(FindOnCollider<eng::Rigidbody>(*collider), car->GetComponent<eng::Rigidbody>());
    EXPECT_EQ(FindOnCollider<Kind>(*own), leaving);
    engine.Destroy(leaving);
    EXPECT_EQ(FindOnCollider<Kind>(*own), staying) << "the one being destroyed still answered";
    EXPECT_EQ(FindOnCollider<SubKind>(*own), nullptr);
    EXPECT_EQ(FindOnCollider<eng::Rigidbody>(*own), nullptr);
}

} // namespace
