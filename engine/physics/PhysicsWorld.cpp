// The Bullet side of the physics layer. Every Bullet type of the engine lives in this file;
// headers only see our own types. Sections, in order: conversions and Bullet helpers, the
// world's records, building records into Bullet objects, the step, queries, and the calls the
// components make.
#include "engine/physics/PhysicsWorld.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderTexCoord.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeOverlap.h"
#include "engine/physics/TriggerTracker.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <algorithm>
#include <bit>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <cassert>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace eng {

namespace {

// Marks an index member as not in its list. Add and SwapRemove test for it, so adding or removing
// the same item twice does nothing.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion Bt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
glm::quat Glm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
btTransform Pose(const glm::vec3& p, const glm::quat& q) {
    return btTransform(Bt(q), Bt(p));
}
btTransform PoseOf(const Transform& t) {
    return Pose(t.position(), t.rotation());
}
// The identity basis as it is, not made from the identity quaternion (the same bits, without
// the division the quaternion's basis takes).
btTransform Offset(const glm::vec3& p) {
    return btTransform(btMatrix3x3::getIdentity(), Bt(p));
}
btRigidBody* AsBody(btCollisionObject* object) {
    return object ? btRigidBody::upcast(object) : nullptr;
}

// The tolerance is 1e-5 up to a scale of 1 and grows with b above that: at a scale of 100, a
// difference of 0.001 still counts as equal. Small rounding differences thus do not cause
// rebuilds.
bool SameScale(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::lessThanEqual(glm::abs(a - b), 1e-5f * glm::max(glm::vec3(1.0f), glm::abs(b))));
}

// Turns are compared by the quaternions' difference (q and -q are the same turn), which keeps
// its precision near zero: their dot product near 1 does not, and one rounding step of it
// made a body that merely moved look reshaped, and rebuilt, at every step.
bool SamePose(const btTransform& a, const btTransform& b) {
    const btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           std::min((qa - qb).length2(), (qa + qb).length2()) < 1e-10f;
}

// Flags kept in btCollisionObject::m_userIndex for the pair filter and the queries.
enum ObjectFlags : int { kDynamic = 1, kTrigger = 2, kHasRigidbody = 4 };

// Bullet damps by (1 - d)^dt each step; the engine's drag means 1 / (1 + drag * dt).
btScalar BulletDamping(float drag, float dt) {
    if (drag <= 0.0f) {
        return 0.0f;
    }
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.02, d is 1 - 1.02^-50,
    // about 0.63, and 0.37^0.02 gives back the wanted factor of about 0.98.
    return std::clamp(1.0f - std::pow(1.0f + dt * drag, -1.0f / dt), 0.0f, 1.0f);
}

// Bullet shrinks boxes and cylinders by their margin; small ones need a smaller margin.
void FitMargin(btCollisionShape& shape, const btVector3& halfExtents) {
    // The margin is a fifth of the smallest half extent, capped at 0.04. A half extent of 0.05
    // gets 0.01; from 0.2 upwards the cap applies.
    const btScalar smallest = std::min({halfExtents.x(), halfExtents.y(), halfExtents.z()});
    shape.setMargin(std::min(btScalar(0.04f), btScalar(0.2f) * smallest));
}

} // namespace

// ---- records

struct BodyRecord;

// The world's note of a registered collider.
struct ColliderSlot {
    Collider* collider = nullptr; // null once it left while still queued
    BodyRecord* record = nullptr; // null while waiting for assignment
    // True while the slot sits in Impl::unassigned. It prevents a second entry and decides who
    // frees the slot when its collider leaves.
    bool queued = false;
    std::size_t index = kNone; // in Impl::slots
};

// A transform whose pose or scale shapes a body, other than the body's own.
struct ChildWatch {
    const Transform* transform;
    uint64_t version; // changeVersionBelow the body's transform: a move of the body is not one
    btTransform rel;  // pose in the body's transform frame at the last build
    glm::vec3 scale;
    bool moved = false; // against the body, since the last step followed it
};

// One Bullet collision object: a Rigidbody's body, a static collider or a trigger.
struct BodyRecord {
    enum class Kind : uint8_t { Body, Static, Trigger };
    Kind kind = Kind::Static;
    int serial = 0;
    Rigidbody* rb = nullptr;         // Body: its Rigidbody; Trigger: the one it rides on, if any
    BodyRecord* owner = nullptr;     // Trigger riding on a body
    std::vector<Collider*> members;  // Body: its solid colliders; Static, Trigger: the one collider
    std::vector<Collider*> parts;    // Body: the collider of each compound child (or of the shape)
    std::vector<BodyRecord*> riders; // Body: triggers riding on it
    std::vector<ChildWatch> childWatches;
    Transform* source = nullptr;                    // the transform this object follows
    glm::vec3 scale{1.0f};                          // lossy scale of source at the last build
    btTransform frame = btTransform::getIdentity(); // object pose in source's frame
    btTransform frameInverse = btTransform::getIdentity();
    bool plainFrame = true;    // frame is the identity: the object sits right on its transform
    bool identityFrame = true; // frame is exactly the identity: placing needs no product
    // Body: the last rotation of its transform that was followed, and the basis made from it.
    glm::quat followedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    btMatrix3x3 followedBasis = btMatrix3x3::getIdentity();
    btTransform ownerFrame = btTransform::getIdentity(); // rider: pose in the owner's transform frame
    btTransform moveTarget = btTransform::getIdentity(); // kinematic: transform frame after a move
    glm::vec3 meshScale{1.0f};                           // triangle mesh: its scale
    bool isMesh = false;
    btCollisionObject* object = nullptr;
    btCollisionShape* shape = nullptr;
    std::unique_ptr<btCollisionShape> ownShape; // a compound or empty shape of this body alone
    std::vector<std::unique_ptr<btCollisionShape>> ownParts;
    std::vector<struct SharedShape*> shapes; // from the shape cache, released with the object
    float maxDepenetration = Rigidbody::kNoLimit;
    bool kinematic = false;
    bool isStatic = false; // Body: a static body (ground the game moves), placed, never stepped
    bool dirty = false;
    bool filterDirty = false;
    uint32_t stamp = 0;        // de-duplicates per-step lists
    uint32_t placed = 0;       // Body: the step (stamp) whose following placed it and its riders
    uint64_t riderVersion = 0; // rider: its changeVersionBelow the owner's transform at ownerFrame
    std::size_t index = kNone, scanIndex = kNone, triggerIndex = kNone, watchIndex = kNone,
                dynamicIndex = kNone;
    // Trigger: where each of its overlaps' pairs sat in the broadphase's pair array at the last
    // gathering (by overlap index). The pairs move only when others come or go, so the guess is
    // mostly right and spares the hash lookup; it is checked before use.
    std::vector<int> pairHints;
};

namespace {

// Removes an element by swapping the last one into its place; `slot` is the index member.
template <class T> void SwapRemove(std::vector<T*>& list, T* item, std::size_t T::*slot) {
    const std::size_t i = item->*slot;
    if (i == kNone) {
        return;
    }
    // The order of the list is lost. If the item is the last one it is copied onto itself, and
    // clearing its index at the end still marks it as removed.
    list[i] = list.back();
    list[i]->*slot = i;
    list.pop_back();
    item->*slot = kNone;
}

template <class T> void Add(std::vector<T*>& list, T* item, std::size_t T::*slot) {
    if (item->*slot == kNone) {
        item->*slot = list.size();
        list.push_back(item);
    }
}

// Limits the split-impulse push that separates overlapping bodies, per body.
class DepenetrationSolver final : public btSequentialImpulseConstraintSolver {
public:
    // Number of bodies with a finite limit. At 0 the pass over the solver bodies is skipped.
    int limitedBodies = 0;

protected:
    // By now the push velocities are solved but not applied. The base method turns them into a
    // shift of each body, so the limit has to be enforced before calling it.
    btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                           const btContactSolverInfo& info) override {
        if (limitedBodies > 0 && info.m_splitImpulse) {
            for (int i = 0; i < m_tmpSolverBodyPool.size(); ++i) {
                btSolverBody& solverBody = m_tmpSolverBodyPool[i];
                if (!solverBody.m_originalBody) {
                    continue;
                }
                const auto* rec = static_cast<const BodyRecord*>(solverBody.m_originalBody->getUserPointer());
                const btScalar limit = rec ? rec->maxDepenetration : Rigidbody::kNoLimit;
                const btScalar speed = solverBody.m_pushVelocity.length();
                if (speed > limit) {
                    // Keeps the direction and shortens the push: a speed of 10 with a limit of 4
                    // is scaled by 0.4.
                    solverBody.m_pushVelocity *= limit / speed;
                }
            }
        }
        return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies, info);
    }
};

// Layer matrix plus the trigger rule: a pair is tested when a dynamic body takes part, or when
// a trigger meets anything and one of the two has a Rigidbody. A body never meets its own riders.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both sides have to accept each other. A body without shapes has mask 0 and therefore
        // meets nothing.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
            return false;
        }
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // Equal serials mean a body and its rider, or two riders of one body. Objects with serial
        // 0 are not tied to a body and go on to the flag test.
        if (o0->getUserIndex2() != 0 && o0->getUserIndex2() == o1->getUserIndex2()) {
            return false;
        }
        // The flags of both are joined, so it does not matter which side brings which. A trigger
        // (2) and a kinematic body (4) give 6 and are tested; a trigger and a static collider give
        // 2 and are not; two kinematic bodies give 4 and are not.
        const int flags = o0->getUserIndex() | o1->getUserIndex();
        return (flags & kDynamic) || ((flags & kTrigger) && (flags & kHasRigidbody));
    }
};

// `collider` is on `family`, below it or above it.
bool InFamily(const Collider& collider, const Transform* family) {
    const Transform& t = collider.transform();
    return t.IsChildOf(family) || family->IsChildOf(&t);
}

struct QueryFilter {
    uint32_t mask;
    bool triggers;
    const Transform* except = nullptr; // its family is left out before the narrow phase
    [[nodiscard]] bool Accept(const btBroadphaseProxy* proxy) const {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if ((static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) == 0 ||
            object->getUserPointer() == nullptr || (!triggers && (object->getUserIndex() & kTrigger))) {
            return false;
        }
        if (except) {
            const auto& members = static_cast<const BodyRecord*>(object->getUserPointer())->members;
            return members.empty() || !std::all_of(members.begin(), members.end(),
                                                   [&](const Collider* c) { return InFamily(*c, except); });
        }
        return true;
    }
};

struct RayHitRecord {
    const btCollisionObject* object = nullptr;
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};
    // Bullet reports the child of a compound with shape part -1 and the child's index in the
    // triangle index. For a triangle mesh the part is 0 or more and the index names a triangle.
    int shapePart = -1;
    int triangleIndex = -1;
};

struct RayCallback final : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    bool all = false;
    RayHitRecord closest;
    std::vector<RayHitRecord> hits;

    RayCallback(QueryFilter f, bool everyHit) : filter(f), all(everyHit) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        RayHitRecord hit;
        hit.object = r.m_collisionObject;
        hit.fraction = r.m_hitFraction;
        // Depending on the shape, Bullet gives the normal in world space or in the object's own
        // space; the latter is rotated by the object's pose.
        hit.normal = normalInWorldSpace
                         ? r.m_hitNormalLocal
                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (r.m_localShapeInfo) {
            hit.shapePart = r.m_localShapeInfo->m_shapePart;
            hit.triangleIndex = r.m_localShapeInfo->m_triangleIndex;
        }
        m_collisionObject = r.m_collisionObject;
        // The unchanged fraction is returned so that the ray is not cut short at this hit and
        // objects behind it are still reported.
        if (all) {
            hits.push_back(hit);
            return m_closestHitFraction;
        }
        if (r.m_hitFraction > m_closestHitFraction) {
            return m_closestHitFraction;
        }
        // Shortens the ray for the tests that follow, so farther objects can be skipped.
        m_closestHitFraction = r.m_hitFraction;
        closest = hit;
        return r.m_hitFraction;
    }
};

struct OverlapCallback final : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe;
    std::vector<std::pair<const btCollisionObject*, int>> found;

    OverlapCallback(QueryFilter f, const btCollisionObject* p) : filter(f), probe(p) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accept(proxy); }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        // Bullet may hand over the probe on either side. The index of the other side names the
        // compound child that was touched, which PartOf turns into a collider.
        const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
        found.emplace_back(other->getCollisionObject(), other->m_index);
        return 0;
    }
};

// The library's Intersect of two boxes, the same six comparisons, without a branch for each: the
// tree walks test both children of a node at once, and which of them overlap is seldom guessed.
inline bool Overlap(const btDbvtVolume& a, const btDbvtVolume& b) {
    const btVector3 &aLo = a.Mins(), &aHi = a.Maxs(), &bLo = b.Mins(), &bHi = b.Maxs();
    return static_cast<bool>((aLo.x() <= bHi.x()) & (aHi.x() >= bLo.x()) & (aLo.y() <= bHi.y()) &
                             (aHi.y() >= bLo.y()) & (aLo.z() <= bHi.z()) & (aHi.z() >= bLo.z()));
}

