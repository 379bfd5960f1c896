/*
 * Plays the tweens. For a root, Advance turns elapsed time into a loop and a position for Render;
 * a sequence's Render turns those into a timeline time, which Walk and Show pass on to the items
 * as local times through Goto and GotoBefore. Nested nodes run no clock: their loop and position
 * are worked out afresh from the local time. Setters and callbacks can end the root in the middle
 * of a step, so RootDead is tested after the calls that may run them. A sequence remembers what it
 * last showed, so that a step touches just the items that changed.
 */
#include "engine/TweenNode.h"

#include "engine/Log.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>

namespace eng::detail {

namespace {

std::unordered_map<uint64_t, TweenNode*>& Registry() {
    static std::unordered_map<uint64_t, TweenNode*> registry;
    return registry;
}

// Ids are never reused, so a handle to an ended tween can never reach a newer one.
uint64_t g_nextId = 1;

} // namespace

// Ids start at 1, so the 0 of a default-constructed handle finds nothing.
TweenNode* FindNode(uint64_t id) {
    const auto& registry = Registry();
    const auto it = registry.find(id);
    return it == registry.end() ? nullptr : it->second;
}

TweenNode* LiveNode(uint64_t id) {
    TweenNode* node = FindNode(id);
    return node != nullptr && node->Root().state == NodeState::Alive ? node : nullptr;
}

float CheckedSeconds(float seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0.0f) {
        return seconds;
    }
    Log::Error(std::string("Tween: ") + what + " must be a finite number of seconds >= 0, got " +
               std::to_string(seconds) + "; using 0.");
    return 0.0f;
}

void Invoke(TweenCallback& slot) {
    if (!slot) {
        return;
    }
    TweenCallback running = std::move(slot);
    // A moved-from std::function may hold anything, so it is emptied explicitly; a slot that is
    // filled after the call then means the callback was replaced. The slot is read again after the
    // call and must outlive it.
    slot = nullptr;
    running();
    if (!slot) {
        slot = std::move(running);
    }
}

// --- TweenNode ---------------------------------------------------------------------------------

TweenNode::TweenNode(TweenManager& manager) : _manager(&manager), _id(g_nextId++) {
    Registry().emplace(_id, this);
}

TweenNode::~TweenNode() {
    Registry().erase(_id);
}

const TweenNode& TweenNode::Root() const {
    const TweenNode* node = this;
    while (node->parent != nullptr) {
        node = node->parent;
    }
    return *node;
}

TweenNode& TweenNode::Root() {
    return const_cast<TweenNode&>(std::as_const(*this).Root());
}

float TweenNode::SpanInSequence() const {
    // With a delay of 1, a duration of 2 and 3 loops the span is 7; with 0 or -1 loops it is 3.
    const int count = loops < 0 ? 1 : std::max(loops, 1);
    return delay + Duration() * static_cast<float>(count);
}

bool TweenNode::Targets(const Object* object) const {
    return object != nullptr && target.IsSet() && target.Get() == object;
}

bool TweenNode::HasDeadTarget() const {
    return target.IsSet() && target.Get() == nullptr;
}

float TweenNode::EvaluateEase(float t) const {
    return customEase ? customEase(std::clamp(t, 0.0f, 1.0f)) : Evaluate(ease, t);
}

int TweenNode::LastLoop() const {
    return loops < 0 ? INT_MAX : std::max(loops, 1) - 1;
}

// The start value is read before onStart runs, so a change made in that callback does not move it.
// _started is set first, which already closes a sequence to new items during onStart.
void TweenNode::Begin() {
    _started = true;
    CaptureStart();
    Invoke(onStart);
}

