// Templates read once and copied per instance: a copy from the prepared template must be the
// same objects, field for field, as an instance read from the template's description, with
// its references into its own objects, and a copy must share nothing with the template or
// with other copies. Run on the shipped templates, the people and cars the spawners make first.
#include "core/BigMoney.h"
#include "engine/GameObject.h"
#include "engine/content/SceneLoader.h"
#include "engine/content/Template.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Animator.h"
#include "gameplay/CarMovement.h"
#include "gameplay/Eatable.h"
#include "gameplay/Human.h"
#include "geometry/PathPositioner.h"
#include "tests/gameplay/GameWorld.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using eng::Component;
using eng::GameObject;
using gameplaytest::GameWorld;
using Murn::PathCreation::PathPositioner;

// A position and a turn away from the defaults, about 40 degrees around y. Both ways of making an
// instance use them, so a placement that is dropped or applied differently shows up in the
// comparison.
const glm::vec3 kAt{3.0f, 0.5f, -2.0f};
const glm::quat kTurned = glm::angleAxis(0.7f, glm::vec3(0.0f, 1.0f, 0.0f));

// Where `object` is below `root` ("" for the root itself), or a mark that it is elsewhere.
std::string PathIn(const GameObject* root, const GameObject* object) {
    if (!object) {
        return "<null>";
    }
    std::string path;
    // Walks up from the object and puts each name in front. For an object C under B under the root
    // the path grows from "C" to "B/C" and is returned when the root is reached. The root's own
    // name is left out, so references compare by place even when the roots are named differently.
    for (const eng::Transform* t = &object->transform(); t; t = t->parent()) {
        if (t->gameObject() == root) {
            return path;
        }
        path = t->gameObject()->name + (path.empty() ? "" : "/" + path);
    }
    // The walk reached the top of the hierarchy without meeting the root, so the path holds the
    // names of the whole chain.
    return "<outside the instance: " + path + ">";
}

// Turns a value into text for a failure message, trying the most specific form first. Enums go out
// as numbers because a scoped enum has no stream operator. Types with length() and an index are
// written like "(1, 2, 3)"; std::string has both too and is excluded, or "ab" would come out as
// "(a, b)".
template <class T> std::string Text(const T& value) {
    std::ostringstream out;
    if constexpr (requires { value.ToString(); }) {
        out << value.ToString();
    } else if constexpr (std::is_enum_v<T>) {
        out << static_cast<long long>(value);
    } else if constexpr (requires {
                             value.length();
                             value[0];
                         } &&
                         !std::is_same_v<T, std::string>) {
        out << "(";
        for (int i = 0; i < static_cast<int>(value.length()); ++i) {
            out << (i ? ", " : "") << value[i];
        }
        out << ")";
    } else {
        out << value;
    }
    return out.str();
}

// Every difference between two instances, as "path: what: a vs b".
class Differences {
public:
    // The roots are borrowed and must outlive this object, since references are resolved against
    // them during the walk.
    Differences(const GameObject* rootA, const GameObject* rootB) : _rootA(rootA), _rootB(rootB) {}

    // Uses the type's own == with no tolerance: a copy should hold the very same numbers, so even
    // a small rounding difference is reported. The text is built only when the values differ.
    template <class T> void Same(const std::string& where, const T& a, const T& b) {
        if (!(a == b)) {
            _found.push_back(where + ": " + Text(a) + " vs " + Text(b));
        }
    }
    // A reference is the same when it names the same place in its own instance.
    void SameTarget(const std::string& where, const GameObject* a, const GameObject* b) {
        // The pointers themselves cannot be compared, as each instance has its own objects. Their
        // paths below their own roots can, and two null references count as equal.
        Same(where, PathIn(_rootA, a), PathIn(_rootB, b));
    }