// A moved object wakes only what can touch it: a body its layers let through (the hole's rim
// meets only what the hole took, so the props it passes under sleep on).
bool CanTouch(const btBroadphaseProxy* proxy, const btBroadphaseProxy* mover) {
    static const PairFilter filter;
    return !mover || filter.needBroadphaseCollision(const_cast<btBroadphaseProxy*>(proxy),
                                                    const_cast<btBroadphaseProxy*>(mover));
}

struct WakeCallback final : btBroadphaseAabbCallback {
    const btBroadphaseProxy* mover = nullptr; // null: everything there wakes
    bool process(const btBroadphaseProxy* proxy) override {
        auto* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (body && !body->isStaticOrKinematicObject() && CanTouch(proxy, mover)) {
            body->activate();
        }
        return true;
    }
};

// Wakes what overlaps any of a few boxes, found with one broadphase query over their union: a
// moved static compound (the ring round the hole) wakes what lies on its parts, not what lies in
// the gaps of its bounding box.
struct PartsWakeCallback final : btBroadphaseAabbCallback {
    const btAlignedObjectArray<btVector3>* boxes = nullptr; // lo, hi pairs
    const btBroadphaseProxy* mover = nullptr;               // null: everything there wakes
    bool process(const btBroadphaseProxy* proxy) override {
        auto* body = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!body || body->isStaticOrKinematicObject() || !CanTouch(proxy, mover)) {
            return true;
        }
        for (int i = 0; i + 1 < boxes->size(); i += 2) {
            if (TestAabbAgainstAabb2((*boxes)[i], (*boxes)[i + 1], proxy->m_aabbMin, proxy->m_aabbMax)) {
                body->activate();
                break;
            }
        }
        return true;
    }
};

struct MeshEntry {
    // Each member points into the one before it: the vertex array reads the mesh's memory in place
    // and the BVH reads the array. Members are destroyed in reverse order, so this order has to
    // stay. users counts the scaled shapes built on the BVH.
    std::shared_ptr<const MeshData> data;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
    int users = 0;
};

// Identical colliders share one Bullet shape: less memory, and the narrow phase of many alike
// objects reads one shape instead of thousands.
struct ShapeKey {
    ColliderShape::Kind kind;
    int axis;
    glm::vec3 size; // box half extents; (radius, half height, 0); hull and mesh: scale
    // Compared by address, so equal geometry in two MeshData objects makes two shapes.
    const MeshData* mesh;
    bool operator==(const ShapeKey&) const = default;
};

struct ShapeKeyHash {
    std::size_t operator()(const ShapeKey& k) const {
        std::size_t h = std::hash<const void*>()(k.mesh) ^ (static_cast<std::size_t>(k.kind) << 3) ^
                        static_cast<std::size_t>(k.axis);
        // Multiplying between the components makes their order count, so a box of 1, 2, 3 and one
        // of 3, 2, 1 normally hash differently. The bits of each float are hashed, without
        // rounding.
        for (int i = 0; i < 3; ++i) {
            h = h * 1000003u ^ std::hash<uint32_t>()(std::bit_cast<uint32_t>(k.size[i]));
        }
        return h;
    }
};

// Rigid bodies live in chunks, so that Bullet's passes over all bodies walk memory in order
// instead of hopping between the engine's objects.
class BodyPool {
public:
    // Hands out raw memory for one btRigidBody; the caller constructs the body in it with
    // placement new.
    void* Allocate() {
        if (_free.empty()) {
            _chunks.push_back(std::make_unique<Slot[]>(kChunk));
            // Filled backwards, as slots are taken from the end of the list: the bodies of a new
            // chunk then get rising addresses. Chunks are held by pointer and do not move when the
            // outer vector grows.
            for (std::size_t i = kChunk; i-- > 0;) {
                _free.push_back(&_chunks.back()[i]);
            }
        }
        void* p = _free.back();
        _free.pop_back();
        return p;
    }
    // Only takes the memory back. The caller has to run the destructor first.
    void Release(void* p) { _free.push_back(p); }

private:
    static constexpr std::size_t kChunk = 256;
    struct alignas(btRigidBody) Slot {
        unsigned char bytes[sizeof(btRigidBody)];
    };
    std::vector<std::unique_ptr<Slot[]>> _chunks;
    std::vector<void*> _free;
};

} // namespace

// A value in shapeCache. An unordered_map keeps its elements in place when it grows, so records
// can hold pointers to them. users counts acquisitions, so a body with two equal boxes counts
// twice.
struct SharedShape {
    ShapeKey key;
    std::unique_ptr<btCollisionShape> shape;
    int users = 0;
};

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& o) : owner(o) {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // Bullet fills the overlap lists of ghost objects through this callback; without it
        // GatherTriggers would find nothing.
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostCallback);
        // Asleep and static objects keep their bounds; whatever moves them updates them.
        world.setForceUpdateAllAabbs(false);
        world.setGravity(Bt(kDefaultGravity));
    }

    PhysicsWorld& owner;
    // Callbacks and the body pool first: they outlive the world that uses them.
    BodyPool bodyPool;
    PairFilter filter;
    btGhostPairCallback ghostCallback;
    // Members are built in this order and destroyed in reverse. The world takes pointers to the
    // four before it and so has to come after them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    DepenetrationSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    TriggerTracker tracker;

    // Slots of the colliders registered now. One whose collider left while queued is found only in
    // unassigned.
    std::vector<ColliderSlot*> slots;
    std::vector<BodyRecord*> records;
    std::vector<BodyRecord*> triggers;
    std::vector<BodyRecord*> watchedBodies; // bodies with child watches

    // Follow list: one entry per built record, kept flat so the per-step compare stays cheap.
    struct ScanEntry {
        const Transform* transform;
        uint64_t version;
        BodyRecord* record;
    };
    std::vector<ScanEntry> scan;

    std::vector<ColliderSlot*> unassigned;
    std::vector<BodyRecord*> dirty;
    std::vector<BodyRecord*> filterDirty;
    bool allFiltersDirty = false;
    // Dynamic bodies, for the write-back: Bullet walks all of them every step anyway, so asking
    // each whether it is awake costs less than a motion state's per-body interpolation.
    std::vector<BodyRecord*> dynamicBodies;
    std::vector<const btCollisionObject*> dynamicObjects; // dynamicBodies[i]->object, packed
    std::vector<BodyRecord*> movedKinematic;
    std::vector<Ref<Rigidbody>> moves;
    std::vector<BodyRecord*> changed;
    bool stepping = false; // between following the transforms and the step: see UpdateBounds
    // Collision groups of the dynamic bodies that may be asleep (never fewer than there are):
    // moved ground that none of them can touch has nothing to wake. Made exact after each step,
    // widened wherever the game puts a body to sleep.
    int sleepingGroups = ~0;
    btAlignedObjectArray<btPersistentManifold*> manifolds;
    std::unordered_map<const MeshData*, MeshEntry> meshes;
    std::unordered_map<ShapeKey, SharedShape, ShapeKeyHash> shapeCache;
    std::unordered_set<int32_t> warnedMeshes;
    uint32_t stamp = 1;
    int64_t builds = 0;
    int nextSerial = 1;
    // The step length that the current damping values were computed for. Step compares its dt with
    // this and applies the settings again when it differs.
    float dampingDt = Engine::kDefaultFixedDeltaTime;

    // ---- bookkeeping
    BodyRecord* NewRecord(BodyRecord::Kind kind);
    void DestroyRecord(BodyRecord* rec);
    void RemoveObject(BodyRecord& rec);
    void MarkDirty(BodyRecord& rec);
    void MarkFilterDirty(BodyRecord& rec);
    void Queue(ColliderSlot& slot);
    void Detach(ColliderSlot& slot);
    Rigidbody* FindBody(const Collider& c) const;
    void Assign(ColliderSlot& slot);
    void Flush();
    void WakeAround(const btCollisionObject& object);
    void WakeWithin(const btVector3& lo, const btVector3& hi, const btCollisionObject* mover = nullptr);
    void AddPartBoxes(const btCollisionObject& object, btAlignedObjectArray<btVector3>& boxes,
                      bool grow = false) const;
    void WakeOnParts(const btAlignedObjectArray<btVector3>& boxes, const btCollisionObject* mover = nullptr);
    btAlignedObjectArray<btVector3> wakeBoxes;

    // ---- building
    btCollisionShape* AcquireShape(const ColliderShape& s, BodyRecord& rec);
    std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s);
    void ReleaseShapes(BodyRecord& rec);
    ColliderShape ShapeFor(const Collider& c, const glm::vec3& scale, bool allowMesh);
    void Build(BodyRecord& rec);
    void BuildBody(BodyRecord& rec);
    void BuildSingle(BodyRecord& rec);
    void ApplySettings(BodyRecord& rec);
    void ApplyFilter(BodyRecord& rec);
    [[nodiscard]] int LayerOf(const BodyRecord& rec) const;
    void Track(BodyRecord& rec);

    // ---- step
    void FollowTransforms();
    void UpdateBounds(btCollisionObject* object);
    bool ResizeTrigger(BodyRecord& rec);
    static void NoteOwnerFrame(BodyRecord& rider, const btTransform& frame);
    // An object's collision group; every group while it has no broadphase entry yet.
    static int GroupOf(const btCollisionObject& object) {
        const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
        return proxy ? proxy->m_collisionFilterGroup : ~0;
    }
    // Whether a body asleep may be one that `moved` can touch.
    [[nodiscard]] bool MayWake(const btCollisionObject& moved) const {
        const btBroadphaseProxy* proxy = moved.getBroadphaseHandle();
        return !proxy || (sleepingGroups & proxy->m_collisionFilterMask) != 0;
    }
    void Follow(BodyRecord& rec);
    // What is worked out once from the object's pose in its transform's frame, after it is set.
    static void FrameSet(BodyRecord& rec) {
        rec.frameInverse = rec.frame.inverse();
        rec.plainFrame = SamePose(rec.frame, btTransform::getIdentity());
        rec.identityFrame = rec.frame == btTransform::getIdentity();
    }
    static btTransform FollowedPose(BodyRecord& rec, const Transform& t);
    void PlaceBody(BodyRecord& rec, const btTransform& transformFrame);
    void ApplyMoves();
    void WriteBack();
    void Refresh(BodyRecord& rec, const btTransform& transformFrame);
    void GatherTriggers();
    [[nodiscard]] static Collider* PartOf(const BodyRecord& rec, int childIndex);
    std::vector<Collider*> Overlaps(btCollisionShape& shape, const btTransform& pose, uint32_t layerMask,
                                    QueryTriggers triggers, const Transform* except = nullptr);
    bool Any(btCollisionShape& shape, const btTransform& pose, uint32_t layerMask, QueryTriggers triggers,
             const Transform* except = nullptr);
    [[nodiscard]] static shapeoverlap::Answer QuickTouch(const shapeoverlap::Solid* solid, btScalar reach,
                                                         const btCollisionObject& object,
                                                         const QueryFilter& query);
    bool LibraryTouches(btCollisionObject& probe, const btCollisionObject& object, const QueryFilter& query);
    [[nodiscard]] static bool Counts(const BodyRecord& rec, int index, const QueryFilter& query);
    std::vector<const btDbvtNode*> queryStack;     // reused by the yes/no queries
    std::vector<const btCollisionObject*> unclear; // objects the quick tests left to the library
    // Up to eight rays walked together, laid out for the slab test of all of them at once.
    struct RayPacket {
        // Four rays to a register, two registers.
        static constexpr std::size_t kWidth = 4, kGroups = 2, kSize = kWidth * kGroups;
        using Lanes = btScalar __attribute__((vector_size(kWidth * sizeof(btScalar))));
        using Mask = int32_t __attribute__((vector_size(kWidth * sizeof(int32_t))));
        static_assert(sizeof(btScalar) == sizeof(int32_t));
        std::size_t count = 0;
        btTransform from[kSize], to[kSize];
        Lanes origin[3][kGroups], inverse[3][kGroups], length[kGroups];
        // Of the rays in `active`, those that cross the box.
        [[nodiscard]] uint32_t Crossing(const btDbvtVolume& box, uint32_t active) const;
    };
    RayPacket rayPacket;                                          // reused by the ray queries
    std::vector<std::pair<const btDbvtNode*, uint32_t>> rayStack; // node, rays still on it
    bool CastRays(std::span<const Ray> rays, RayCallback& cb, bool firstOnly);
    [[nodiscard]] static Collider* ColliderOf(const RayHitRecord& hit);
    [[nodiscard]] static btRigidBody* RigidOf(const Rigidbody& rb) {
        return rb._body ? AsBody(rb._body->object) : nullptr;
    }
};

// ---- bookkeeping

BodyRecord* PhysicsWorld::Impl::NewRecord(BodyRecord::Kind kind) {
    // The records list owns it from here; DestroyRecord is the one place that deletes it.
    auto* rec = new BodyRecord();
    rec->kind = kind;
    rec->serial = nextSerial++;
    Add(records, rec, &BodyRecord::index);
    return rec;
}

