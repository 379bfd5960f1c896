#pragma once
// Tweens move a value from wherever it stands when the tween starts (after its delay) to an end
// value over a duration, shaped by an ease. The value is reached through a getter and a setter,
// so anything can be tweened: a position, a scale, an alpha, a plain number. Tweens can wait,
// loop, run relative to their start, and be strung into sequences.
//
// One TweenManager per engine owns every tween and advances them once per frame and once per
// physics step; a tween runs in the phase it chose. Code talks to a tween only through a
// handle, which stays safe to use after the tween has ended (it then reports !IsActive() and
// ignores every call). A tween may name a target object: when that object is destroyed the
// tween is dropped without any callback, and TweenManager::Kill(target) ends every tween on it.
//
// Ordering guarantees: a tween created during an update starts advancing on the next update;
// callbacks may create, kill and complete tweens, their own included. Main thread only.
#include "engine/Ease.h"
#include "engine/Object.h"

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <type_traits>
#include <vector>

namespace eng {

enum class UpdatePhase { Frame, Physics };

// Restart jumps back to the start value each loop; Yoyo plays every other loop backwards;
// Incremental carries on from the previous loop's end, adding the change again each loop.
// Sequences treat Incremental as Restart.
enum class LoopType { Restart, Yoyo, Incremental };

template <class T>
concept TweenValue = std::is_same_v<T, float> || std::is_same_v<T, glm::vec2> ||
    std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>;

using TweenCallback = std::function<void()>;

class TweenManager;
class Sequence;
namespace detail {
class TweenNode;
}

// What every handle can do. A default-constructed handle refers to nothing.
class TweenHandleCore {
public:
    TweenHandleCore() = default;

    // True until the tween completes or is killed (false already while OnComplete runs).
    [[nodiscard]] bool IsActive() const;
    // Ends the tween. With complete, it first jumps to its end value (the end of the last loop,
    // or of the current one when it loops forever) and runs OnComplete; OnKill runs either way.
    // A tween inside a sequence cannot be killed on its own: kill the sequence.
    void Kill(bool complete = false) const;
    void Complete() const { Kill(true); }
    [[nodiscard]] uint64_t Id() const { return _id; }
    bool operator==(const TweenHandleCore& other) const { return _id == other._id; }

protected:
    friend class TweenManager;
    friend class Sequence;
    explicit TweenHandleCore(uint64_t id) : _id(id) {}
    // The tween while it can still be configured; null once it is gone or has ended.
    [[nodiscard]] detail::TweenNode* Configurable() const;

    void ApplyEase(Ease ease) const;
    void ApplyEase(EaseFunction ease) const;
    void ApplyDelay(float seconds) const;
    void ApplyLoops(int count, LoopType type) const;
    void ApplyRelative(bool relative) const;
    void ApplyPhase(UpdatePhase phase) const;
    void ApplyIndependentUpdate(bool independentUpdate) const;
    void ApplyTarget(Ref<Object> target) const;
    enum class Slot { Start, Update, Complete, Kill };
    void ApplyCallback(Slot slot, TweenCallback callback) const;

    uint64_t _id = 0;
};

// The fluent settings, returning the handle's own type so chains keep their type. Settings are
// meant to be made right after creation: delay, loops and relative have no effect once the
// tween has started, and a tween's timing inside a sequence is fixed when it is added.
template <class Self> class TweenHandleBase : public TweenHandleCore {
public:
    Self& SetEase(Ease ease) {
        ApplyEase(ease);
        return Me();
    }
    Self& SetEase(EaseFunction ease) {
        ApplyEase(std::move(ease));
        return Me();
    }
    // Seconds to wait before the start value is read and the tween begins.
    Self& SetDelay(float seconds) {
        ApplyDelay(seconds);
        return Me();
    }
    // count -1 loops forever; 0 and 1 both play once. Inside a sequence, forever counts as once.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        ApplyLoops(count, type);
        return Me();
    }
    // The end value is taken as an offset from the start value.
    Self& SetRelative(bool relative = true) {
        ApplyRelative(relative);
        return Me();
    }
    Self& SetUpdate(UpdatePhase phase) {
        ApplyPhase(phase);
        return Me();
    }
    // With independentUpdate the tween runs on unscaled time and ignores the time scale.
    Self& SetUpdate(bool independentUpdate) {
        ApplyIndependentUpdate(independentUpdate);
        return Me();
    }
    Self& SetTarget(Ref<Object> target) {
        ApplyTarget(target);
        return Me();
    }
    Self& OnStart(TweenCallback callback) {
        ApplyCallback(Slot::Start, std::move(callback));
        return Me();
    }
    // After every change of the value.
    Self& OnUpdate(TweenCallback callback) {
        ApplyCallback(Slot::Update, std::move(callback));
        return Me();
    }
    Self& OnComplete(TweenCallback callback) {
        ApplyCallback(Slot::Complete, std::move(callback));
        return Me();
    }
    // When the tween is removed: after OnComplete, or when killed (not when its target died).
    Self& OnKill(TweenCallback callback) {
        ApplyCallback(Slot::Kill, std::move(callback));
        return Me();
    }

protected:
    TweenHandleBase() = default;
    explicit TweenHandleBase(uint64_t id) : TweenHandleCore(id) {}
    explicit TweenHandleBase(const TweenHandleCore& other) : TweenHandleCore(other) {}

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

class TweenHandle final : public TweenHandleBase<TweenHandle> {
public:
    TweenHandle() = default;
    TweenHandle(const TweenHandleCore& other) : TweenHandleBase(other) {} // NOLINT: a sequence is a tween

private:
    friend class TweenManager;
    explicit TweenHandle(uint64_t id) : TweenHandleBase(id) {}
};

// A timeline of tweens, intervals and callbacks played as one tween. Added tweens belong to the
// sequence from then on and never run on their own; they must be fresh (not yet advanced by the
// manager). Items can be added until the sequence starts. The sequence's own ease warps its
// whole timeline and defaults to Linear, so that nested tweens keep their own timing.
class Sequence final : public TweenHandleBase<Sequence> {
public:
    Sequence() = default;