    // Compares one pair of objects, then their components, then their children by recursion. Local
    // and world values are both checked: the local ones show what was stored, the world ones
    // whether the placement reached the whole hierarchy.
    void Objects(const GameObject& a, const GameObject& b, const std::string& path) {
        Same(path + " name", a.name, b.name);
        Same(path + " tag", a.tag, b.tag);
        Same(path + " layer", a.layer(), b.layer());
        Same(path + " activeSelf", a.activeSelf(), b.activeSelf());
        Same(path + " activeInHierarchy", a.activeInHierarchy(), b.activeInHierarchy());
        Same(path + " localPosition", a.transform().localPosition(), b.transform().localPosition());
        Same(path + " localRotation", a.transform().localRotation(), b.transform().localRotation());
        Same(path + " localScale", a.transform().localScale(), b.transform().localScale());
        Same(path + " position", a.transform().position(), b.transform().position());
        Same(path + " component count", a.components().size(), b.components().size());
        // Pairs components by position, starting at index 1; the one at index 0 is not passed to
        // Components. A count mismatch is already reported above, so std::min only keeps the loop
        // inside the shorter list.
        for (std::size_t i = 1; i < std::min(a.components().size(), b.components().size()); ++i) {
            Components(*a.components()[i], *b.components()[i], path + " [" + std::to_string(i) + "]");
        }
        Same(path + " child count", a.transform().childCount(), b.transform().childCount());
        // Children are paired by order and not by name, so two swapped siblings show up as
        // differences.
        for (std::size_t i = 0; i < std::min(a.transform().childCount(), b.transform().childCount()); ++i) {
            const GameObject& childA = *a.transform().GetChild(i)->gameObject();
            Objects(childA, *b.transform().GetChild(i)->gameObject(), path + "/" + childA.name);
        }
    }