// Takes the record out of each list that could still hold its address before it is deleted.
// Pointers from slots and from the Rigidbody are left to the callers, who have to clear them.
void PhysicsWorld::Impl::DestroyRecord(BodyRecord* rec) {
    RemoveObject(*rec);
    for (BodyRecord* rider : rec->riders) {
        rider->owner = nullptr;
    }
    if (rec->owner) {
        std::erase(rec->owner->riders, rec);
    }
    std::erase(dirty, rec);
    std::erase(filterDirty, rec);
    std::erase(movedKinematic, rec);
    SwapRemove(records, rec, &BodyRecord::index);
    delete rec;
}

void PhysicsWorld::Impl::RemoveObject(BodyRecord& rec) {
    if (rec.object) {
        if (rec.kind == BodyRecord::Kind::Static) {
            WakeAround(*rec.object); // what rested on it falls
        } else if (rec.isStatic) {
            wakeBoxes.resize(0);
            AddPartBoxes(*rec.object, wakeBoxes);
            WakeOnParts(wakeBoxes);
        }
        world.removeCollisionObject(rec.object);
        if (auto* body = btRigidBody::upcast(rec.object)) {
            body->~btRigidBody();
            bodyPool.Release(body);
        } else {
            delete rec.object;
        }
        rec.object = nullptr;
    }
    if (rec.maxDepenetration < Rigidbody::kNoLimit && rec.kind == BodyRecord::Kind::Body) {
        --solver.limitedBodies;
        rec.maxDepenetration = Rigidbody::kNoLimit;
    }
    ReleaseShapes(rec);
    rec.isMesh = false;
    if (rec.scanIndex != kNone) {
        const std::size_t i = rec.scanIndex;
        scan[i] = scan.back();
        scan[i].record->scanIndex = i;
        scan.pop_back();
        rec.scanIndex = kNone;
    }
    SwapRemove(triggers, &rec, &BodyRecord::triggerIndex);
    SwapRemove(watchedBodies, &rec, &BodyRecord::watchIndex);
    if (const std::size_t i = rec.dynamicIndex; i != kNone) {
        dynamicObjects[i] = dynamicObjects.back();
        dynamicObjects.pop_back();
        SwapRemove(dynamicBodies, &rec, &BodyRecord::dynamicIndex);
    }
}

void PhysicsWorld::Impl::MarkDirty(BodyRecord& rec) {
    if (!rec.dirty) {
        rec.dirty = true;
        dirty.push_back(&rec);
    }
}

void PhysicsWorld::Impl::MarkFilterDirty(BodyRecord& rec) {
    if (!rec.filterDirty) {
        rec.filterDirty = true;
        filterDirty.push_back(&rec);
    }
}

// The flag allows one entry per slot, however often a collider is reassigned before the next
// flush.
void PhysicsWorld::Impl::Queue(ColliderSlot& slot) {
    if (!slot.queued) {
        slot.queued = true;
        unassigned.push_back(&slot);
    }
}

// Takes a collider out of its record; it waits for assignment at the next flush.
void PhysicsWorld::Impl::Detach(ColliderSlot& slot) {
    BodyRecord* rec = slot.record;
    slot.record = nullptr;
    TriggerTracker::BodyAssignmentChanged();
    if (!rec) {
        return;
    }
    if (rec->kind != BodyRecord::Kind::Body) {
        DestroyRecord(rec);
        return;
    }
    Collider* c = slot.collider;
    std::erase(rec->members, c);
    std::replace(rec->parts.begin(), rec->parts.end(), c, static_cast<Collider*>(nullptr));
    const Transform* t = &c->transform();
    const bool shared = std::any_of(rec->members.begin(), rec->members.end(),
                                    [&](Collider* m) { return &m->transform() == t; });
    if (!shared) {
        std::erase_if(rec->childWatches, [&](const ChildWatch& w) { return w.transform == t; });
    }
    MarkDirty(*rec);
}

// The nearest Rigidbody wins, starting at the collider's own object and going up through the
// parents. One that has not joined this world is passed over.
Rigidbody* PhysicsWorld::Impl::FindBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        for (const auto& component : t->gameObject()->components()) {
            auto* rb = dynamic_cast<Rigidbody*>(component.get());
            if (rb && rb->_world == &owner && rb->_body) {
                return rb;
            }
        }
    }
    return nullptr;
}

void PhysicsWorld::Impl::Assign(ColliderSlot& slot) {
    Collider& c = *slot.collider;
    Rigidbody* rb = FindBody(c);
    if (c.isTrigger()) {
        BodyRecord* rec = NewRecord(BodyRecord::Kind::Trigger);
        rec->members.push_back(&c);
        rec->source = &c.transform();
        if (rb) {
            rec->rb = rb;
            rec->owner = rb->_body;
            rec->owner->riders.push_back(rec);
        }
        slot.record = rec;
        MarkDirty(*rec);
    } else if (rb) {
        rb->_body->members.push_back(&c);
        slot.record = rb->_body;
        MarkDirty(*rb->_body);
    } else {
        BodyRecord* rec = NewRecord(BodyRecord::Kind::Static);
        rec->members.push_back(&c);
        rec->source = &c.transform();
        slot.record = rec;
        MarkDirty(*rec);
    }
    TriggerTracker::BodyAssignmentChanged();
}

// Brings the Bullet objects up to date in a fixed order: assign colliders, build, then filters.
// Assigning marks records dirty, so the dirty list may only be taken after it. Nothing here looks
// for moved transforms; that is the work of FollowTransforms.
void PhysicsWorld::Impl::Flush() {
    if (unassigned.empty() && dirty.empty() && filterDirty.empty() && !allFiltersDirty) {
        return;
    }
    std::vector<ColliderSlot*> waiting;
    waiting.swap(unassigned);
    for (ColliderSlot* slot : waiting) {
        slot->queued = false;
        // UnregisterCollider left this slot behind because the list still pointed to it; this is
        // where it is freed.
        if (!slot->collider) {
            delete slot; // left before it was ever built
            continue;
        }
        Assign(*slot);
    }
    std::vector<BodyRecord*> work;
    work.swap(dirty);
    // Triggers last: riders read their owner's built state. The rest keep the order in which
    // they came, which is the order Bullet then walks them in.
    std::stable_partition(work.begin(), work.end(),
                          [](const BodyRecord* r) { return r->kind != BodyRecord::Kind::Trigger; });
    for (BodyRecord* rec : work) {
        // Cleared before building, so that a later change can list the record again.
        rec->dirty = false;
        Build(*rec);
    }
    if (allFiltersDirty) {
        allFiltersDirty = false;
        // A record whose group and mask come out unchanged returns early in ApplyFilter, so this
        // pass is cheap where nothing differs.
        for (BodyRecord* rec : records) {
            ApplyFilter(*rec);
        }
    }
    for (BodyRecord* rec : filterDirty) {
        rec->filterDirty = false;
        ApplyFilter(*rec);
    }
    filterDirty.clear();
}

void PhysicsWorld::Impl::WakeAround(const btCollisionObject& object) {
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    WakeWithin(lo, hi);
}

void PhysicsWorld::Impl::WakeWithin(const btVector3& lo, const btVector3& hi,
                                    const btCollisionObject* mover) {
    WakeCallback wake;
    wake.mover = mover ? mover->getBroadphaseHandle() : nullptr;
    broadphase.aabbTest(lo, hi, wake);
}

// The bounds of each part of an object where it is now (the whole shape if it has no parts);
// `grow` widens the boxes of an earlier call to take these in (where a part was and is).
void PhysicsWorld::Impl::AddPartBoxes(const btCollisionObject& object, btAlignedObjectArray<btVector3>& boxes,
                                      bool grow) const {
    const btCollisionShape* shape = object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    const bool compound = shape->isCompound();
    const auto* parts = compound ? static_cast<const btCompoundShape*>(shape) : nullptr;
    const int n = compound ? parts->getNumChildShapes() : 1;
    grow = grow && boxes.size() == 2 * n;
    btVector3 lo, hi;
    for (int i = 0; i < n; ++i) {
        if (compound) {
            parts->getChildShape(i)->getAabb(pose * parts->getChildTransform(i), lo, hi);
        } else {
            shape->getAabb(pose, lo, hi);
        }
        if (grow) {
            boxes[2 * i].setMin(lo);
            boxes[2 * i + 1].setMax(hi);
        } else {
            boxes.push_back(lo);
            boxes.push_back(hi);
        }
    }
}

void PhysicsWorld::Impl::WakeOnParts(const btAlignedObjectArray<btVector3>& boxes,
                                     const btCollisionObject* mover) {
    if (boxes.size() < 2) {
        return;
    }
    btVector3 lo = boxes[0], hi = boxes[1];
    for (int i = 2; i + 1 < boxes.size(); i += 2) {
        lo.setMin(boxes[i]);
        hi.setMax(boxes[i + 1]);
    }
    PartsWakeCallback wake;
    wake.boxes = &boxes;
    wake.mover = mover ? mover->getBroadphaseHandle() : nullptr;
    broadphase.aabbTest(lo, hi, wake);
}

// ---- building

btCollisionShape* PhysicsWorld::Impl::AcquireShape(const ColliderShape& s, BodyRecord& rec) {
    using Kind = ColliderShape::Kind;
    // Fields that a kind does not use keep these fixed values, so they cannot make equal shapes
    // look different.
    ShapeKey key{s.kind, 0, glm::vec3(0.0f), nullptr};
    switch (s.kind) {
    case Kind::Box:
        key.size = s.halfExtents;
        break;
    case Kind::Sphere:
    case Kind::Capsule:
    case Kind::Cylinder:
        key.axis = s.axis;
        key.size = glm::vec3(s.radius, s.halfHeight, 0.0f);
        break;
    case Kind::ConvexHull:
    case Kind::TriangleMesh:
        if (!s.mesh) {
            // Points of unknown origin: this record keeps its own shape.
            rec.ownParts.push_back(MakeShape(s));
            return rec.ownParts.back().get();
        }
        key.size = s.meshScale;
        key.mesh = s.mesh.get();
        break;
    case Kind::None:
        // No geometry. The callers treat null as a collider that adds nothing.
        return nullptr;
    }
    // Found or new, the entry gets one more user, and the record notes it once for each time.
    // ReleaseShapes counts back through that same list.
    auto [it, inserted] = shapeCache.try_emplace(key);
    SharedShape& shared = it->second;
    if (inserted) {
        shared.key = key;
        shared.shape = MakeShape(s);
    }
    ++shared.users;
    rec.shapes.push_back(&shared);
    return shared.shape.get();
}

void PhysicsWorld::Impl::ReleaseShapes(BodyRecord& rec) {
    rec.shape = nullptr;
    rec.ownShape.reset(); // a compound goes before the children it points to
    rec.ownParts.clear();
    for (SharedShape* shared : rec.shapes) {
        if (--shared->users > 0) {
            continue;
        }
        // A copy, because erasing the entry destroys the original and the key is still needed for
        // the mesh. The scaled shape goes first, as it points to the mesh's BVH.
        const ShapeKey key = shared->key;
        shapeCache.erase(key);
        if (key.kind == ColliderShape::Kind::TriangleMesh) {
            auto entry = meshes.find(key.mesh);
            if (entry != meshes.end() && --entry->second.users == 0) {
                meshes.erase(entry);
            }
        }
    }
    rec.shapes.clear();
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::MakeShape(const ColliderShape& s) {
    using Kind = ColliderShape::Kind;
    switch (s.kind) {
    case Kind::Box: {
        auto box = std::make_unique<btBoxShape>(Bt(s.halfExtents));
        FitMargin(*box, Bt(s.halfExtents));
        return box;
    }
    case Kind::Sphere:
        return std::make_unique<btSphereShape>(s.radius);
    case Kind::Capsule:
        // Bullet takes the length between the centres of the two round ends. Radius 0.5 and half
        // height 0.5 give a length of 1 and a capsule 2 long in all. The plain class stands along
        // y, the X and Z ones along their axes.
        if (s.axis == 0) {
            return std::make_unique<btCapsuleShapeX>(s.radius, 2.0f * s.halfHeight);
        }
        if (s.axis == 2) {
            return std::make_unique<btCapsuleShapeZ>(s.radius, 2.0f * s.halfHeight);
        }
        return std::make_unique<btCapsuleShape>(s.radius, 2.0f * s.halfHeight);
    case Kind::Cylinder: {
        // Half extents per axis: for axis 0 with radius 0.5 and half height 1 they become (1, 0.5,
        // 0.5).
        btVector3 half(s.radius, s.radius, s.radius);
        half[s.axis] = s.halfHeight;
        std::unique_ptr<btCylinderShape> cylinder;
        if (s.axis == 0) {
            cylinder = std::make_unique<btCylinderShapeX>(half);
        } else if (s.axis == 2) {
            cylinder = std::make_unique<btCylinderShapeZ>(half);
        } else {
            cylinder = std::make_unique<btCylinderShape>(half);
        }
        FitMargin(*cylinder, half);
        return cylinder;
    }
    case Kind::ConvexHull: {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const glm::vec3& p : s.points) {
            // false puts off the bounds, which recalcLocalAabb computes once after the points and
            // the margin are final.
            hull->addPoint(Bt(p), false);
        }
        hull->optimizeConvexHull();
        hull->setMargin(0.01f); // Bullet's 4 cm would visibly fatten small props
        hull->recalcLocalAabb();
        return hull;
    }
    case Kind::TriangleMesh: {
        // One BVH in unscaled coordinates serves each scale of the mesh. Two scales give two thin
        // wrapper shapes and users 2, and the large tree is built once.
        MeshEntry& entry = meshes[s.mesh.get()];
        if (!entry.bvh) {
            const MeshData& m = *s.mesh;
            // Bullet reads vertices and indices in place, so the entry keeps the mesh data alive.
            entry.data = s.mesh;
            btIndexedMesh part;
            part.m_numTriangles = static_cast<int>(m.indices.size() / 3);
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m.indices.data());
            part.m_triangleIndexStride = 3 * sizeof(uint32_t);
            part.m_numVertices = static_cast<int>(m.vertices.size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(m.vertices.data());
            part.m_vertexStride = sizeof(glm::vec3);
            part.m_indexType = PHY_INTEGER;
            part.m_vertexType = PHY_FLOAT;
            entry.array = std::make_unique<btTriangleIndexVertexArray>();
            entry.array->addIndexedMesh(part, PHY_INTEGER);
            entry.bvh = std::make_unique<btBvhTriangleMeshShape>(entry.array.get(), true);
        }
        ++entry.users;
        return std::make_unique<btScaledBvhTriangleMeshShape>(entry.bvh.get(), Bt(s.meshScale));
    }
    case Kind::None:
        break;
    }
    return nullptr;
}

