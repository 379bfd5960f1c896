/*
 * Turns calls on a handle into changes on the node that its id finds at that moment. The lookup is
 * repeated on each call, so a handle whose tween has ended finds null and changes nothing. The
 * sequence methods first check that the sequence may still be built; adding a tween then moves its
 * node from the manager's pending list into the sequence, so it has to happen before the manager
 * starts running that tween on its own.
 */
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/TweenNode.h"

#include <string>

// The handles: thin, id-based views of tweens that the manager owns.
namespace eng {

using detail::CheckedSeconds;
using detail::LiveNode;
using detail::TweenNode;

// --- Handles -----------------------------------------------------------------------------------

bool TweenHandleCore::IsActive() const {
    // LiveNode looks at the root, so a tween inside a sequence counts as active while the sequence
    // is alive, even after its own span has played.
    return LiveNode(_id) != nullptr;
}

void TweenHandleCore::Kill(bool complete) const {
    TweenNode* node = LiveNode(_id);
    if (node == nullptr) {
        return;
    }
    if (node->parent != nullptr) {
        Log::Error("Tween: Kill or Complete was called on a tween inside a sequence, which has no effect; "
                   "kill or complete the sequence instead.");
        return;
    }
    node->Manager().KillRoot(*node, complete);
}

// Whether the tween has started is not checked: an ease or callback set mid-run is used the next
// time it is needed.
TweenNode* TweenHandleCore::Configurable() const {
    return LiveNode(_id);
}

void TweenHandleCore::ApplyEase(Ease ease) const {
    if (TweenNode* node = Configurable()) {
        node->ease = ease;
        // EvaluateEase prefers a custom function whenever one is set, so a leftover one would hide
        // the ease chosen here.
        node->customEase = nullptr;
    }
}

void TweenHandleCore::ApplyEase(EaseFunction ease) const {
    if (TweenNode* node = Configurable()) {
        node->customEase = std::move(ease);
    }
}

void TweenHandleCore::ApplyDelay(float seconds) const {
    if (TweenNode* node = Configurable()) {
        node->delay = CheckedSeconds(seconds, "SetDelay");
    }
}

void TweenHandleCore::ApplyLoops(int count, LoopType type) const {
    TweenNode* node = Configurable();
    if (node == nullptr) {
        return;
    }
    // 0 passes and is later raised to 1 by std::max(loops, 1). A rejected count also discards the
    // type given with it.
    if (count < -1) {
        Log::Error("Tween: SetLoops count must be -1 (forever) or at least 0, got " + std::to_string(count) +
                   "; the loops were left unchanged.");
        return;
    }
    node->loops = count;
    node->loopType = type;
}

void TweenHandleCore::ApplyRelative(bool relative) const {
    if (TweenNode* node = Configurable()) {
        node->relative = relative;
    }
}

void TweenHandleCore::ApplyPhase(UpdatePhase phase) const {
    if (TweenNode* node = Configurable()) {
        node->phase = phase;
    }
}

void TweenHandleCore::ApplyIndependentUpdate(bool independentUpdate) const {
    if (TweenNode* node = Configurable()) {
        node->independentUpdate = independentUpdate;
    }
}

void TweenHandleCore::ApplyTarget(Ref<Object> target) const {
    if (TweenNode* node = Configurable()) {
        node->target = target;
    }
}

void TweenHandleCore::ApplyCallback(Slot slot, TweenCallback callback) const {
    TweenNode* node = Configurable();
    if (node == nullptr) {
        return;
    }
    switch (slot) {
    case Slot::Start:
        node->onStart = std::move(callback);
        break;
    case Slot::Update:
        node->onUpdate = std::move(callback);
        break;
    case Slot::Complete:
        node->onComplete = std::move(callback);
        break;
    case Slot::Kill:
        node->onKill = std::move(callback);
        break;
    }
}

// --- Sequence ----------------------------------------------------------------------------------

namespace {

// The sequence behind a handle, if it may still be built; reports why not otherwise.
detail::SequenceNode* EditableSequence(uint64_t id, const char* operation) {
    // dynamic_cast gives null for a null pointer as well as for a node that is not a sequence, so
    // both end in the first branch.
    auto* sequence = dynamic_cast<detail::SequenceNode*>(LiveNode(id));
    std::string problem;
    if (sequence == nullptr) {
        problem = "the sequence has ended or the handle is empty";
    } else if (sequence->Started()) {
        // CaptureStart sorts the items once and Walk iterates over them while callbacks run, so an
        // item added now could be out of order or move the vector under that loop.
        problem = "the sequence has already started";
    } else if (sequence->parent != nullptr) {
        problem = "the sequence already belongs to another sequence";
    }
    if (!problem.empty()) {
        Log::Error(std::string("Sequence.") + operation + ": " + problem + "; nothing was added.");
        return nullptr;
    }
    return sequence;
}

} // namespace

// Takes ownership only after the other checks have passed, so a refused tween stays where it was.
void Sequence::Place(float atTime, const TweenHandleCore& tween, bool updatesLastStart,
                     const char* operation) {
    detail::SequenceNode* sequence = EditableSequence(_id, operation);
    if (sequence == nullptr) {
        return;
    }
    TweenNode* child = LiveNode(tween.Id());
    std::string problem;
    if (child == nullptr) {
        problem = "the tween has ended or the handle is empty";
    } else if (child == sequence) {
        // Otherwise the sequence would be taken off the pending list and moved into its own items.
        // Longer cycles cannot form, because both nodes must be without a parent at this point.
        problem = "a sequence cannot hold itself";
    } else if (child->parent != nullptr) {
        problem = "the tween already belongs to a sequence";
    } else if (&child->Manager() != &sequence->Manager()) {
        problem = "the tween belongs to another tween manager";
    }
    std::unique_ptr<TweenNode> owned;
    if (problem.empty()) {
        owned = sequence->Manager().TakePending(child);
        if (!owned) {
            problem = "the tween is already running on its own (add tweens right after creating them)";
        }
    }
    if (!problem.empty()) {
        Log::Error(std::string("Sequence.") + operation + ": " + problem + "; nothing was added.");
        return;
    }
    sequence->Add(atTime, std::move(owned));
    if (updatesLastStart) {
        sequence->SetLastStart(atTime);
    }
}

Sequence& Sequence::Append(const TweenHandleCore& tween) {
    // The sequence is checked before its length is read. Appending spans of 2 s and then 1 s to an
    // empty sequence puts the second tween at 2 and makes the length 3.
    if (auto* sequence = EditableSequence(_id, "Append")) {
        Place(sequence->Duration(), tween, true, "Append");
    }
    return *this;
}

Sequence& Sequence::Join(const TweenHandleCore& tween) {
    if (auto* sequence = EditableSequence(_id, "Join")) {
        // false leaves the last start alone, so several joins in a row share one start time; in an
        // empty sequence that is 0.
        Place(sequence->LastStart(), tween, false, "Join");
    }
    return *this;
}

Sequence& Sequence::Insert(float atTime, const TweenHandleCore& tween) {
    Place(CheckedSeconds(atTime, "Sequence.Insert time"), tween, true, "Insert");
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* sequence = EditableSequence(_id, "AppendInterval")) {
        // Must come before the interval is added, so that a following Join lands where the
        // interval begins: at length 2, an interval of 1 gives a last start of 2 and a length of
        // 3.
        sequence->SetLastStart(sequence->Duration());
        sequence->AddInterval(CheckedSeconds(seconds, "Sequence.AppendInterval"));
    }
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (auto* sequence = EditableSequence(_id, "PrependInterval")) {
        sequence->Prepend(CheckedSeconds(seconds, "Sequence.PrependInterval"));
    }
    return *this;
}

Sequence& Sequence::AppendCallback(TweenCallback callback) {
    if (auto* sequence = EditableSequence(_id, "AppendCallback")) {
        const float at = sequence->Duration();
        sequence->AddCallback(at, std::move(callback));
        sequence->SetLastStart(at);
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atTime, TweenCallback callback) {
    if (auto* sequence = EditableSequence(_id, "InsertCallback")) {
        const float at = CheckedSeconds(atTime, "Sequence.InsertCallback time");
        sequence->AddCallback(at, std::move(callback));
        sequence->SetLastStart(at);
    }
    return *this;
}

float Sequence::Duration() const {
    const TweenNode* node = LiveNode(_id);
    return node != nullptr ? node->Duration() : 0.0f;
}

} // namespace eng
