/*
 * Registers a reader function for each physics component, which fills the component from content
 * fields. A reader copies the component's present settings into locals, lets the FieldReader
 * overwrite them, then applies them through the setters, so a field left out keeps the value the
 * component already had. Values that fail a check are reported as errors on the reader and not
 * applied. Settings common to colliders, and those common to capsules and cylinders, go through
 * shared helpers.
 */
#include "engine/physics/PhysicsContent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldReader.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <array>
#include <cmath>

namespace eng {

namespace {

// Names are compared exactly, including case. The array size is written out, so a new entry needs
// the count raised with it.
constexpr std::array<EnumName<RigidbodyConstraints>, 10> kConstraints{{
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
}};

// The fields every collider shares.
void ReadColliderBase(Collider& c, FieldReader& r) {
    bool isTrigger = c.isTrigger();
    glm::vec3 center = c.center();
    float friction = c.friction();
    r.OptionalField("isTrigger", isTrigger);
    r.OptionalField("center", center);
    r.OptionalField("friction", friction);
    c.SetIsTrigger(isTrigger);
    c.SetCenter(center);
    // Infinity would pass the >= 0 test alone, so isfinite is needed to refuse it; NaN fails as
    // well. Zero is accepted. On failure SetFriction is not called and the collider keeps its
    // friction.
    if (std::isfinite(friction) && friction >= 0.0f) {
        c.SetFriction(friction);
    } else {
        r.AddError(r.Context("friction").Error("expected a friction of 0 or more"));
    }
}

// Axis names of capsules and cylinders.
int ReadDirection(FieldReader& r, int current) {
    // The numbers are the axis indices SetDirection receives, so "Z" in the content becomes 2.
    static constexpr std::array<EnumName<int>, 3> kAxes{{{"X", 0}, {"Y", 1}, {"Z", 2}}};
    // Starts from the collider's own axis, which is what the caller gets back when the field is
    // absent.
    int axis = current;
    r.OptionalField("direction", axis, std::span<const EnumName<int>>(kAxes));
    return axis;
}

// Capsules and cylinders: a radius, a height and the axis they stand along.
void ReadAxialCollider(AxialCollider& c, FieldReader& r) {
    // Reads the shared fields first, then the ones for the shape; both helpers work on the same
    // reader and collider.
    ReadColliderBase(c, r);
    float radius = c.radius(), height = c.height();
    r.OptionalField("radius", radius);
    r.OptionalField("height", height);
    c.SetRadius(radius);
    c.SetHeight(height);
    c.SetDirection(ReadDirection(r, c.direction()));
}

} // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
    // All fields are read into locals before the setters run, apart from the constraints, which
    // are applied as soon as their list has been read.
    registry.RegisterComponent<Rigidbody>("Rigidbody", [](Rigidbody& b, FieldReader& r) {
        float mass = b.mass(), drag = b.drag(), angularDrag = b.angularDrag(),
              maxDepenetration = b.maxDepenetrationVelocity();
        bool useGravity = b.useGravity(), isKinematic = b.isKinematic(), isStatic = b.isStatic();
        std::vector<RigidbodyConstraints> constraints;
        r.OptionalField("mass", mass);
        r.OptionalField("drag", drag);
        r.OptionalField("angularDrag", angularDrag);
        r.OptionalField("useGravity", useGravity);
        r.OptionalField("isKinematic", isKinematic);
        r.OptionalField("isStatic", isStatic);
        r.OptionalField("maxDepenetrationVelocity", maxDepenetration);
        // Tested with Has so that a missing list leaves the body's constraints alone. A list that
        // is present replaces them, and an empty one therefore clears them.
        if (r.Has("constraints")) {
            // A list of names, e.g. ["FreezeRotationX", "FreezeRotationZ"].
            std::vector<std::string> names;
            r.Field("constraints", names);
            // Starts from None instead of b.constraints(), so earlier flags do not mix with the
            // listed ones. Repeating a name changes nothing, since the flags are combined with |.
            RigidbodyConstraints set = RigidbodyConstraints::None;
            for (const auto& name : names) {
                bool known = false;
                for (const auto& entry : kConstraints) {
                    if (entry.name == name) {
                        set = set | entry.value;
                        known = true;
                    }
                }
                // An unknown name is reported by itself; the flags of the names that were
                // recognised are still set on the body.
                if (!known) {
                    r.AddError(r.Context("constraints").Error("unknown constraint \"" + name + "\""));
                }
            }
            b.SetConstraints(set);
        }
        // Zero, negative and NaN masses all fail this comparison. SetMass is then skipped and the
        // body keeps the mass it had.
        if (mass > 0.0f) {
            b.SetMass(mass);
        } else {
            r.AddError(r.Context("mass").Error("expected a mass above 0"));
        }
        b.SetDrag(drag);
        b.SetAngularDrag(angularDrag);
        b.SetUseGravity(useGravity);
        b.SetIsKinematic(isKinematic);
        b.SetIsStatic(isStatic);
        b.SetMaxDepenetrationVelocity(maxDepenetration);
    });
    registry.RegisterComponent<BoxCollider>("BoxCollider", [](BoxCollider& c, FieldReader& r) {
        ReadColliderBase(c, r);
        glm::vec3 size = c.size();
        r.OptionalField("size", size);
        c.SetSize(size);
    });
    registry.RegisterComponent<SphereCollider>("SphereCollider", [](SphereCollider& c, FieldReader& r) {
        ReadColliderBase(c, r);
        float radius = c.radius();
        r.OptionalField("radius", radius);
        c.SetRadius(radius);
    });
    // Capsule and cylinder bind to the same AxialCollider reader, so a field added there becomes
    // available to both.
    registry.RegisterComponent<CapsuleCollider>(
        "CapsuleCollider", [](CapsuleCollider& c, FieldReader& r) { ReadAxialCollider(c, r); });
    registry.RegisterComponent<CylinderCollider>(
        "CylinderCollider", [](CylinderCollider& c, FieldReader& r) { ReadAxialCollider(c, r); });
    // Settings only until they join a world: the copy of an unattached one is whole.
    registry.AllowCopies<Rigidbody>("Rigidbody");
    // The string is the same one used to register the type above; keep the two equal when renaming
    // a component.
    registry.AllowCopies<BoxCollider>("BoxCollider");
    registry.AllowCopies<SphereCollider>("SphereCollider");
    registry.AllowCopies<CapsuleCollider>("CapsuleCollider");
    registry.AllowCopies<CylinderCollider>("CylinderCollider");
}

} // namespace eng