// Asks the collider for its shape and swaps a triangle mesh for its convex hull where a mesh is
// not allowed, warning once per collider. The cast relies on MeshCollider being the only source of
// triangle meshes.
ColliderShape PhysicsWorld::Impl::ShapeFor(const Collider& c, const glm::vec3& scale, bool allowMesh) {
    ColliderShape s = c.Shape(scale);
    if (s.kind == ColliderShape::Kind::TriangleMesh && !allowMesh) {
        if (warnedMeshes.insert(c.GetInstanceID()).second) {
            Log::Warning("MeshCollider on '" + c.gameObject()->name +
                         "': a triangle mesh only works as a static collider or a kinematic body's only "
                         "collider; using its convex hull");
        }
        s = static_cast<const MeshCollider&>(c).HullShape(scale);
    }
    return s;
}

// A body uses the layer of its Rigidbody's object, whatever the layers of the children carrying
// its colliders. An index out of range counts as layer 0, which keeps the shifts by it valid.
int PhysicsWorld::Impl::LayerOf(const BodyRecord& rec) const {
    const GameObject* go =
        rec.kind == BodyRecord::Kind::Body ? rec.rb->gameObject() : rec.members.front()->gameObject();
    const int layer = go->layer();
    return layer >= 0 && layer < PhysicsLayers::kMaxLayers ? layer : 0;
}

void PhysicsWorld::Impl::Build(BodyRecord& rec) {
    ++builds;
    if (rec.kind == BodyRecord::Kind::Body) {
        BuildBody(rec);
    } else {
        BuildSingle(rec);
    }
}

// Notes the version the object was built from, so that FollowTransforms reacts only to later
// changes. A single collider without geometry never gets here and is not followed.
void PhysicsWorld::Impl::Track(BodyRecord& rec) {
    const uint64_t version = rec.source->changeVersion();
    if (rec.scanIndex == kNone) {
        rec.scanIndex = scan.size();
        scan.push_back({rec.source, version, &rec});
    } else {
        scan[rec.scanIndex].version = version;
    }
}