bool TweenNode::Advance(float dt) {
    assert(parent == nullptr);
    if (!_started) {
        _delayElapsed += dt;
        if (_delayElapsed < delay) {
            return false;
        }
        // Time beyond the delay is played in the same step: with a delay of 0.5 and 0.6 elapsed,
        // 0.1 goes into the first loop.
        dt = _delayElapsed - delay;
        Begin();
        if (RootDead()) {
            return false;
        }
    }
    const float d = Duration();
    const int last = LastLoop();
    const bool finite = loops >= 0;
    bool done;
    if (d <= 0.0f) {
        // A zero-length loop is over as soon as it begins; forever-looping ones just hold the end.
        if (finite) {
            // The loop still decides which value is shown: a Yoyo value tween with 2 loops lands
            // on loop 1, which is odd, so the fraction 1 becomes 0 and the start value is set.
            _loop = last;
        }
        _pos = 0.0f;
        done = finite;
    } else {
        _pos += dt;
        if (_pos >= d && _loop < last) {
            // Loops passed over in one step are skipped, not replayed: only the loop being
            // left and the one landed in are shown.
            const double whole = std::floor(static_cast<double>(_pos) / static_cast<double>(d));
            // For a duration of 1, a position of 2.5 skips 2 loops and leaves 0.5. With just 2
            // loops in all, 1 is skipped and the remaining 1.5 is clamped to 1, the end. Taking
            // the minimum as a double keeps a huge step from overflowing the int.
            const int skipped = static_cast<int>(std::min(whole, static_cast<double>(last - _loop)));
            _loop += skipped;
            _pos = std::clamp(_pos - static_cast<float>(skipped) * d, 0.0f, d);
        }
        done = finite && _loop == last && _pos >= d;
        _pos = std::min(_pos, d);
    }
    Render(_loop, _pos, false);
    return done && !RootDead();
}

void TweenNode::JumpToEnd() {
    assert(parent == nullptr);
    if (!_started) {
        // A tween completed during its delay still needs its start value, and runs onStart here.
        Begin();
        if (RootDead()) {
            return;
        }
    }
    if (loops >= 0) {
        _loop = LastLoop();
    }
    _pos = Duration();
    Render(_loop, _pos, true);
}

void TweenNode::Goto(float localTime, bool atEnd, bool jump) {
    if (!atEnd && localTime < delay) {
        GotoBefore(jump);
        return;
    }
    if (!_started) {
        Begin();
        if (RootDead()) {
            return;
        }
    }
    const int count = loops < 0 ? 1 : std::max(loops, 1);
    const float d = Duration();
    int loop = count - 1;
    float pos = d;
    if (!atEnd && d > 0.0f) {
        const float p = localTime - delay;
        // With a delay of 1, a duration of 2 and 3 loops, local time 5.5 gives p = 4.5, loop 2 and
        // position 0.5. The cap keeps rounding near the end from yielding a loop past the last.
        loop = std::min(static_cast<int>(std::floor(p / d)), count - 1);
        pos = std::clamp(p - static_cast<float>(loop) * d, 0.0f, d);
    }
    Render(loop, pos, jump);
    if (RootDead()) {
        return;
    }
    if (!atEnd) {
        _nestedComplete = false;
    } else if (!_nestedComplete) {
        // Marked even on a jump, so onComplete does not run late; going back before the end arms
        // it again.
        _nestedComplete = true;
        if (!jump) {
            Invoke(onComplete);
        }
    }
}

void TweenNode::GotoBefore(bool jump) {
    _nestedComplete = false;
    if (_started) {
        RenderBefore(jump);
    }
}

// --- SequenceNode ------------------------------------------------------------------------------

SequenceNode::SequenceNode(TweenManager& manager) : TweenNode(manager) {
    ease = Ease::Linear;
}

bool SequenceNode::Targets(const Object* object) const {
    return TweenNode::Targets(object) ||
           std::any_of(_items.begin(), _items.end(),
                       [object](const Item& item) { return item.tween && item.tween->Targets(object); });
}

bool SequenceNode::HasDeadTarget() const {
    return TweenNode::HasDeadTarget() || std::any_of(_items.begin(), _items.end(), [](const Item& item) {
               return item.tween && item.tween->HasDeadTarget();
           });
}

void SequenceNode::Add(float at, std::unique_ptr<TweenNode> tween) {
    tween->parent = this;
    Item item;
    item.at = at;
    item.span = tween->SpanInSequence();
    item.tween = std::move(tween);
    _duration = std::max(_duration, item.at + item.span);
    _items.push_back(std::move(item));
}

void SequenceNode::AddCallback(float at, TweenCallback callback) {
    Item item;
    item.at = at;
    item.callback = std::move(callback);
    _duration = std::max(_duration, at);
    _items.push_back(std::move(item));
}