    [[nodiscard]] const std::vector<std::string>& found() const { return _found; }
    [[nodiscard]] const std::vector<std::string>& unchecked() const { return _unchecked; }

private:
    // Picks the comparison by the component's real type. A type without a branch goes to
    // _unchecked instead of passing silently, so a new component type needs a branch here before
    // its templates can pass as copied.
    void Components(const Component& a, const Component& b, const std::string& where) {
        Same(where + " type", std::string(typeid(a).name()), std::string(typeid(b).name()));
        // Once the types are known to be equal, the reference casts on `b` below cannot fail.
        // Without this return a mismatched pair would throw std::bad_cast instead of being
        // reported.
        if (typeid(a) != typeid(b)) {
            return;
        }
        const std::string at = where + " " + a.TypeName() + ".";
        // Stands apart from the chain below because a component can be a Behaviour and also one of
        // the types listed there; both sets of fields are then compared.
        if (const auto* x = dynamic_cast<const eng::Behaviour*>(&a)) {
            const auto& y = dynamic_cast<const eng::Behaviour&>(b);
            Same(at + "enabled", x->enabled(), y.enabled());
            Same(at + "isActiveAndEnabled", x->isActiveAndEnabled(), y.isActiveAndEnabled());
        }
        if (const auto* mrA = dynamic_cast<const eng::MeshRenderer*>(&a)) {
            const auto& mrB = dynamic_cast<const eng::MeshRenderer&>(b);
            Same(at + "mesh", mrA->mesh, mrB.mesh);
            Same(at + "color", mrA->color, mrB.color);
            Same(at + "castShadows", mrA->castShadows, mrB.castShadows);
            Same(at + "receiveShadows", mrA->receiveShadows, mrB.receiveShadows);
            Same(at + "holeInterior", mrA->holeInterior, mrB.holeInterior);
            Same(at + "isGround", mrA->isGround, mrB.isGround);
            Same(at + "mainTexture", mrA->mainTexture, mrB.mainTexture);
        } else if (const auto* rbA = dynamic_cast<const eng::Rigidbody*>(&a)) {
            const auto& rbB = dynamic_cast<const eng::Rigidbody&>(b);
            Same(at + "mass", rbA->mass(), rbB.mass());
            Same(at + "drag", rbA->drag(), rbB.drag());
            Same(at + "angularDrag", rbA->angularDrag(), rbB.angularDrag());
            Same(at + "friction", rbA->friction(), rbB.friction());
            Same(at + "useGravity", rbA->useGravity(), rbB.useGravity());
            Same(at + "isKinematic", rbA->isKinematic(), rbB.isKinematic());
            Same(at + "isStatic", rbA->isStatic(), rbB.isStatic());
            Same(at + "maxDepenetrationVelocity", rbA->maxDepenetrationVelocity(),
                 rbB.maxDepenetrationVelocity());
            Same(at + "constraints", rbA->constraints(), rbB.constraints());
            Same(at + "sleepThreshold", rbA->sleepThreshold(), rbB.sleepThreshold());
            Same(at + "IsSleeping", rbA->IsSleeping(), rbB.IsSleeping());
        } else if (const auto* coA = dynamic_cast<const eng::Collider*>(&a)) {
            const auto& coB = dynamic_cast<const eng::Collider&>(b);
            Same(at + "isTrigger", coA->isTrigger(), coB.isTrigger());
            Same(at + "enabled", coA->enabled(), coB.enabled());
            Same(at + "friction", coA->friction(), coB.friction());
            Same(at + "center", coA->center(), coB.center());
            Same(at + "isRegistered", coA->isRegistered(), coB.isRegistered());
            // The fields common to all colliders are done; the shape's own dimensions depend on
            // the concrete type. A shape not listed here counts as unchecked even though its
            // common fields were compared.
            if (const auto* box = dynamic_cast<const eng::BoxCollider*>(coA)) {
                Same(at + "size", box->size(), dynamic_cast<const eng::BoxCollider&>(coB).size());
            } else if (const auto* sphere = dynamic_cast<const eng::SphereCollider*>(coA)) {
                Same(at + "radius", sphere->radius(), dynamic_cast<const eng::SphereCollider&>(coB).radius());
            } else if (const auto* axial = dynamic_cast<const eng::AxialCollider*>(coA)) {
                const auto& other = dynamic_cast<const eng::AxialCollider&>(coB);
                Same(at + "radius", axial->radius(), other.radius());
                Same(at + "height", axial->height(), other.height());
                Same(at + "direction", axial->direction(), other.direction());
            } else {
                _unchecked.push_back(at);
            }
        } else if (const auto* eaA = dynamic_cast<const Eatable*>(&a)) {
            const auto& eaB = dynamic_cast<const Eatable&>(b);
            Same(at + "money", eaA->money, eaB.money);
            Same(at + "activeMoney", eaA->activeMoney, eaB.activeMoney);
            Same(at + "minRadius", eaA->minRadius, eaB.minRadius);
            Same(at + "color", eaA->color, eaB.color);
            Same(at + "popUpType", eaA->popUpType, eaB.popUpType);
            Same(at + "sleepAtStart", eaA->sleepAtStart, eaB.sleepAtStart);
            Same(at + "bound", eaA->bound, eaB.bound);
        } else if (const auto* ppA = dynamic_cast<const PathPositioner*>(&a)) {
            const auto& ppB = dynamic_cast<const PathPositioner&>(b);
            Same(at + "offsetPosition", ppA->offsetPosition, ppB.offsetPosition);
            Same(at + "distance", ppA->distance, ppB.distance);
            Same(at + "inverse", ppA->inverse, ppB.inverse);
            Same(at + "autoUpdate", ppA->autoUpdate, ppB.autoUpdate);
            // Checks only that both have a path or both have none, not which path it is.
            Same(at + "pathCreator set", ppA->pathCreator.IsSet(), ppB.pathCreator.IsSet());
            Same(at + "subscribed", ppA->subscribed(), ppB.subscribed());
        } else if (const auto* huA = dynamic_cast<const Human*>(&a)) {
            const auto& huB = dynamic_cast<const Human&>(b);
            // The animator must be the one inside the same instance. A copy still pointing at the
            // template's animator would give an "<outside the instance" path and differ.
            SameTarget(at + "animator", huA->animator ? huA->animator->gameObject() : nullptr,
                       huB.animator ? huB.animator->gameObject() : nullptr);
            Same(at + "isFall", huA->isFall, huB.isFall);
        } else if (const auto* cmA = dynamic_cast<const CarMovement*>(&a)) {
            Same(at + "speed", cmA->speed(), dynamic_cast<const CarMovement&>(b).speed());
        } else if (const auto* anA = dynamic_cast<const eng::Animator*>(&a)) {
            const auto& anB = dynamic_cast<const eng::Animator&>(b);
            Same(at + "defaultState", anA->defaultState, anB.defaultState);
            Same(at + "unscaledTime", anA->unscaledTime, anB.unscaledTime);
            Same(at + "keepStateOnDisable", anA->keepStateOnDisable, anB.keepStateOnDisable);
            Same(at + "cullingMode", anA->cullingMode, anB.cullingMode);
            Same(at + "CurrentState", anA->CurrentState(), anB.CurrentState());
            // Compared exactly, so both instances must have lived through the same frames. The
            // tests compare them before running any frame.
            Same(at + "StateTime", anA->StateTime(), anB.StateTime());
            Same(at + "state count", anA->states.size(), anB.states.size());
            for (std::size_t s = 0; s < std::min(anA->states.size(), anB.states.size()); ++s) {
                States(anA->states[s], anB.states[s], at + "states[" + std::to_string(s) + "].");
            }
        } else {
            _unchecked.push_back(at);
        }
    }

