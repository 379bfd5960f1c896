#pragma once
// Internals of the tween manager: the tween objects themselves, which only TweenManager and
// the handles touch. A node is either a top-level tween (a root, advanced by the manager with
// its own clock) or owned by a sequence, which places it on the sequence's timeline and sets
// it to a local time. Roots carry the life state; nested nodes live and die with their root.
#include "engine/Ease.h"
#include "engine/Object.h"
#include "engine/Tween.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace eng::detail {

class SequenceNode;

enum class NodeState { Alive, Completing, Dead };

// Runs a stored callback. The callback is moved out while it runs, so it may replace itself
// (through a handle) without destroying the function that is executing.
void Invoke(TweenCallback& slot);

class TweenNode {
public:
    explicit TweenNode(TweenManager& manager);
    TweenNode(const TweenNode&) = delete;
    TweenNode& operator=(const TweenNode&) = delete;
    virtual ~TweenNode();

    // Settings.
    Ref<Object> target;
    float delay = 0.0f;
    int loops = 1; // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    EaseFunction customEase; // wins over ease when set
    UpdatePhase phase = UpdatePhase::Frame;
    bool independentUpdate = false;
    bool relative = false;
    TweenCallback onStart, onUpdate, onComplete, onKill;

    // Identity and ownership.
    [[nodiscard]] uint64_t Id() const { return _id; }
    [[nodiscard]] TweenManager& Manager() const { return *_manager; }
    SequenceNode* parent = nullptr;     // the owning sequence; null for a root
    NodeState state = NodeState::Alive; // meaningful on roots only

    [[nodiscard]] const TweenNode& Root() const;
    [[nodiscard]] TweenNode& Root();
    [[nodiscard]] bool RootDead() const { return Root().state == NodeState::Dead; }
    [[nodiscard]] bool Started() const { return _started; }

    // Length of one loop, without delay.
    [[nodiscard]] virtual float Duration() const = 0;
    // Delay plus every loop, a forever loop counted once: the span a sequence gives the node.
    [[nodiscard]] float SpanInSequence() const;
    [[nodiscard]] virtual bool Targets(const Object* object) const;
    // True when this node or one inside it targets an object that has been destroyed.
    [[nodiscard]] virtual bool HasDeadTarget() const;

    // Root only: moves the clock by dt and renders. True when the end was reached.
    bool Advance(float dt);
    // Root only: jumps to the end without intermediate callbacks.
    void JumpToEnd();

    // Nested only: renders at a local time (delay included) in [0, SpanInSequence()]; atEnd
    // says the sequence has passed the node's end, which completes it.
    void Goto(float localTime, bool atEnd, bool jump);
    // Nested only: the state before the node began (its start value, if it began before).
    void GotoBefore(bool jump);

protected:
    [[nodiscard]] float EvaluateEase(float t) const;
    // Reads start values; runs when the delay is over.
    virtual void CaptureStart() {}
    // Shows loop `loop` at position pos in [0, Duration()]. A jump is a skip (a rewind, or a
    // completion) during which timeline callbacks and nested completions are not run.
    virtual void Render(int loop, float pos, bool jump) = 0;
    virtual void RenderBefore(bool jump) { Render(0, 0.0f, jump); }

private:
    void Begin();
    [[nodiscard]] int LastLoop() const;

    TweenManager* _manager;
    uint64_t _id;
    bool _started = false;
    bool _nestedComplete = false;
    float _delayElapsed = 0.0f;
    int _loop = 0;
    float _pos = 0.0f;
};

template <TweenValue T> class ValueTween final : public TweenNode {
public:
    ValueTween(TweenManager& manager, std::function<T()> getter, std::function<void(T)> setter, T end,
               float duration)
        : TweenNode(manager), _getter(std::move(getter)), _setter(std::move(setter)), _end(end),
          _duration(duration) {}

    [[nodiscard]] float Duration() const override { return _duration; }

protected:
    void CaptureStart() override {
        _from = _getter();
        _to = relative ? _from + _end : _end;
    }

    void Render(int loop, float pos, bool /*jump*/) override {
        float fraction = _duration > 0.0f ? pos / _duration : 1.0f;
        if (loopType == LoopType::Yoyo && loop % 2 == 1) {
            fraction = 1.0f - fraction;
        }
        const float e = EvaluateEase(fraction);
        T from = _from;
        T to = _to;
        if (loopType == LoopType::Incremental && loop > 0) {
            const T offset = (_to - _from) * static_cast<float>(loop);
            from += offset;
            to += offset;
        }
        // Weighted on both ends so that e = 0 and e = 1 give the end values bit for bit.
        _setter(from * (1.0f - e) + to * e);
        Invoke(onUpdate);
    }

private:
    std::function<T()> _getter;
    std::function<void(T)> _setter;
    T _end;
    float _duration;
    T _from{};
    T _to{};
};

class SequenceNode final : public TweenNode {
public:
    struct Item {
        float at = 0.0f;
        float span = 0.0f;
        std::unique_ptr<TweenNode> tween; // null for a callback
        TweenCallback callback;
        float shown = kBefore; // local time last rendered; negative before the item
        bool ended = false;    // the last render was the item's end
    };
    static constexpr float kBefore = -1.0f;

    explicit SequenceNode(TweenManager& manager);

    [[nodiscard]] float Duration() const override { return _duration; }
    [[nodiscard]] bool Targets(const Object* object) const override;
    [[nodiscard]] bool HasDeadTarget() const override;

    void Add(float at, std::unique_ptr<TweenNode> tween);
    void AddCallback(float at, TweenCallback callback);
    void AddInterval(float seconds) { _duration += seconds; }
    void Prepend(float seconds);
    [[nodiscard]] float LastStart() const { return _lastStart; }
    void SetLastStart(float at) { _lastStart = at; }

protected:
    void CaptureStart() override;
    void Render(int loop, float pos, bool jump) override;
    void RenderBefore(bool jump) override;

private:
    // Timeline position of loop position pos, through the sequence's own ease.
    [[nodiscard]] float Timeline(int loop, float pos) const;
    // Brings every item to timeline time `to` (kBefore: before everything), in time order
    // when moving forward and in reverse when moving back. Stops when the root dies.
    void Walk(float to, bool jump);
    void Show(Item& item, float to, bool jump);

    std::vector<Item> _items;
    float _duration = 0.0f;
    float _lastStart = 0.0f;
    float _shownTime = kBefore;
    int _shownLoop = 0;
};

// Handles find nodes through this process-wide table, so a handle never holds a pointer.
[[nodiscard]] TweenNode* FindNode(uint64_t id);
// The node while its root is alive (neither completing nor dead), else null.
[[nodiscard]] TweenNode* LiveNode(uint64_t id);

// Durations and delays often come from content, so a bad one is reported (naming `what`)
// and replaced by 0 rather than trusted.
[[nodiscard]] float CheckedSeconds(float seconds, const char* what);

} // namespace eng::detail
