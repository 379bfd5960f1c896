/*
 * Runs tweens from creation to release. New ones wait in _pending for the next Update, which moves
 * them to _active and advances those of its phase; finished or killed ones are only marked Dead
 * and stay in their list. Update and the kill calls each open a BusyScope, and when the last open
 * scope ends, Purge frees what is marked, so a callback may create or kill tweens in the middle of
 * a walk. The Tweens functions forward to the manager last given to SetCurrent, and return an
 * empty handle or sequence, or zero, when there is none.
 */
#include "engine/Tween.h"

#include "engine/Log.h"
#include "engine/TweenNode.h"

#include <cassert>
#include <string>

namespace eng {

using detail::CheckedSeconds;
using detail::NodeState;
using detail::TweenNode;

namespace {

TweenManager* g_current = nullptr;

} // namespace

// Marks a stretch in which callbacks may run. Dead tweens are only freed when the outermost
// one ends, so no callback ever returns into a freed tween.
class TweenManager::BusyScope {
public:
    // Scopes nest by count: a Kill made from a callback of Update raises _busy from 1 to 2 and
    // KillRoot to 3, so only the end of Update brings it back to 0 and purges.
    explicit BusyScope(TweenManager& manager) : _manager(manager) { ++_manager._busy; }
    ~BusyScope() {
        if (--_manager._busy == 0) {
            _manager.Purge();
        }
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    TweenManager& _manager;
};

// --- TweenManager ------------------------------------------------------------------------------

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() {
    if (g_current == this) {
        g_current = nullptr;
    }
    // Silently: at shutdown the objects the callbacks would reach may already be gone.
    auto active = std::move(_active);
    auto pending = std::move(_pending);
    // Both members are empty by now, so a captured object whose destructor calls this manager
    // finds empty lists, not ones being torn down.
    active.clear();
    pending.clear();
}

TweenManager* TweenManager::Current() {
    return g_current;
}

void TweenManager::SetCurrent(TweenManager* manager) {
    g_current = manager;
}

void TweenManager::Update(float scaledDelta, float unscaledDelta, UpdatePhase phase) {
    assert(!_updating && "TweenManager::Update called from inside a tween callback");
    // Where assert is compiled out, a nested call is dropped, so a tween whose callback is running
    // is not advanced again from within itself.
    if (_updating) {
        return;
    }
    _updating = true;
    BusyScope busy(*this);
    // Tweens of every phase move over, whatever `phase` is. One made by a callback during the walk
    // stays in _pending and takes its first step in a later Update.
    for (auto& node : _pending) {
        _active.push_back(std::move(node));
    }
    _pending.clear();

    // Time never runs backwards for a tween.
    const float scaled = scaledDelta > 0.0f ? scaledDelta : 0.0f;
    const float unscaled = unscaledDelta > 0.0f ? unscaledDelta : 0.0f;
    // Only _pending grows during the walk, and dead tweens are removed after it.
    const std::size_t count = _active.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenNode& node = *_active[i];
        if (node.state != NodeState::Alive || node.phase != phase) {
            continue;
        }
        if (node.HasDeadTarget()) {
            node.state = NodeState::Dead;
            continue;
        }
        // A callback run by Advance may kill this tween, so the state is tested again: otherwise
        // Finish would complete a killed tween and call its onKill twice.
        if (node.Advance(node.independentUpdate ? unscaled : scaled) && node.state == NodeState::Alive) {
            Finish(node);
        }
    }
    _updating = false;
}

// type_identity_t keeps the two functions out of template deduction: T comes from `end` alone, so
// callers can pass plain lambdas.
template <TweenValue T>
TweenHandle TweenManager::To(std::type_identity_t<std::function<T()>> getter,
                             std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    assert(getter && setter && "a tween needs a getter and a setter");
    if (!getter || !setter) {
        Log::Error("Tween: To needs both a getter and a setter; no tween was made.");
        return {};
    }
    return TweenHandle(Adopt(std::make_unique<detail::ValueTween<T>>(
        *this, std::move(getter), std::move(setter), end, CheckedSeconds(duration, "the duration"))));
}

template <TweenValue T>
TweenHandle TweenManager::Value(T from, T to, float duration,
                                std::type_identity_t<std::function<void(T)>> onValue) {
    assert(onValue && "a value tween needs a receiver");
    if (!onValue) {
        Log::Error("Tween: Value needs a function that receives the value; no tween was made.");
        return {};
    }
    return To<T>([from] { return from; }, std::move(onValue), to, duration);
}

// The templates are defined in this .cpp, so other sources can link only to the types listed at
// its end; a new value type needs a line there.
#define HOLE_TWEEN_INSTANTIATE(T)                                                                            \
    template TweenHandle TweenManager::To<T>(std::function<T()>, std::function<void(T)>, T, float);          \
    template TweenHandle TweenManager::Value<T>(T, T, float, std::function<void(T)>);                        \
    template TweenHandle Tweens::To<T>(std::function<T()>, std::function<void(T)>, T, float);                \
    template TweenHandle Tweens::Value<T>(T, T, float, std::function<void(T)>);

Sequence TweenManager::NewSequence() {
    return Sequence(Adopt(std::make_unique<detail::SequenceNode>(*this)));
}

// The wait is the delay of a sequence whose single callback sits at position 0, so a delayed call
// is owned, found and killed like other tweens.
TweenHandle TweenManager::DelayedCall(float delay, TweenCallback callback) {
    auto node = std::make_unique<detail::SequenceNode>(*this);
    node->delay = CheckedSeconds(delay, "DelayedCall delay");
    node->AddCallback(0.0f, std::move(callback));
    return TweenHandle(Adopt(std::move(node)));
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (target == nullptr) {
        return 0;
    }
    BusyScope busy(*this);
    int count = 0;
    // `busy` keeps the collected pointers valid through the loop. A root that an earlier callback
    // has already killed makes KillRoot return false and is not counted.
    for (TweenNode* root : LiveRoots([target](const TweenNode& node) { return node.Targets(target); })) {
        count += KillRoot(*root, complete) ? 1 : 0;
    }
    return count;
}

int TweenManager::KillAll(bool complete) {
    BusyScope busy(*this);
    int count = 0;
    for (TweenNode* root : LiveRoots([](const TweenNode&) { return true; })) {
        count += KillRoot(*root, complete) ? 1 : 0;
    }
    return count;
}

bool TweenManager::IsTweening(const Object* target) const {
    return target != nullptr &&
           !LiveRoots([target](const TweenNode& node) { return node.Targets(target); }).empty();
}

// Includes _pending, so a tween counts from the moment it is made; during its onComplete it is
// Completing and no longer counts.
int TweenManager::ActiveCount() const {
    return static_cast<int>(LiveRoots([](const TweenNode&) { return true; }).size());
}

uint64_t TweenManager::Adopt(std::unique_ptr<TweenNode> node) {
    const uint64_t id = node->Id();
    _pending.push_back(std::move(node));
    return id;
}

// Passes ownership of a waiting node to the caller. Null means it is not in _pending, for instance
// because an Update has moved it to _active.
std::unique_ptr<TweenNode> TweenManager::TakePending(TweenNode* node) {
    for (auto it = _pending.begin(); it != _pending.end(); ++it) {
        if (it->get() == node) {
            std::unique_ptr<TweenNode> owned = std::move(*it);
            _pending.erase(it);
            return owned;
        }
    }
    return nullptr;
}

// Returns whether this call ended the tween. With no outer scope open, `root` is freed before the
// return, so the caller must not touch it afterwards.
bool TweenManager::KillRoot(TweenNode& root, bool complete) {
    if (root.state != NodeState::Alive) {
        return false;
    }
    BusyScope busy(*this);
    if (root.HasDeadTarget()) {
        root.state = NodeState::Dead; // its callbacks would reach into the destroyed object
    } else if (complete) {
        root.JumpToEnd();
        // A callback on the way to the end may have killed the tween, whose onKill has then run
        // already.
        if (root.state == NodeState::Alive) {
            Finish(root);
        }
    } else {
        root.state = NodeState::Dead;
        detail::Invoke(root.onKill);
    }
    return true;
}

// Call only inside a BusyScope: without one, a Kill made by onKill would purge `root` while it is
// in use. Completing hides the tween from LiveRoots and KillRoot, so a Kill from onComplete cannot
// end it a second time.
void TweenManager::Finish(TweenNode& root) {
    root.state = NodeState::Completing;
    detail::Invoke(root.onComplete);
    root.state = NodeState::Dead;
    detail::Invoke(root.onKill);
}

template <class Pred> std::vector<TweenNode*> TweenManager::LiveRoots(Pred pred) const {
    std::vector<TweenNode*> roots;
    for (const auto* list : {&_active, &_pending}) {
        for (const auto& node : *list) {
            if (node->state == NodeState::Alive && pred(*node)) {
                roots.push_back(node.get());
            }
        }
    }
    return roots;
}

// Survivors slide down in order: of live, dead, live, the third moves to slot 1 and the list
// shrinks to 2. Completing tweens are kept.
void TweenManager::Purge() {
    std::vector<std::unique_ptr<TweenNode>> dead;
    for (auto* list : {&_active, &_pending}) {
        std::size_t kept = 0;
        for (auto& node : *list) {
            if (node->state == NodeState::Dead) {
                dead.push_back(std::move(node));
            } else {
                (*list)[kept++] = std::move(node);
            }
        }
        list->resize(kept);
    }
    // Freed only now that both lists are consistent again: freeing runs the destructors of
    // whatever the callbacks captured, and those may call back into the manager.
    dead.clear();
}

// --- Tweens ------------------------------------------------------------------------------------

namespace {

TweenManager* CurrentOrReport(const char* operation) {
    TweenManager* manager = TweenManager::Current();
    if (manager == nullptr) {
        Log::Error(
            std::string("Tweens::") + operation +
            ": no tween manager is current (TweenManager::SetCurrent was not called); nothing happened.");
    }
    return manager;
}

} // namespace

template <TweenValue T>
TweenHandle Tweens::To(std::type_identity_t<std::function<T()>> getter,
                       std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    TweenManager* manager = CurrentOrReport("To");
    return manager != nullptr ? manager->To<T>(std::move(getter), std::move(setter), end, duration)
                              : TweenHandle();
}

template <TweenValue T>
TweenHandle Tweens::Value(T from, T to, float duration,
                          std::type_identity_t<std::function<void(T)>> onValue) {
    TweenManager* manager = CurrentOrReport("Value");
    return manager != nullptr ? manager->Value<T>(from, to, duration, std::move(onValue)) : TweenHandle();
}

Sequence Tweens::NewSequence() {
    TweenManager* manager = CurrentOrReport("NewSequence");
    return manager != nullptr ? manager->NewSequence() : Sequence();
}

TweenHandle Tweens::DelayedCall(float delay, TweenCallback callback) {
    TweenManager* manager = CurrentOrReport("DelayedCall");
    return manager != nullptr ? manager->DelayedCall(delay, std::move(callback)) : TweenHandle();
}

int Tweens::Kill(const Object* target, bool complete) {
    TweenManager* manager = CurrentOrReport("Kill");
    return manager != nullptr ? manager->Kill(target, complete) : 0;
}

int Tweens::KillAll(bool complete) {
    TweenManager* manager = CurrentOrReport("KillAll");
    return manager != nullptr ? manager->KillAll(complete) : 0;
}

// Has to follow the definitions above, since an explicit instantiation needs the template bodies
// in view.
HOLE_TWEEN_INSTANTIATE(float)
HOLE_TWEEN_INSTANTIATE(glm::vec2)
HOLE_TWEEN_INSTANTIATE(glm::vec3)
HOLE_TWEEN_INSTANTIATE(glm::vec4)
#undef HOLE_TWEEN_INSTANTIATE

} // namespace eng