    // Goes through the nested lists of an animator state down to each key, because a copy that
    // loses or alters one inner element would still agree on the outer counts.
    void States(const eng::AnimatorState& a, const eng::AnimatorState& b, const std::string& at) {
        Same(at + "name", a.name, b.name);
        Same(at + "loop", a.loop, b.loop);
        Same(at + "duration", a.duration, b.duration);
        Same(at + "track count", a.tracks.size(), b.tracks.size());
        for (std::size_t t = 0; t < std::min(a.tracks.size(), b.tracks.size()); ++t) {
            const std::string track = at + "tracks[" + std::to_string(t) + "].";
            Same(track + "target", a.tracks[t].target, b.tracks[t].target);
            Same(track + "property", a.tracks[t].property, b.tracks[t].property);
            Same(track + "key count", a.tracks[t].times.size(), b.tracks[t].times.size());
            for (std::size_t k = 0; k < std::min(a.tracks[t].times.size(), b.tracks[t].times.size()); ++k) {
                Same(track + "times[" + std::to_string(k) + "]", a.tracks[t].times[k], b.tracks[t].times[k]);
                Same(track + "values[" + std::to_string(k) + "]", a.tracks[t].values[k],
                     b.tracks[t].values[k]);
            }
        }
    }

    const GameObject* _rootA;
    const GameObject* _rootB;
    // The two results are kept apart: _found holds real differences, _unchecked the places where
    // no comparison was made. Compare decides whether the second kind counts as a failure.
    std::vector<std::string> _found;
    std::vector<std::string> _unchecked;
};

// Makes instances of a template in the two ways under test, with the same placement, and lists how
// they differ.
class PreparedTemplateTest : public ::testing::Test {
protected:
    GameWorld world{false};

    // An instance read from the template's description, placed as Instantiate places one.
    GameObject* ReadFromDescription(const eng::Template& original) {
        // The loader works in steps: the instance is added, its root is placed, and only then does
        // Finish run, so Finish already sees the final position and rotation.
        eng::SceneLoader loader(world.library, world.engine, *world.engine.activeScene());
        GameObject* root = loader.AddTemplateInstance(original, nullptr);
        root->transform().SetPositionAndRotation(kAt, kTurned);
        loader.Finish();
        return root;
    }
    GameObject* Copy(const eng::Template& original) {
        // Instantiate takes the template as it comes; whether a prepared one exists is for the
        // caller to check through Prepared().
        return eng::Instantiate(original, nullptr, kAt, kTurned);
    }
    // `copied`: b came from a prepared template, so every component type must be compared (a
    // template read from its description both times may hold types this test does not know).
    std::vector<std::string> Compare(const GameObject* a, const GameObject* b, bool copied = true) {
        // An empty result means the two instances match. `a` gives the names in the paths, so pass
        // the expected instance first.
        Differences differences(a, b);
        differences.Objects(*a, *b, a->name);
        std::vector<std::string> all = differences.found();
        // With `copied` false an empty list stands in for the unchecked entries, so unknown types
        // are then ignored; real differences are returned in either case.
        for (const std::string& where : copied ? differences.unchecked() : std::vector<std::string>{}) {
            all.push_back(where + " is a copied type this test does not compare yet");
        }
        return all;
    }
};

// Goes through every template in the library, including those with no prepared form. For these,
// unknown component types are tolerated, but all the fields that are compared must still match.
TEST_F(PreparedTemplateTest, ACopyFromThePreparedTemplateIsTheInstanceItsDescriptionMakes) {
    int prepared = 0;
    for (const eng::Template* original : world.library.templates()) {
        SCOPED_TRACE("template " + original->name());
        // A null Prepared() means the template is not copied, and this decides how strict the
        // comparison is.
        const bool copies = original->Prepared() != nullptr;
        prepared += copies ? 1 : 0;
        GameObject* read = ReadFromDescription(*original);
        GameObject* copied = Copy(*original);
        ASSERT_NE(read, copied);
        // Comparing with an empty list, and not just testing for emptiness, makes a failure print
        // every difference.
        EXPECT_EQ(Compare(read, copied, copies), std::vector<std::string>{});
        world.engine.Destroy(read);
        world.engine.Destroy(copied);
        // Runs a frame after the Destroy calls so that the pair is gone before the next template
        // is made.
        world.Frames(1);
    }
    // Guards against an empty success: with no prepared template at all, the loop would never have
    // tested a copy.
    EXPECT_GT(prepared, 0);
}