void PhysicsWorld::Impl::BuildBody(BodyRecord& rec) {
    Rigidbody& rb = *rec.rb;
    Transform& t = rb.transform();
    const btTransform frame = PoseOf(t);
    const btTransform frameInverse = frame.inverse();

    // What the old object carried over a rebuild.
    glm::vec3 velocity = rb._velocity, angular = rb._angularVelocity;
    btVector3 force(0, 0, 0), torque(0, 0, 0);
    bool asleep = rb._asleep;
    std::optional<btTransform> lastFrame; // kinematic: where the last step left it
    if (auto* old = AsBody(rec.object)) {
        lastFrame = old->getInterpolationWorldTransform() * rec.frameInverse;
        velocity = Glm(old->getLinearVelocity());
        angular = Glm(old->getAngularVelocity());
        force = old->getTotalForce();
        torque = old->getTotalTorque();
        asleep = old->getActivationState() == ISLAND_SLEEPING;
    }
    rb._velocity = rb._angularVelocity = glm::vec3(0.0f);
    rb._asleep = false;
    RemoveObject(rec);

    rec.isStatic = rb.isStatic();
    rec.kinematic = !rec.isStatic && rb.isKinematic();
    rec.scale = t.lossyScale();
    rec.parts.clear();
    rec.childWatches.clear();
    struct Part {
        Collider* collider;
        btTransform pose; // of the shape's origin in the body's transform frame
        float volume;
    };
    std::vector<Part> parts;
    std::vector<btCollisionShape*> shapes;
    const bool allowMesh = (rec.kinematic || rec.isStatic) && rec.members.size() == 1;
    for (Collider* c : rec.members) {
        const Transform& ct = c->transform();
        const glm::vec3 scale = ct.lossyScale();
        const btTransform rel = frameInverse * PoseOf(ct);
        if (&ct != &t && std::none_of(rec.childWatches.begin(), rec.childWatches.end(),
                                      [&](const ChildWatch& w) { return w.transform == &ct; })) {
            rec.childWatches.push_back({&ct, ct.changeVersionBelow(&t), rel, scale});
        }
        const ColliderShape s = ShapeFor(*c, scale, allowMesh);
        btCollisionShape* shape = AcquireShape(s, rec);
        if (!shape) {
            continue;
        }
        rec.isMesh = s.kind == ColliderShape::Kind::TriangleMesh;
        rec.meshScale = s.meshScale;
        parts.push_back({c, rel * Offset(s.centroid), s.volume});
        shapes.push_back(shape);
    }

    if (parts.empty()) {
        rec.frame = btTransform::getIdentity();
        rec.ownShape = std::make_unique<btEmptyShape>();
        rec.shape = rec.ownShape.get();
    } else if (parts.size() == 1) {
        rec.frame = parts[0].pose;
        rec.shape = shapes[0];
        rec.parts.push_back(parts[0].collider);
    } else {
        // The body turns about the volume-weighted middle of its parts.
        btVector3 com(0, 0, 0);
        btScalar total = 0;
        for (const Part& p : parts) {
            com += p.pose.getOrigin() * p.volume;
            total += p.volume;
        }
        if (total > 0) {
            com /= total;
        } else {
            com.setZero();
            for (const Part& p : parts) {
                com += p.pose.getOrigin() / static_cast<btScalar>(parts.size());
            }
        }
        rec.frame = btTransform(btQuaternion::getIdentity(), com);
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        const btTransform toCom = rec.frame.inverse();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            compound->addChildShape(toCom * parts[i].pose, shapes[i]);
            rec.parts.push_back(parts[i].collider);
        }
        rec.ownShape = std::move(compound);
        rec.shape = rec.ownShape.get();
        rec.isMesh = false;
    }
    FrameSet(rec);

    const btTransform pose = frame * rec.frame;
    btVector3 inertia(0, 0, 0);
    const bool moving = !rec.kinematic && !rec.isStatic;
    if (moving && !parts.empty()) {
        rec.shape->calculateLocalInertia(rb.mass(), inertia);
    }
    // Mass 0 without the kinematic flag makes Bullet's static object.
    btRigidBody::btRigidBodyConstructionInfo info(moving ? rb.mass() : 0.0f, nullptr, rec.shape, inertia);
    info.m_startWorldTransform = pose;
    auto* body = new (bodyPool.Allocate()) btRigidBody(info);
    rec.object = body;
    body->setUserPointer(&rec);
    // A static body pairs like loose static colliders do.
    body->setUserIndex(rec.isStatic ? 0 : (rec.kinematic ? 0 : kDynamic) | kHasRigidbody);
    body->setUserIndex2(rec.serial);
    if (rec.kinematic) {
        // Not static: a kinematic body is stepped, computes its velocity from its moves and
        // falls asleep when it stops.
        body->setCollisionFlags((body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    ApplySettings(rec);
    const int layer = LayerOf(rec);
    world.addRigidBody(body, static_cast<int>(1u << layer),
                       parts.empty() ? 0 : static_cast<int>(owner._layers.CollisionMask(layer)));
    ApplySettings(rec); // adding resets a dynamic body's gravity to the world's
    if (rec.isStatic) {
        // Bullet keeps statics asleep, so its step never touches them; moves place them.
        Track(rec);
        if (!rec.childWatches.empty()) {
            Add(watchedBodies, &rec, &BodyRecord::watchIndex);
        }
        for (BodyRecord* rider : rec.riders) {
            NoteOwnerFrame(*rider, frameInverse * PoseOf(*rider->source) * rider->frame);
        }
        return;
    }
    body->setLinearVelocity(Bt(velocity));
    body->setAngularVelocity(Bt(angular));
    if (!rec.kinematic) {
        body->applyCentralForce(force);
        body->applyTorque(torque);
    }
    if (rec.kinematic && lastFrame) {
        // A rebuilt kinematic body keeps sweeping from where it was, not from a standstill.
        body->setInterpolationWorldTransform(*lastFrame * rec.frame);
    }
    if (asleep) {
        body->setActivationState(ISLAND_SLEEPING);
        sleepingGroups |= GroupOf(*body);
    } else {
        body->activate(true);
    }
    Track(rec);
    if (!rec.childWatches.empty()) {
        Add(watchedBodies, &rec, &BodyRecord::watchIndex);
    }
    if (!rec.kinematic) {
        Add(dynamicBodies, &rec, &BodyRecord::dynamicIndex);
        dynamicObjects.push_back(body);
    }
    for (BodyRecord* rider : rec.riders) {
        NoteOwnerFrame(*rider, frameInverse * PoseOf(*rider->source) * rider->frame);
    }
}

void PhysicsWorld::Impl::BuildSingle(BodyRecord& rec) {
    RemoveObject(rec);
    Collider& c = *rec.members.front();
    const Transform& t = c.transform();
    rec.scale = t.lossyScale();
    const bool trigger = rec.kind == BodyRecord::Kind::Trigger;
    const ColliderShape s = ShapeFor(c, rec.scale, !trigger);
    rec.shape = AcquireShape(s, rec);
    if (!rec.shape) {
        return; // no geometry yet; a shape change rebuilds it
    }
    rec.isMesh = s.kind == ColliderShape::Kind::TriangleMesh;
    rec.meshScale = s.meshScale;
    rec.frame = Offset(s.centroid);
    FrameSet(rec);
    const btTransform pose = PoseOf(t) * rec.frame;
    const int layer = LayerOf(rec);
    const int group = static_cast<int>(1u << layer);
    const int mask = static_cast<int>(owner._layers.CollisionMask(layer));
    if (trigger) {
        auto* ghost = new btGhostObject();
        ghost->setCollisionShape(rec.shape);
        ghost->setWorldTransform(pose);
        ghost->setInterpolationWorldTransform(pose);
        int flags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
        flags |= rec.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        ghost->setCollisionFlags(flags);
        ghost->setUserPointer(&rec);
        ghost->setUserIndex(kTrigger | (rec.owner ? kHasRigidbody : 0));
        ghost->setUserIndex2(rec.owner ? rec.owner->serial : 0);
        rec.object = ghost;
        world.addCollisionObject(ghost, group, mask);
        Add(triggers, &rec, &BodyRecord::triggerIndex);
        if (rec.owner) {
            NoteOwnerFrame(rec, PoseOf(rec.owner->rb->transform()).inverse() * pose);
        }
    } else {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, rec.shape);
        info.m_startWorldTransform = pose;
        auto* body = new (bodyPool.Allocate()) btRigidBody(info);
        body->setFriction(c.friction());
        body->setUserPointer(&rec);
        body->setUserIndex(0);
        body->setUserIndex2(0);
        rec.object = body;
        world.addRigidBody(body, group, mask);
    }
    Track(rec);
}

void PhysicsWorld::Impl::ApplySettings(BodyRecord& rec) {
    auto* body = AsBody(rec.object);
    if (!body) {
        return;
    }
    const Rigidbody& rb = *rec.rb;
    body->setDamping(BulletDamping(rb.drag(), dampingDt), BulletDamping(rb.angularDrag(), dampingDt));
    float friction = 0.0f;
    for (const Collider* c : rec.members) {
        friction = std::max(friction, c->friction());
    }
    body->setFriction(rec.members.empty() ? 0.5f : friction);
    const auto c = rb.constraints();
    body->setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                    HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                    HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    body->setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                     HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                     HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
    body->setSleepingThresholds(rb.sleepThreshold(), 1.25f * rb.sleepThreshold());
    if (!rec.kinematic && !rec.isStatic) {
        btVector3 inertia(0, 0, 0);
        if (!rec.parts.empty()) {
            rec.shape->calculateLocalInertia(rb.mass(), inertia);
        }
        body->setMassProps(rb.mass(), inertia);
        body->updateInertiaTensor();
    }
    if (rb.useGravity()) {
        body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(Bt(owner._gravity));
    } else {
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(btVector3(0, 0, 0));
    }
    const bool wasLimited = rec.maxDepenetration < Rigidbody::kNoLimit;
    rec.maxDepenetration = rb.maxDepenetrationVelocity();
    solver.limitedBodies += (rec.maxDepenetration < Rigidbody::kNoLimit ? 1 : 0) - (wasLimited ? 1 : 0);
}

void PhysicsWorld::Impl::ApplyFilter(BodyRecord& rec) {
    if (!rec.object || !rec.object->getBroadphaseHandle()) {
        return;
    }
    const int layer = LayerOf(rec);
    const int group = static_cast<int>(1u << layer);
    const bool empty = rec.kind == BodyRecord::Kind::Body && rec.parts.empty();
    const int mask = empty ? 0 : static_cast<int>(owner._layers.CollisionMask(layer));
    btBroadphaseProxy* proxy = rec.object->getBroadphaseHandle();
    if (proxy->m_collisionFilterGroup == group && proxy->m_collisionFilterMask == mask) {
        return;
    }
    // Handle fields, wake, then a fresh proxy: pairs that are still allowed come back at once,
    // so a resting body does not drop and velocity is kept.
    proxy->m_collisionFilterGroup = group;
    proxy->m_collisionFilterMask = mask;
    if (rec.kind == BodyRecord::Kind::Body && !rec.isStatic) {
        rec.object->activate(true);
    } else if (rec.kind == BodyRecord::Kind::Static) {
        WakeAround(*rec.object);
    } else if (rec.isStatic) {
        wakeBoxes.resize(0);
        AddPartBoxes(*rec.object, wakeBoxes);
        WakeOnParts(wakeBoxes);
    }
    world.refreshBroadphaseProxy(rec.object);
}

// ---- the step

void PhysicsWorld::Impl::FollowTransforms() {
    ++stamp;
    changed.clear();
    for (ScanEntry& e : scan) {
        const uint64_t version = e.transform->changeVersion();
        if (version != e.version) {
            e.version = version;
            e.record->stamp = stamp;
            changed.push_back(e.record);
        }
    }
    for (BodyRecord* rec : watchedBodies) {
        for (ChildWatch& w : rec->childWatches) {
            const uint64_t version = w.transform->changeVersionBelow(rec->source);
            if (version != w.version) {
                w.version = version;
                w.moved = true;
                if (rec->stamp != stamp) {
                    rec->stamp = stamp;
                    changed.push_back(rec);
                }
            }
        }
    }
    // Bodies first: a trigger riding on one goes with it (PlaceBody), and needs following on its
    // own only if it moved against it (the hole's triggers ride on it at every step it moves).
    for (BodyRecord* rec : changed) {
        if (!rec->dirty && rec->kind == BodyRecord::Kind::Body) {
            Follow(*rec);
        }
    }
    for (BodyRecord* rec : changed) {
        if (rec->dirty || rec->kind == BodyRecord::Kind::Body) {
            continue;
        }
        if (rec->owner && rec->owner->placed == stamp && rec->owner->rb &&
            rec->source->changeVersionBelow(&rec->owner->rb->transform()) == rec->riderVersion) {
            continue;
        }
        Follow(*rec);
    }
}

// A body's transform frame as a Bullet pose. Walkers and cars along a straight road keep their
// rotation step after step: the basis made from the same quaternion bits is the same, so the
// last one is taken instead of being worked out again from the quaternion.
btTransform PhysicsWorld::Impl::FollowedPose(BodyRecord& rec, const Transform& t) {
    const glm::quat rotation = t.rotation();
    if (std::memcmp(&rotation, &rec.followedRotation, sizeof rotation) != 0) {
        rec.followedRotation = rotation;
        rec.followedBasis.setRotation(Bt(rotation));
    }
    return btTransform(rec.followedBasis, Bt(t.position()));
}

void PhysicsWorld::Impl::NoteOwnerFrame(BodyRecord& rider, const btTransform& frame) {
    rider.ownerFrame = frame;
    rider.riderVersion =
        rider.owner && rider.owner->rb ? rider.source->changeVersionBelow(&rider.owner->rb->transform()) : 0;
}

void PhysicsWorld::Impl::Follow(BodyRecord& rec) {
    if (rec.kind == BodyRecord::Kind::Body) {
        const Transform& t = rec.rb->transform();
        const btTransform frame = FollowedPose(rec, t);
        // Without a collider (all of them switched off, as for something flying to the grinder)
        // the body has no shape for a scale to change: the next collider rebuilds it anyway.
        bool reshape = !rec.members.empty() && !SameScale(t.lossyScale(), rec.scale);
        // Only parts that moved against the body can have changed its shape: the ring of the
        // hole's rim moved as one is placed, its sixteen segments are not measured again.
        for (ChildWatch& w : rec.childWatches) {
            if (!w.moved) {
                continue;
            }
            w.moved = false;
            if (!w.transform->IsChildOf(&t)) {
                // A collider moved out from under the body: it finds its new owner.
                const Transform* gone = w.transform; // Detach edits childWatches
                for (Collider* c : std::vector<Collider*>(rec.members)) {
                    if (&c->transform() == gone) {
                        Detach(*c->_slot);
                        Queue(*c->_slot);
                    }
                }
                return;
            }
            if (!SamePose(frame.inverse() * PoseOf(*w.transform), w.rel) ||
                !SameScale(w.transform->lossyScale(), w.scale)) {
                reshape = true;
            }
        }
        if (reshape) {
            MarkDirty(rec);
            return;
        }
        PlaceBody(rec, frame);
        return;
    }

    Collider& c = *rec.members.front();
    const Transform& t = c.transform();
    const Rigidbody* body = FindBody(c);
    if (body != (rec.owner ? rec.owner->rb : nullptr)) {
        // Moved under another Rigidbody (or out from under one).
        ColliderSlot& slot = *c._slot;
        Detach(slot);
        Queue(slot);
        return;
    }
    if (!SameScale(t.lossyScale(), rec.scale) && !ResizeTrigger(rec)) {
        MarkDirty(rec);
        return;
    }
    const btTransform pose = rec.identityFrame ? PoseOf(t) : PoseOf(t) * rec.frame;
    btVector3 lo, hi;
    const bool wake = rec.kind == BodyRecord::Kind::Static && MayWake(*rec.object);
    if (wake) {
        rec.object->getCollisionShape()->getAabb(rec.object->getWorldTransform(), lo, hi);
    }
    rec.object->setWorldTransform(pose);
    rec.object->setInterpolationWorldTransform(pose);
    UpdateBounds(rec.object);
    if (wake) {
        // What rested on it where it was, or touches it where it is now, wakes: one query over
        // both places (a moved static is ground moved every step, as the rim with the hole).
        btVector3 newLo, newHi;
        rec.object->getCollisionShape()->getAabb(pose, newLo, newHi);
        lo.setMin(newLo);
        hi.setMax(newHi);
        WakeWithin(lo, hi, rec.object);
    }
    if (rec.owner) {
        NoteOwnerFrame(rec, PoseOf(rec.owner->rb->transform()).inverse() * pose);
    }
}

// A moved object's place in the broadphase. Right before a step, objects awake are left to the
// step itself, which places every awake object once (moving them here as well would do the
// broadphase work twice for every walker and car); asleep and static ones it never looks at, so
// they are placed here, and so is everything between steps, where queries must see it.
void PhysicsWorld::Impl::UpdateBounds(btCollisionObject* object) {
    if (!(stepping && object->isActive())) {
        world.updateSingleAabb(object);
    }
}

// A trigger that changed size (the hole's, growing with it, at every frame of the growth) takes
// its new shape where it is: no new object, no new broadphase entry, no pairs lost and found.
// False when it has to be built afresh.
bool PhysicsWorld::Impl::ResizeTrigger(BodyRecord& rec) {
    if (rec.kind != BodyRecord::Kind::Trigger || !rec.object || rec.isMesh) {
        return false;
    }
    Collider& c = *rec.members.front();
    const glm::vec3 scale = c.transform().lossyScale();
    const ColliderShape s = ShapeFor(c, scale, false);
    BodyRecord old; // holds the old shape until the object lets go of it
    old.shapes.swap(rec.shapes);
    old.ownParts.swap(rec.ownParts);
    btCollisionShape* shape = AcquireShape(s, rec);
    if (!shape) {
        rec.shapes.swap(old.shapes);
        rec.ownParts.swap(old.ownParts);
        return false;
    }
    rec.object->setCollisionShape(shape);
    rec.shape = shape;
    rec.scale = scale;
    rec.frame = Offset(s.centroid);
    FrameSet(rec);
    // The pairs stay; what Bullet made for the old shape goes, and the step makes it anew.
    broadphase.getOverlappingPairCache()->cleanProxyFromPairs(rec.object->getBroadphaseHandle(), &dispatcher);
    ReleaseShapes(old);
    return true;
}

// Moves a body so that its transform frame is at `transformFrame`. Kinematic bodies sweep (their
// velocity comes from the move); dynamic ones are placed and keep their velocity.
void PhysicsWorld::Impl::PlaceBody(BodyRecord& rec, const btTransform& transformFrame) {
    auto* body = AsBody(rec.object);
    const btTransform pose = rec.identityFrame ? transformFrame : transformFrame * rec.frame;
    if (rec.isStatic) {
        // Ground moved: placed, no sweep. What rested on its parts where they were, or touches
        // them where they are now, wakes (one query for the lot).
        const bool wake = MayWake(*body);
        wakeBoxes.resize(0);
        if (wake) {
            AddPartBoxes(*body, wakeBoxes);
        }
        body->setWorldTransform(pose);
        body->setInterpolationWorldTransform(pose);
        UpdateBounds(body);
        if (wake) {
            AddPartBoxes(*body, wakeBoxes, true);
            WakeOnParts(wakeBoxes, body);
        }
    } else if (rec.kinematic) {
        body->setWorldTransform(pose);
    } else {
        body->setCenterOfMassTransform(pose);
    }
    if (!rec.isStatic) {
        body->activate(true);
        UpdateBounds(body);
    }
    for (BodyRecord* rider : rec.riders) {
        if (rider->object) {
            rider->object->setWorldTransform(transformFrame * rider->ownerFrame);
            UpdateBounds(rider->object);
        }
    }
    rec.placed = stamp;
}

void PhysicsWorld::Impl::ApplyMoves() {
    for (const Ref<Rigidbody>& ref : moves) {
        Rigidbody* rb = ref.Get();
        if (!rb || !rb->_body || !rb->_body->object || (!rb->_movePosition && !rb->_moveRotation)) {
            continue;
        }
        BodyRecord& rec = *rb->_body;
        const btTransform current = rec.object->getWorldTransform() * rec.frameInverse;
        const btVector3 position = rb->_movePosition ? Bt(*rb->_movePosition) : current.getOrigin();
        const btQuaternion rotation = rb->_moveRotation ? Bt(*rb->_moveRotation) : current.getRotation();
        rb->_movePosition.reset();
        rb->_moveRotation.reset();
        const btTransform target(rotation, position);
        PlaceBody(rec, target);
        if ((rec.kinematic || rec.isStatic) &&
            std::find(movedKinematic.begin(), movedKinematic.end(), &rec) == movedKinematic.end()) {
            movedKinematic.push_back(&rec);
        }
        rec.moveTarget = target;
    }
    moves.clear();
}

void PhysicsWorld::Impl::WriteBack() {
    int sleeping = 0;
    for (std::size_t i = 0; i < dynamicObjects.size(); ++i) {
        if (!dynamicObjects[i]->isActive()) {
            sleeping |= GroupOf(*dynamicObjects[i]);
            continue;
        }
        BodyRecord* rec = dynamicBodies[i];
        const btTransform& pose = rec->object->getWorldTransform();
        const btTransform frame = rec->plainFrame ? pose : pose * rec->frameInverse;
        rec->source->SetPositionAndRotation(Glm(frame.getOrigin()), Glm(frame.getRotation()));
        Refresh(*rec, frame);
    }
    sleepingGroups = sleeping;
    for (BodyRecord* rec : movedKinematic) {
        rec->rb->transform().SetPositionAndRotation(Glm(rec->moveTarget.getOrigin()),
                                                    Glm(rec->moveTarget.getRotation()));
        Refresh(*rec, rec->moveTarget);
    }
    movedKinematic.clear();
}

// After physics wrote a body's transform: its riders follow, and nothing counts as moved by
// game code.
void PhysicsWorld::Impl::Refresh(BodyRecord& rec, const btTransform& transformFrame) {
    scan[rec.scanIndex].version = rec.source->changeVersion();
    for (ChildWatch& w : rec.childWatches) {
        w.version = w.transform->changeVersionBelow(rec.source);
        w.moved = false;
    }
    for (BodyRecord* rider : rec.riders) {
        if (rider->object) {
            rider->object->setWorldTransform(transformFrame * rider->ownerFrame);
            scan[rider->scanIndex].version = rider->source->changeVersion();
        }
    }
}

// Finds the collider behind a hit. The index matters only for a compound; a single shape has no
// child index. Null means an index out of range, no parts at all, or a collider that left since
// the build.
Collider* PhysicsWorld::Impl::PartOf(const BodyRecord& rec, int childIndex) {
    if (rec.kind != BodyRecord::Kind::Body) {
        return rec.members.front();
    }
    if (rec.parts.size() == 1) {
        return rec.parts.front();
    }
    return childIndex >= 0 && static_cast<std::size_t>(childIndex) < rec.parts.size()
               ? rec.parts[static_cast<std::size_t>(childIndex)]
               : nullptr;
}

void PhysicsWorld::Impl::GatherTriggers() {
    btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
    btBroadphasePairArray& pairs = cache->getOverlappingPairArray();
    for (BodyRecord* rec : triggers) {
        auto* ghost = static_cast<btGhostObject*>(rec->object);
        Collider& self = *rec->members.front();
        btBroadphaseProxy* ghostHandle = ghost->getBroadphaseHandle();
        const int overlaps = ghost->getNumOverlappingObjects();
        rec->pairHints.resize(static_cast<std::size_t>(overlaps), -1);
        for (int i = 0; i < overlaps; ++i) {
            btCollisionObject* other = ghost->getOverlappingObject(i);
            btBroadphaseProxy* otherHandle = other->getBroadphaseHandle();
            // A pair holds its two proxies in either order and is the only one with both.
            int& hint = rec->pairHints[static_cast<std::size_t>(i)];
            btBroadphasePair* pair = nullptr;
            if (hint >= 0 && hint < pairs.size()) {
                btBroadphasePair& guess = pairs[hint];
                if ((guess.m_pProxy0 == ghostHandle && guess.m_pProxy1 == otherHandle) ||
                    (guess.m_pProxy0 == otherHandle && guess.m_pProxy1 == ghostHandle)) {
                    pair = &guess;
                }
            }
            if (!pair) {
                pair = cache->findPair(ghostHandle, otherHandle);
                hint = pair ? static_cast<int>(pair - &pairs[0]) : -1;
            }
            if (!pair || !pair->m_algorithm) {
                continue;
            }
            const auto* otherRec = static_cast<const BodyRecord*>(other->getUserPointer());
            manifolds.resize(0);
            pair->m_algorithm->getAllContactManifolds(manifolds);
            for (int m = 0; m < manifolds.size(); ++m) {
                const btPersistentManifold* manifold = manifolds[m];
                const bool otherFirst = manifold->getBody0() == other;
                for (int p = 0; p < manifold->getNumContacts(); ++p) {
                    const btManifoldPoint& point = manifold->getContactPoint(p);
                    if (point.getDistance() > 0) {
                        continue;
                    }
                    if (Collider* c = PartOf(*otherRec, otherFirst ? point.m_index0 : point.m_index1)) {
                        tracker.Report(self, *c);
                    }
                    break;
                }
            }
        }
    }
}

// ---- PhysicsWorld

PhysicsWorld::PhysicsWorld(Engine* engine) : _impl(std::make_unique<Impl>(*this)), _engine(engine) {
    assert(s_current == nullptr && "one physics world at a time");
    s_current = this;
    if (_engine) {
        _engine->SetPhysics(this);
        _engine->layerChangedHook = [this](GameObject& object) { OnLayerChanged(object); };
        _impl->dampingDt = _engine->fixedDeltaTime;
        // Components that were active before the world existed join now. The engine may be null,
        // and then nothing is hooked up.
        _engine->ForEachLoadedObject([](GameObject* go) {
            if (go->activeInHierarchy()) {
                for (const auto& c : go->components()) {
                    if (auto* rb = dynamic_cast<Rigidbody*>(c.get())) {
                        rb->Join();
                    } else if (auto* col = dynamic_cast<Collider*>(c.get())) {
                        col->Join();
                    }
                }
            }
            return true;
        });
    }
}

PhysicsWorld::~PhysicsWorld() {
    Impl& im = *_impl;
    im.tracker.Clear();
    for (ColliderSlot* slot : im.unassigned) {
        slot->queued = false;
        // Slots without a collider are only in this list and are freed here; the others are freed
        // through slots below.
        if (!slot->collider) {
            delete slot;
        }
    }
    im.unassigned.clear();
    for (ColliderSlot* slot : im.slots) {
        slot->collider->_slot = nullptr;
        slot->collider->_world = nullptr;
        delete slot;
    }
    im.slots.clear();
    while (!im.records.empty()) {
        BodyRecord* rec = im.records.back();
        // The Rigidbody outlives its record and must not keep pointing to it.
        if (rec->kind == BodyRecord::Kind::Body) {
            rec->rb->_body = nullptr;
            rec->rb->_world = nullptr;
        }
        rec->riders.clear();
        // The owner may already be deleted, so the link is dropped unread before DestroyRecord
        // could follow it.
        rec->owner = nullptr;
        im.DestroyRecord(rec);
    }
    // The engine is touched only while it is still the current one, and its physics pointer only
    // if it still names this world.
    if (_engine && Engine::Current() == _engine) {
        if (_engine->physics() == this) {
            _engine->SetPhysics(nullptr);
        }
        _engine->layerChangedHook = nullptr;
    }
    s_current = nullptr;
}

void PhysicsWorld::Step(float dt) {
    if (!(dt > 0.0f)) {
        return;
    }
    Impl& im = *_impl;
    if (dt != im.dampingDt) {
        im.dampingDt = dt;
        for (BodyRecord* rec : im.records) {
            if (rec->kind == BodyRecord::Kind::Body) {
                im.ApplySettings(*rec);
            }
        }
    }
    im.Flush();
    im.stepping = true;
    im.FollowTransforms();
    im.Flush(); // shapes that following the transforms rescaled
    im.ApplyMoves();
    im.stepping = false;
    const auto before = std::chrono::steady_clock::now();
    im.world.stepSimulation(dt, 0);
    _librarySeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
    im.WriteBack();
    im.GatherTriggers();
    im.tracker.Deliver();
}

void PhysicsWorld::FlushForQuery() {
    _impl->Flush();
}

// Lets queries see transforms changed since the last step. Requested moves stay queued for Step.
void PhysicsWorld::SyncTransforms() {
    _impl->Flush();
    _impl->FollowTransforms();
    _impl->Flush();
}

void PhysicsWorld::SetGravity(const glm::vec3& value) {
    _gravity = value;
    // Bullet passes this on to awake bodies only, so the loop below applies it to each built body.
    // Those not yet built read _gravity in their build.
    _impl->world.setGravity(Bt(value));
    for (BodyRecord* rec : _impl->records) {
        if (rec->kind == BodyRecord::Kind::Body && rec->object) {
            _impl->ApplySettings(*rec); // asleep bodies too
        }
    }
}

void PhysicsWorld::SetLayers(const PhysicsLayers& layers) {
    _layers = layers;
    // Only a flag: the filters are redone at the next flush, so several changes in a row cost one
    // pass.
    _impl->allFiltersDirty = true;
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    _layers.IgnoreLayerCollision(layerA, layerB, ignore);
    _impl->allFiltersDirty = true;
}

// A solid collider below a Rigidbody is left out, as the body's own layer counts for it. One that
// still waits for assignment reads the new layer when it is built.
void PhysicsWorld::OnLayerChanged(GameObject& object) {
    for (const auto& component : object.components()) {
        if (auto* rb = dynamic_cast<Rigidbody*>(component.get()); rb && rb->_world == this && rb->_body) {
            _impl->MarkFilterDirty(*rb->_body);
        } else if (auto* c = dynamic_cast<Collider*>(component.get());
                   c && c->_world == this && c->_slot && c->_slot->record &&
                   c->_slot->record->kind != BodyRecord::Kind::Body) {
            _impl->MarkFilterDirty(*c->_slot->record);
        }
    }
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
    Stats s;
    for (const BodyRecord* rec : _impl->records) {
        switch (rec->kind) {
        case BodyRecord::Kind::Body:
            if (rec->isStatic) {
                ++s.staticColliders; // ground, however many colliders it joins
                break;
            }
            ++s.bodies;
            s.awakeBodies += rec->object && rec->object->isActive() ? 1 : 0;
            break;
        case BodyRecord::Kind::Static:
            ++s.staticColliders;
            break;
        case BodyRecord::Kind::Trigger:
            ++s.triggers;
            break;
        }
    }
    s.triggerOverlaps = static_cast<int>(_impl->tracker.overlapCount());
    s.builds = _impl->builds;
    return s;
}

// ---- queries

namespace {

// Solves p = a + v * ab + w * ac through dot products. For a = (0,0,0), b = (1,0,0), c = (0,1,0)
// and p = (0.25,0.5,0), denom is 1, v is 0.25, w is 0.5, and the weight of a is the remaining
// 0.25.
glm::vec3 Barycentric(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d00 = glm::dot(ab, ab), d01 = glm::dot(ab, ac), d11 = glm::dot(ac, ac);
    const float d20 = glm::dot(ap, ab), d21 = glm::dot(ap, ac);
    const float denom = d00 * d11 - d01 * d01;
    // A triangle without area has no solution; the first corner gets the full weight.
    if (std::abs(denom) < 1e-12f) {
        return {1.0f, 0.0f, 0.0f};
    }
    const float v = (d11 * d20 - d01 * d21) / denom;
    const float w = (d00 * d21 - d01 * d20) / denom;
    return {1.0f - v - w, v, w};
}

} // namespace

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t layerMask, QueryTriggers triggers, RaycastHit* hit) {
    // The direction need not be normalized, as it is divided by its length below. One that is too
    // short has no direction and hits nothing.
    const float length = glm::length(direction);
    const float reach = std::min(maxDistance, Physics::kMaxRayLength);
    if (length <= 1e-5f || !(reach > 0.0f)) {
        return false;
    }
    // Builds pending colliders first, so ones just added can be hit. Moved transforms are not
    // looked at here; that takes SyncTransforms or a step.
    _impl->Flush();
    const glm::vec3 dir = direction / length;
    const btVector3 from = Bt(origin), to = Bt(origin + dir * reach);
    RayCallback cb({layerMask, triggers == QueryTriggers::Collide}, false);
    _impl->world.rayTest(from, to, cb);
    if (!cb.closest.object) {
        return false;
    }
    const auto& rec = *static_cast<const BodyRecord*>(cb.closest.object->getUserPointer());
    // Only with shape part -1 is the index a compound child; a mesh triangle must not be taken for
    // one.
    Collider* collider = Impl::PartOf(rec, cb.closest.shapePart == -1 ? cb.closest.triangleIndex : -1);
    if (!collider) {
        return false;
    }
    if (hit) {
        *hit = RaycastHit{};
        hit->collider = collider;
        // The fraction refers to the clamped ray: 0.25 with a reach of 40 is a distance of 10.
        hit->distance = cb.closest.fraction * reach;
        hit->point = origin + dir * hit->distance;
        hit->normal = glm::normalize(Glm(cb.closest.normal));
        auto* mesh = dynamic_cast<MeshCollider*>(collider);
        // isMesh is false for hulls and compounds, where the index does not name a triangle of the
        // mesh.
        if (rec.isMesh && mesh && mesh->mesh() && cb.closest.triangleIndex >= 0) {
            const MeshData& data = *mesh->mesh();
            const auto tri = static_cast<std::size_t>(cb.closest.triangleIndex) * 3;
            if (tri + 2 < data.indices.size()) {
                const btVector3 local = rec.object->getWorldTransform().inverse() * Bt(hit->point);
                // Bullet's mesh wrapper applies the scale, so dividing by it gives the point in
                // the coordinates of the stored vertices.
                const glm::vec3 p = Glm(local) / rec.meshScale;
                const uint32_t i0 = data.indices[tri], i1 = data.indices[tri + 1], i2 = data.indices[tri + 2];
                hit->triangleIndex = cb.closest.triangleIndex;
                hit->barycentricCoordinate =
                    Barycentric(p, data.vertices[i0], data.vertices[i1], data.vertices[i2]);
                if (!data.uvs.empty()) {
                    const glm::vec3& b = hit->barycentricCoordinate;
                    // Blends the corners' texture coordinates by the same weights. uvs is indexed
                    // like vertices, so it needs one entry per vertex.
                    hit->textureCoord = data.uvs[i0] * b.x + data.uvs[i1] * b.y + data.uvs[i2] * b.z;
                }
            }
        } else if (const auto uv = ColliderTextureCoord(*collider, hit->point)) {
            hit->textureCoord = *uv;
        }
    }
    return true;
}