    // At the current end of the sequence.
    Sequence& Append(const TweenHandleCore& tween);
    // At the start time of the item added last (Append, Join, Insert, interval or callback).
    Sequence& Join(const TweenHandleCore& tween);
    // At an absolute time from the sequence's start; may lengthen the sequence.
    Sequence& Insert(float atTime, const TweenHandleCore& tween);
    Sequence& AppendInterval(float seconds);
    // Pushes everything already added later by seconds.
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float atTime, TweenCallback callback);

    // Length of one pass, without delay and loops.
    [[nodiscard]] float Duration() const;

private:
    friend class TweenManager;
    explicit Sequence(uint64_t id) : TweenHandleBase(id) {}
    void Place(float atTime, const TweenHandleCore& tween, bool updatesLastStart, const char* operation);
};

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager that Tweens:: talks to; the engine sets it. A manager clears it when it dies.
    [[nodiscard]] static TweenManager* Current();
    static void SetCurrent(TweenManager* manager);

    // Advances the tweens of phase by scaledDelta (unscaledDelta for independent ones). The
    // engine calls it once per frame with Frame and once per physics step with Physics.
    void Update(float scaledDelta, float unscaledDelta, UpdatePhase phase);

    template <TweenValue T>
    TweenHandle To(std::type_identity_t<std::function<T()>> getter,
                   std::type_identity_t<std::function<void(T)>> setter, T end, float duration);
    // A tween of a value held by no one: onValue receives every step from from to to.
    template <TweenValue T>
    TweenHandle Value(T from, T to, float duration, std::type_identity_t<std::function<void(T)>> onValue);
    Sequence NewSequence();
    // Calls callback after delay seconds of (scaled, unless SetUpdate(true)) time.
    TweenHandle DelayedCall(float delay, TweenCallback callback);

    // Ends every tween and sequence that targets target, or holds a tween that does. Returns
    // how many were ended. A null target matches nothing.
    int Kill(const Object* target, bool complete = false);
    int KillAll(bool complete = false);
    [[nodiscard]] bool IsTweening(const Object* target) const;
    // Live top-level tweens and sequences, including those not yet advanced.
    [[nodiscard]] int ActiveCount() const;

private:
    friend class TweenHandleCore;
    friend class Sequence;
    class BusyScope;

    uint64_t Adopt(std::unique_ptr<detail::TweenNode> node);
    // Takes a fresh top-level tween out of the pending list; null if it is not there.
    std::unique_ptr<detail::TweenNode> TakePending(detail::TweenNode* node);
    bool KillRoot(detail::TweenNode& root, bool complete);
    void Finish(detail::TweenNode& root);
    template <class Pred> std::vector<detail::TweenNode*> LiveRoots(Pred pred) const;
    void Purge();

    std::vector<std::unique_ptr<detail::TweenNode>> _active;
    std::vector<std::unique_ptr<detail::TweenNode>> _pending; // created since the last update began
    int _busy = 0;                                            // nesting of calls that may run callbacks
    bool _updating = false;
};

// Shortcuts to TweenManager::Current().
struct Tweens {
    Tweens() = delete;

    template <TweenValue T>
    static TweenHandle To(std::type_identity_t<std::function<T()>> getter,
                          std::type_identity_t<std::function<void(T)>> setter, T end, float duration);
    template <TweenValue T>
    static TweenHandle Value(T from, T to, float duration,
                             std::type_identity_t<std::function<void(T)>> onValue);
    static Sequence NewSequence();
    static TweenHandle DelayedCall(float delay, TweenCallback callback);
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
};

} // namespace eng