// Pins down which templates take the copying route. The comparison test above would still pass if
// one of these quietly fell back to being read, as long as some other template was prepared.
TEST_F(PreparedTemplateTest, ThePeopleAndCarsTheSpawnersMakeAreCopiedAndAHoleIsRead) {
    // Every component of these is a plain value: they are what the streets spawn all level long.
    for (const char* name :
         {"Walker", "Walker2", "Walker3", "Walker4", "Walker5", "Walker6", "Driver3", "Driver5", "Driver6"}) {
        EXPECT_NE(world.library.GetTemplate(name).Prepared(), nullptr) << name;
    }
    // The hole's controller holds state no copy may share: built from its description.
    EXPECT_EQ(world.library.GetTemplate("Hole").Prepared(), nullptr);
}

// Makes two copies, changes the first at several depths, then checks the second and a later third
// against fresh instances. The second would reveal data shared between copies, the third a change
// that reached the template.
TEST_F(PreparedTemplateTest, ACopyIsItsOwnAndEditingItTouchesNeitherTheTemplateNorOtherCopies) {
    const eng::Template& walker = world.library.GetTemplate("Walker");
    ASSERT_NE(walker.Prepared(), nullptr);
    GameObject* first = Copy(walker);
    GameObject* second = Copy(walker);
    auto* firstAnimator = first->GetComponent<eng::Animator>();
    auto* secondAnimator = second->GetComponent<eng::Animator>();
    // Both are dereferenced below, so the test stops here if either is missing.
    ASSERT_TRUE(firstAnimator && secondAnimator);
    // Each copy's references lead into the copy itself.
    EXPECT_EQ(first->GetComponent<Human>()->animator.Get(), firstAnimator);
    EXPECT_EQ(second->GetComponent<Human>()->animator.Get(), secondAnimator);
    EXPECT_NE(&firstAnimator->states, &secondAnimator->states);

    // Edit every kind of field of the first: values, nested lists, strings.
    ASSERT_FALSE(firstAnimator->states.empty());
    ASSERT_FALSE(firstAnimator->states[0].tracks.empty());
    // These edits reach into states, tracks and values in turn, so sharing at any of the three
    // levels would show up in another copy.
    firstAnimator->states[0].tracks[0].values[0] = glm::vec3(9.0f);
    firstAnimator->states[0].tracks[0].target = "Elsewhere";
    firstAnimator->states[0].name = "Renamed";
    // Growing the list tests the container itself: a shared one would give the other copies an
    // extra state and change their state count.
    firstAnimator->states.push_back(eng::AnimatorState{"Extra", true, 1.0f, {}});
    first->GetComponent<Eatable>()->minRadius = 42.0f;
    first->GetComponent<eng::Rigidbody>()->SetMass(7.0f);
    first->GetComponent<eng::CapsuleCollider>()->SetRadius(3.0f);
    first->GetComponentInChildren<eng::MeshRenderer>()->color = glm::vec4(0.5f);
    first->name = "Edited";

    // The second copy, and one made after the edits, are still what the description makes.
    GameObject* third = Copy(walker);
    for (GameObject* copy : {second, third}) {
        // Each copy is compared with its own fresh instance, so the expected values never come
        // from an object that was around during the edits. The instance id in the message tells
        // the two copies apart, as they have the same name.
        GameObject* read = ReadFromDescription(walker);
        EXPECT_EQ(Compare(read, copy), std::vector<std::string>{}) << copy->GetInstanceID();
        world.engine.Destroy(read);
    }
    // The counter-check: the edited copy must differ. If Compare missed such edits, the empty
    // results above would prove nothing.
    EXPECT_NE(Compare(first, third), std::vector<std::string>{});
    // The only frame of this test comes after the last comparison, so running time cannot make the
    // instances drift apart.
    world.Frames(1);
}

} // namespace