// Like Raycast, but gives one hit per collider and fills only collider, distance, point and
// normal.
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, uint32_t layerMask,
                                                 QueryTriggers triggers) {
    std::vector<RaycastHit> hits;
    const float length = glm::length(direction);
    const float reach = std::min(maxDistance, Physics::kMaxRayLength);
    if (length <= 1e-5f || !(reach > 0.0f)) {
        return hits;
    }
    _impl->Flush();
    const glm::vec3 dir = direction / length;
    RayCallback cb({layerMask, triggers == QueryTriggers::Collide}, true);
    _impl->world.rayTest(Bt(origin), Bt(origin + dir * reach), cb);
    for (const RayHitRecord& h : cb.hits) {
        const auto& rec = *static_cast<const BodyRecord*>(h.object->getUserPointer());
        Collider* collider = Impl::PartOf(rec, h.shapePart == -1 ? h.triangleIndex : -1);
        if (!collider) {
            continue;
        }
        RaycastHit hit;
        hit.collider = collider;
        hit.distance = h.fraction * reach;
        hit.point = origin + dir * hit.distance;
        hit.normal = glm::normalize(Glm(h.normal));
        // A mesh can be hit in several triangles; the nearest hit of each collider is kept.
        auto same = std::find_if(hits.begin(), hits.end(),
                                 [&](const RaycastHit& x) { return x.collider == collider; });
        if (same == hits.end()) {
            hits.push_back(hit);
        } else if (hit.distance < same->distance) {
            *same = hit;
        }
    }
    // Bullet reports hits in no useful order. Equal distances are settled by instance id, so the
    // same scene gives the same list.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance
                                        : a.collider->GetInstanceID() < b.collider->GetInstanceID();
    });
    return hits;
}