void SequenceNode::Prepend(float seconds) {
    // Added directly because an interval at the end has no item, so a length taken from the items
    // alone would lose it.
    _duration += seconds;
    for (Item& item : _items) {
        item.at += seconds;
        // Recomputed from the items so that the last item's end and the duration stay equal
        // to the bit, which is what lets the sequence's end complete that item.
        _duration = std::max(_duration, item.at + item.span);
    }
    _lastStart += seconds;
}

void SequenceNode::CaptureStart() {
    // Time order decides who writes last when items touch the same value in one step, and
    // lets an item that starts where another ends read that one's end value.
    std::stable_sort(_items.begin(), _items.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
}

float SequenceNode::Timeline(int loop, float pos) const {
    float fraction = _duration > 0.0f ? pos / _duration : 1.0f;
    if (loopType == LoopType::Yoyo && loop % 2 == 1) {
        fraction = 1.0f - fraction;
    }
    return EvaluateEase(fraction) * _duration;
}

void SequenceNode::Render(int loop, float pos, bool jump) {
    if (loop != _shownLoop) {
        const bool forward = loop > _shownLoop;
        // Restart going from 1.9 in loop 0 to 0.1 in loop 1 of a 2 s sequence walks to 2, rewinds
        // silently, then walks to 0.1, so callbacks near both ends still run.
        Walk(Timeline(_shownLoop, forward ? _duration : 0.0f), jump); // finish the loop being left
        if (RootDead()) {
            return;
        }
        const float entry = Timeline(loop, forward ? 0.0f : _duration);
        if (loopType == LoopType::Yoyo) {
            // Neighbouring Yoyo loops meet at the same time and need no jump. From loop 0 to loop
            // 2 they do not: the first ends at full length and the other enters at 0.
            if (entry != _shownTime) {
                Walk(entry, true);
            }
        } else if (forward) {
            Walk(kBefore, true); // a restart puts every item back before its start
        } else {
            Walk(entry, true);
        }
        if (RootDead()) {
            return;
        }
        _shownLoop = loop;
    }
    Walk(Timeline(loop, pos), jump);
    if (!RootDead()) {
        Invoke(onUpdate);
    }
}

void SequenceNode::RenderBefore(bool jump) {
    Walk(kBefore, jump);
    _shownLoop = 0;
    if (!RootDead()) {
        Invoke(onUpdate);
    }
}

void SequenceNode::Walk(float to, bool jump) {
    const bool forward = to >= _shownTime;
    _shownTime = to;
    if (forward) {
        for (Item& item : _items) {
            Show(item, to, jump);
            if (RootDead()) {
                return;
            }
        }
    } else {
        // Reverse order lets the earliest item write last: if one tween goes from 0 to 5 and the
        // next from 5 to 9 on the same value, rewinding sets 5 and then 0.
        for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
            Show(*it, to, jump);
            if (RootDead()) {
                return;
            }
        }
    }
}

void SequenceNode::Show(Item& item, float to, bool jump) {
    // Item times are not negative, so kBefore gives a negative local time even for an item at 0,
    // which time 0 would count as begun.
    const float local = to - item.at;
    if (!item.tween) {
        // A callback runs whenever the timeline crosses its time, in either direction.
        const bool was = item.shown >= 0.0f;
        const bool now = local >= 0.0f;
        item.shown = now ? 0.0f : kBefore;
        if (was != now && !jump && item.callback) {
            item.callback();
        }
        return;
    }
    if (item.tween->HasDeadTarget()) {
        // This ends the whole sequence, not just the item; Walk then stops at its RootDead test.
        Root().state = NodeState::Dead; // dropped with its object, silently
        return;
    }
    if (local < 0.0f) {
        if (item.shown >= 0.0f) {
            item.shown = kBefore;
            item.ended = false;
            item.tween->GotoBefore(jump);
        }
        return;
    }
    // The same sum as in Add, so the end of the timeline matches exactly; comparing local with the
    // span could miss it through rounding in the subtraction.
    const bool atEnd = to >= item.at + item.span;
    const float shown = atEnd ? item.span : std::min(local, item.span);
    // An item resting at its end is not rendered again, so it does not overwrite a later item that
    // drives the same value.
    if (shown == item.shown && atEnd == item.ended) {
        return;
    }
    item.shown = shown;
    item.ended = atEnd;
    item.tween->Goto(shown, atEnd, jump);
}

} // namespace eng::detail