// The rays of the packet that cross the box: btRayAabb2 for each ray, as the library's own ray
// test calls it (same products, so the same answer to the last bit), without its branches. With
// the inverse of a direction, the nearer of the two slab crossings is the smaller one.
namespace {
// The packet's registers: four rays each.
using Lanes = btScalar __attribute__((vector_size(4 * sizeof(btScalar))));
using Mask = int32_t __attribute__((vector_size(4 * sizeof(int32_t))));
// x < y ? x : y, lane by lane: what the processor's vector minimum does, unordered lanes included.
inline Lanes Min(Lanes x, Lanes y) {
#if defined(__SSE__)
    return reinterpret_cast<Lanes>(_mm_min_ps(reinterpret_cast<__m128>(x), reinterpret_cast<__m128>(y)));
#else
    return x < y ? x : y;
#endif
}
// y < x ? x : y, lane by lane.
inline Lanes Max(Lanes x, Lanes y) {
#if defined(__SSE__)
    return reinterpret_cast<Lanes>(_mm_max_ps(reinterpret_cast<__m128>(x), reinterpret_cast<__m128>(y)));
#else
    return y < x ? x : y;
#endif
}
// One bit for each lane that is set.
inline uint32_t Bits(Mask m) {
#if defined(__SSE__)
    return static_cast<uint32_t>(_mm_movemask_ps(reinterpret_cast<__m128>(m)));
#else
    uint32_t bits = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        bits |= static_cast<uint32_t>(m[i] != 0) << i;
    }
    return bits;
#endif
}
} // namespace

uint32_t PhysicsWorld::Impl::RayPacket::Crossing(const btDbvtVolume& box, uint32_t active) const {
    uint32_t crossing = 0;
    for (std::size_t g = 0; g * kWidth < count; ++g) {
        if (((active >> (g * kWidth)) & ((1u << kWidth) - 1u)) == 0) {
            continue; // no ray of this register is still on the way down
        }
        Lanes enter = Lanes{} - btScalar(BT_LARGE_FLOAT), leave = Lanes{} + btScalar(BT_LARGE_FLOAT);
        for (int k = 0; k < 3; ++k) {
            const Lanes a = (box.Mins()[k] - origin[k][g]) * inverse[k][g];
            const Lanes b = (box.Maxs()[k] - origin[k][g]) * inverse[k][g];
            const Lanes nearer = Min(a, b);  // a < b ? a : b
            const Lanes further = Max(b, a); // a < b ? b : a
            enter = Max(nearer, enter);      // enter < nearer ? nearer : enter
            leave = Min(further, leave);     // further < leave ? further : leave
        }
        const Mask hit = (enter <= leave) & (enter < length[g]) & (leave > btScalar(0));
        crossing |= Bits(hit) << (g * kWidth);
    }
    return crossing & active;
}

// The rays' hits, packet by packet, into `cb`. With `firstOnly` the walk ends at the first hit on
// a collider (true); otherwise it meets everything and answers false.
bool PhysicsWorld::Impl::CastRays(std::span<const Ray> rays, RayCallback& cb, bool firstOnly) {
    Impl& im = *this;
    Impl::RayPacket& packet = im.rayPacket;
    // A node is opened while any ray of the packet still crosses it, and each ray meets exactly
    // the nodes and objects the library's own ray test would show it.
    for (std::size_t next = 0; next < rays.size();) {
        packet.count = 0;
        for (; next < rays.size() && packet.count < Impl::RayPacket::kSize; ++next) {
            const Ray& ray = rays[next];
            const float length = glm::length(ray.direction);
            const float reach = std::min(ray.maxDistance, Physics::kMaxRayLength);
            if (length <= 1e-5f || !(reach > 0.0f)) {
                continue;
            }
            const glm::vec3 dir = ray.direction / length;
            const btVector3 from = Bt(ray.origin), to = Bt(ray.origin + dir * reach);
            const std::size_t i = packet.count++;
            packet.from[i].setIdentity();
            packet.from[i].setOrigin(from);
            packet.to[i].setIdentity();
            packet.to[i].setOrigin(to);
            btVector3 unit = to - from;
            unit.normalize();
            const std::size_t g = i / Impl::RayPacket::kWidth, lane = i % Impl::RayPacket::kWidth;
            for (int k = 0; k < 3; ++k) {
                packet.origin[k][g][lane] = from[k];
                packet.inverse[k][g][lane] =
                    unit[k] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / unit[k];
            }
            packet.length[g][lane] = unit.dot(to - from);
        }
        if (packet.count == 0) {
            continue;
        }
        for (std::size_t i = packet.count; i < Impl::RayPacket::kSize; ++i) { // spare lanes cross nothing
            const std::size_t g = i / Impl::RayPacket::kWidth, lane = i % Impl::RayPacket::kWidth;
            for (int k = 0; k < 3; ++k) {
                packet.origin[k][g][lane] = 0;
                packet.inverse[k][g][lane] = 1;
            }
            packet.length[g][lane] = -1;
        }
        const uint32_t everyRay = (1u << static_cast<uint32_t>(packet.count)) - 1u;
        // Both children of a node are tested together and the walk goes on down the one that
        // rays cross without the stack, in the library's order, as in Any.
        for (const btDbvt& set : im.broadphase.m_sets) {
            const btDbvtNode* node = set.m_root;
            uint32_t crossing = node ? packet.Crossing(node->volume, everyRay) : 0;
            if (crossing == 0) {
                continue;
            }
            im.rayStack.clear();
            for (;;) {
                if (node->isinternal()) {
                    const btDbvtNode* first = node->childs[0];
                    const btDbvtNode* second = node->childs[1];
                    const uint32_t inFirst = packet.Crossing(first->volume, crossing);
                    const uint32_t inSecond = packet.Crossing(second->volume, crossing);
                    if (inSecond != 0) {
                        if (inFirst != 0) {
                            // Its children are on their way in while the walk is down the second.
                            __builtin_prefetch(first->childs[0]);
                            __builtin_prefetch(first->childs[1]);
                            im.rayStack.emplace_back(first, inFirst);
                        }
                        node = second;
                        crossing = inSecond;
                        continue;
                    }
                    if (inFirst != 0) {
                        node = first;
                        crossing = inFirst;
                        continue;
                    }
                } else if (auto* proxy = static_cast<btBroadphaseProxy*>(node->data);
                           cb.needsCollision(proxy)) {
                    auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
                    for (uint32_t left = crossing; left != 0; left &= left - 1) {
                        const auto i = static_cast<std::size_t>(std::countr_zero(left));
                        const std::size_t before = cb.hits.size();
                        btCollisionWorld::rayTestSingle(packet.from[i], packet.to[i], object,
                                                        object->getCollisionShape(),
                                                        object->getWorldTransform(), cb);
                        if (firstOnly &&
                            std::any_of(cb.hits.begin() + static_cast<std::ptrdiff_t>(before), cb.hits.end(),
                                        [](const RayHitRecord& h) { return ColliderOf(h); })) {
                            return true;
                        }
                    }
                }
                if (im.rayStack.empty()) {
                    break;
                }
                std::tie(node, crossing) = im.rayStack.back();
                im.rayStack.pop_back();
            }
        }
    }
    return false;
}

// The collider a ray's hit is on; null for a part that no collider stands for.
Collider* PhysicsWorld::Impl::ColliderOf(const RayHitRecord& hit) {
    const auto& rec = *static_cast<const BodyRecord*>(hit.object->getUserPointer());
    return PartOf(rec, hit.shapePart == -1 ? hit.triangleIndex : -1);
}

void PhysicsWorld::RaycastColliders(std::span<const Ray> rays, std::vector<Collider*>& hits,
                                    uint32_t layerMask, QueryTriggers triggers) {
    hits.clear();
    _impl->Flush();
    RayCallback cb({layerMask, triggers == QueryTriggers::Collide}, true);
    _impl->CastRays(rays, cb, false);
    for (const RayHitRecord& h : cb.hits) {
        if (Collider* collider = Impl::ColliderOf(h)) {
            hits.push_back(collider);
        }
    }
    std::sort(hits.begin(), hits.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
}

bool PhysicsWorld::RaycastAny(std::span<const Ray> rays, uint32_t layerMask, QueryTriggers triggers) {
    _impl->Flush();
    RayCallback cb({layerMask, triggers == QueryTriggers::Collide}, true);
    return _impl->CastRays(rays, cb, true);
}

std::vector<Collider*> PhysicsWorld::Impl::Overlaps(btCollisionShape& shape, const btTransform& pose,
                                                    uint32_t layerMask, QueryTriggers queryTriggers,
                                                    const Transform* except) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    OverlapCallback cb({layerMask, queryTriggers == QueryTriggers::Collide, except}, &probe);
    world.contactTest(&probe, cb);
    std::vector<Collider*> found;
    for (const auto& [object, index] : cb.found) {
        Collider* c = PartOf(*static_cast<const BodyRecord*>(object->getUserPointer()), index);
        if (c && !(except && InFamily(*c, except))) {
            found.push_back(c);
        }
    }
    std::sort(found.begin(), found.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// The yes/no queries answer what Overlaps(...).empty() would, stopping at the first collider that
// counts. Most pairs are told apart by the quick box and sphere tests; only the unclear ones (and
// other shapes) go through the library's own contact test, so no answer differs from Overlaps.
bool PhysicsWorld::Impl::Any(btCollisionShape& shape, const btTransform& pose, uint32_t layerMask,
                             QueryTriggers queryTriggers, const Transform* except) {
    const QueryFilter query{layerMask, queryTriggers == QueryTriggers::Collide, except};
    btVector3 lo, hi;
    shape.getAabb(pose, lo, hi);
    const btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);
    // What the shape tests need is made at the first object that passes the filter: most
    // queries meet none.
    shapeoverlap::Solid solid;
    bool prepared = false, quick = false;
    btScalar reach = 0;
    unclear.clear();
    // Sure answers first: an object the quick tests cannot settle waits until the walk is over,
    // and is only handed to the library's contact test if no other object surely touches.
    const auto touches = [&](const btBroadphaseProxy* proxy) {
        if (!prepared) {
            prepared = true;
            quick = shapeoverlap::SolidOf(shape, pose, solid);
            reach = shape.getContactBreakingThreshold(gContactBreakingThreshold);
        }
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const shapeoverlap::Answer answer = QuickTouch(quick ? &solid : nullptr, reach, object, query);
        if (answer == shapeoverlap::Answer::Unsure) {
            unclear.push_back(&object);
        }
        return answer == shapeoverlap::Answer::Hit;
    };
    // The broadphase's two trees (moving and resting objects), meeting the same objects as its
    // own aabbTest (a node's box holds its children's), but free to stop. Both children of a
    // node are tested together, so the two reads of the tree's scattered nodes overlap instead
    // of following one another; with one child left the walk goes on down without the stack.
    for (const btDbvt& set : broadphase.m_sets) {
        const btDbvtNode* node = set.m_root;
        if (!node || !Overlap(node->volume, volume)) {
            continue;
        }
        queryStack.clear();
        for (;;) {
            if (node->isinternal()) {
                const btDbvtNode* first = node->childs[0];
                const btDbvtNode* second = node->childs[1];
                const bool inFirst = Overlap(first->volume, volume);
                const bool inSecond = Overlap(second->volume, volume);
                // The second child first, as the library's own walk takes them: the objects
                // come in the same order, so a query stops after the same ones.
                if (inSecond) {
                    if (inFirst) {
                        // Its children are on their way in while the walk is down the second.
                        __builtin_prefetch(first->childs[0]);
                        __builtin_prefetch(first->childs[1]);
                        queryStack.push_back(first);
                    }
                    node = second;
                    continue;
                }
                if (inFirst) {
                    node = first;
                    continue;
                }
            } else {
                const auto* proxy = static_cast<const btBroadphaseProxy*>(node->data);
                if (query.Accept(proxy) && touches(proxy)) {
                    return true;
                }
            }
            if (queryStack.empty()) {
                break;
            }
            node = queryStack.back();
            queryStack.pop_back();
        }
    }
    if (unclear.empty()) {
        return false;
    }
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(pose);
    return std::any_of(unclear.begin(), unclear.end(), [&](const btCollisionObject* object) {
        return LibraryTouches(probe, *object, query);
    });
}

// A part of `rec` that the query counts.
bool PhysicsWorld::Impl::Counts(const BodyRecord& rec, int index, const QueryFilter& query) {
    const Collider* c = PartOf(rec, index);
    return c && !(query.except && InFamily(*c, query.except));
}

// Whether a part of `object` that the query counts surely touches the probe (Hit), surely none
// does (Miss), or the library's contact test has to tell (Unsure).
shapeoverlap::Answer PhysicsWorld::Impl::QuickTouch(const shapeoverlap::Solid* solid, btScalar reach,
                                                    const btCollisionObject& object,
                                                    const QueryFilter& query) {
    using shapeoverlap::Answer;
    const auto& rec = *static_cast<const BodyRecord*>(object.getUserPointer());
    const auto classify = [&](const btCollisionShape& shape, const btTransform& pose) {
        shapeoverlap::Solid other;
        return solid && shapeoverlap::SolidOf(shape, pose, other)
                   ? shapeoverlap::Classify(*solid, other, reach)
                   : Answer::Unsure;
    };
    const btCollisionShape& shape = *object.getCollisionShape();
    if (!shape.isCompound()) {
        return Counts(rec, -1, query) ? classify(shape, object.getWorldTransform()) : Answer::Miss;
    }
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    Answer answer = Answer::Miss;
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        if (!Counts(rec, i, query)) {
            continue;
        }
        const Answer a =
            classify(*compound.getChildShape(i), object.getWorldTransform() * compound.getChildTransform(i));
        if (a == Answer::Hit) {
            return Answer::Hit;
        }
        if (a == Answer::Unsure) {
            answer = Answer::Unsure;
        }
    }
    return answer;
}

// The library's own contact test of the probe against `object`: whether it reports a part the
// query counts.
bool PhysicsWorld::Impl::LibraryTouches(btCollisionObject& probe, const btCollisionObject& object,
                                        const QueryFilter& query) {
    const auto& rec = *static_cast<const BodyRecord*>(object.getUserPointer());
    OverlapCallback cb(query, &probe);
    world.contactPairTest(&probe, const_cast<btCollisionObject*>(&object), cb);
    return std::any_of(cb.found.begin(), cb.found.end(),
                       [&](const auto& f) { return Counts(rec, f.second, query); });
}

bool PhysicsWorld::CheckSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                               QueryTriggers triggers) {
    if (!(radius >= 0.0f)) {
        return false;
    }
    _impl->Flush();
    btSphereShape sphere(radius);
    return _impl->Any(sphere, Offset(center), layerMask, triggers);
}

bool PhysicsWorld::CheckBox(const glm::vec3& center, const glm::vec3& halfExtents,
                            const glm::quat& orientation, uint32_t layerMask, QueryTriggers triggers,
                            const Transform* except) {
    _impl->Flush();
    const btVector3 half = Bt(glm::abs(halfExtents));
    btBoxShape box(half);
    FitMargin(box, half);
    return _impl->Any(box, Pose(center, glm::normalize(orientation)), layerMask, triggers, except);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers) {
    // Refuses negative and NaN radii; zero is allowed.
    if (!(radius >= 0.0f)) {
        return {};
    }
    _impl->Flush();
    btSphereShape sphere(radius);
    return _impl->Overlaps(sphere, Offset(center), layerMask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                                const glm::quat& orientation, uint32_t layerMask,
                                                QueryTriggers triggers, const Transform* except) {
    _impl->Flush();
    const btVector3 half = Bt(glm::abs(halfExtents));
    btBoxShape box(half);
    FitMargin(box, half);
    return _impl->Overlaps(box, Pose(center, glm::normalize(orientation)), layerMask, triggers, except);
}

// ---- from the components

void PhysicsWorld::RegisterCollider(Collider& collider) {
    auto* slot = new ColliderSlot();
    slot->collider = &collider;
    Add(_impl->slots, slot, &ColliderSlot::index);
    collider._slot = slot;
    collider._world = this;
    TriggerTracker::BodyAssignmentChanged();
    _impl->Queue(*slot);
}

// The tracker is told first, and Detach needs slot->collider, so the pointers are cleared only
// after both.
void PhysicsWorld::UnregisterCollider(Collider& collider) {
    ColliderSlot* slot = collider._slot;
    _impl->tracker.ColliderRemoved(collider);
    _impl->Detach(*slot);
    SwapRemove(_impl->slots, slot, &ColliderSlot::index);
    collider._slot = nullptr;
    collider._world = nullptr;
    // The unassigned list still points to a queued slot, so it may not be deleted here.
    if (slot->queued) {
        slot->collider = nullptr; // the flush frees it
    } else {
        delete slot;
    }
}

void PhysicsWorld::ColliderDestroyed(Collider& collider) {
    const bool quitting = _engine && Engine::Current() == _engine && _engine->hasQuit();
    _impl->tracker.DeliverExitsOf(collider, quitting);
}

// Sends the collider through Assign again, which looks afresh at its trigger setting and its
// nearest Rigidbody.
void PhysicsWorld::ReassignCollider(Collider& collider) {
    _impl->Detach(*collider._slot);
    _impl->Queue(*collider._slot);
}

void PhysicsWorld::ColliderShapeChanged(Collider& collider) {
    // Without a record the collider still waits, and its first build reads the new shape.
    if (BodyRecord* rec = collider._slot->record) {
        _impl->MarkDirty(*rec);
    }
}

void PhysicsWorld::RegisterRigidbody(Rigidbody& body) {
    BodyRecord* rec = _impl->NewRecord(BodyRecord::Kind::Body);
    rec->rb = &body;
    rec->source = &body.transform();
    // Set before the search below, because FindBody accepts only bodies that have a record in this
    // world.
    body._body = rec;
    body._world = this;
    _impl->MarkDirty(*rec);
    // Colliders below that now belong to this body.
    std::vector<Collider*> colliders;
    body.gameObject()->GetComponentsInChildren<Collider>(colliders);
    for (Collider* c : colliders) {
        // Takes over colliders whose nearest body is now this one. Those below another registered
        // Rigidbody further down stay with it.
        if (c->_world == this && c->_slot && _impl->FindBody(*c) == &body) {
            _impl->Detach(*c->_slot);
            _impl->Queue(*c->_slot);
        }
    }
}

void PhysicsWorld::UnregisterRigidbody(Rigidbody& body) {
    BodyRecord* rec = body._body;
    for (Collider* c : rec->members) {
        c->_slot->record = nullptr;
        TriggerTracker::BodyAssignmentChanged();
        _impl->Queue(*c->_slot);
    }
    rec->members.clear();
    for (BodyRecord* rider : std::vector<BodyRecord*>(rec->riders)) {
        ColliderSlot& slot = *rider->members.front()->_slot;
        _impl->Detach(slot);
        _impl->Queue(slot);
    }
    _impl->DestroyRecord(rec);
    body._body = nullptr;
    body._world = nullptr;
    body._velocity = body._angularVelocity = glm::vec3(0.0f);
    body._asleep = false;
    body._movePosition.reset();
    body._moveRotation.reset();
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& body) {
    BodyRecord& rec = *body._body;
    if (!rec.object) {
        return; // the build reads them
    }
    if (body.isStatic() != rec.isStatic || (!body.isStatic() && body.isKinematic()) != rec.kinematic) {
        _impl->MarkDirty(rec);
        return;
    }
    _impl->ApplySettings(rec);
}

// Before the first build it returns the stored value, the one BuildBody will hand to the body.
glm::vec3 PhysicsWorld::BodyVelocity(const Rigidbody& body, bool angular) const {
    if (const btRigidBody* rb = Impl::RigidOf(body)) {
        return Glm(angular ? rb->getAngularVelocity() : rb->getLinearVelocity());
    }
    return angular ? body._angularVelocity : body._velocity;
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& body, const glm::vec3& value, bool angular) {
    btRigidBody* rb = Impl::RigidOf(body);
    if (!rb) {
        (angular ? body._angularVelocity : body._velocity) = value;
        return;
    }
    if (rb->isStaticObject()) {
        return; // ground does not move by itself
    }
    if (angular) {
        rb->setAngularVelocity(Bt(value));
    } else {
        rb->setLinearVelocity(Bt(value));
    }
    if (value != glm::vec3(0.0f)) {
        rb->activate();
    }
}

void PhysicsWorld::PushBody(Rigidbody& body, const glm::vec3& amount, ForceMode mode, bool torque) {
    if (body.isKinematic()) {
        return;
    }
    btRigidBody* rb = Impl::RigidOf(body);
    if (!rb) {
        // Unlike a velocity, a force has no place to be stored in the Rigidbody, so the body is
        // built at once.
        _impl->Flush();
        rb = Impl::RigidOf(body);
    }
    if (!rb || rb->isStaticOrKinematicObject()) {
        return;
    }
    const btVector3 v = Bt(amount);
    if (torque) {
        // Per unit of inertia for the mass-free modes, like the linear ones per unit of mass.
        const btVector3 inertia = rb->getLocalInertia();
        // The inertia is given along the body's own axes, so the vector is turned into them,
        // multiplied and turned back. With inertia (2, 1, 1), no rotation and an amount of (3, 0,
        // 0) the torque is 6, which accelerates by 3.
        const btVector3 scaled = rb->getWorldTransform().getBasis() *
                                 (rb->getWorldTransform().getBasis().transpose() * v * inertia);
        switch (mode) {
        case ForceMode::Force:
            rb->applyTorque(v);
            break;
        case ForceMode::Acceleration:
            rb->applyTorque(scaled);
            break;
        case ForceMode::Impulse:
            rb->applyTorqueImpulse(v);
            break;
        case ForceMode::VelocityChange:
            // Setting a velocity bypasses the freeze constraints, so the factor is applied by
            // hand. The linear case does the same.
            rb->setAngularVelocity(rb->getAngularVelocity() + v * rb->getAngularFactor());
            break;
        }
    } else {
        switch (mode) {
        case ForceMode::Force:
            rb->applyCentralForce(v);
            break;
        case ForceMode::Acceleration:
            // Bullet divides forces by the mass, so multiplying here cancels it: an amount of 2 on
            // a mass of 4 is a force of 8 and an acceleration of 2.
            rb->applyCentralForce(v * body.mass());
            break;
        case ForceMode::Impulse:
            rb->applyCentralImpulse(v);
            break;
        case ForceMode::VelocityChange:
            rb->setLinearVelocity(rb->getLinearVelocity() + v * rb->getLinearFactor());
            break;
        }
    }
    rb->activate();
}

void PhysicsWorld::SetBodyAsleep(Rigidbody& body, bool asleep) {
    btRigidBody* rb = Impl::RigidOf(body);
    if (!rb) {
        body._asleep = asleep;
        if (asleep) {
            body._velocity = body._angularVelocity = glm::vec3(0.0f);
        }
        return;
    }
    if (rb->isStaticObject()) {
        return; // always at rest, and out of Bullet's step
    }
    if (asleep) {
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->setActivationState(ISLAND_SLEEPING);
        _impl->sleepingGroups |= Impl::GroupOf(*rb);
    } else {
        rb->activate(true);
    }
}

bool PhysicsWorld::BodyAsleep(const Rigidbody& body) const {
    const btRigidBody* rb = Impl::RigidOf(body);
    return rb ? rb->getActivationState() == ISLAND_SLEEPING : body._asleep;
}

// Gives the pose as physics has it, led back from the centre of mass to the transform. Either
// pointer may be null, and without a built object both targets stay untouched.
void PhysicsWorld::BodyPose(const Rigidbody& body, glm::vec3* position, glm::quat* rotation) const {
    if (!body._body || !body._body->object) {
        return;
    }
    const btTransform frame = body._body->object->getWorldTransform() * body._body->frameInverse;
    if (position) {
        *position = Glm(frame.getOrigin());
    }
    if (rotation) {
        *rotation = Glm(frame.getRotation());
    }
}

void PhysicsWorld::BodyMoveRequested(Rigidbody& body) {
    // Only notes who asked; the target itself is in the Rigidbody and is read by ApplyMoves in the
    // next step, so a later request replaces an earlier one.
    _impl->moves.emplace_back(&body);
}

bool PhysicsWorld::AttachedBody(const Collider& collider, Rigidbody*& body) const {
    // False means the collider is not assigned yet and body is left unchanged; true with a null
    // body means it belongs to none.
    const BodyRecord* rec = collider._slot ? collider._slot->record : nullptr;
    if (!rec) {
        return false;
    }
    body = rec->rb; // Body: its own; Trigger: the one it rides on; Static: none
    return true;
}

} // namespace eng
