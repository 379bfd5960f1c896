/*
 * Sends a batch of images through two chained tweens and reports their landings later. The shorter
 * CreateParticle overloads feed the full one, which stores the callbacks and the expected count,
 * then gives each unit of the batch a pooled image or a plain wait. Both end in Arrive, which only
 * tallies. OnAfterFrame turns the tally into callbacks and counts the batch down. OnCreate sets up
 * the pool that the images are drawn from.
 */
#include "ui/UIParticle.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Tween.h"
#include "framework/MurnCoroutine.h"
#include "framework/PrefabPoolSystem.h"

namespace {

// A position tween of an interface element in canvas pixels, dropped with its transform.
eng::TweenHandle MoveTo(eng::RectTransform* rect, glm::vec2 to, float duration) {
    // The getter and the setter both test this reference, so a tween step that runs after the
    // element is gone reads zero and writes nothing.
    eng::Ref<eng::RectTransform> ref(rect);
    return eng::Tweens::To<glm::vec2>([ref] { return ref ? ref->WorldPosition() : glm::vec2(0.0f); },
                                      [ref](glm::vec2 v) {
                                          if (ref) {
                                              ref->SetWorldPosition(v);
                                          }
                                      },
                                      to, duration)
        .SetTarget(&rect->transform());
}

} // namespace

void UIParticle::OnCreate() {
    if (!particlePrefab) {
        eng::Log::Error("UIParticle on '" + gameObject()->name +
                        "': no particlePrefab; its batches fly no images");
        return;
    }
    Murn::PrefabPoolSystem::CreatePool(*particlePrefab, 100, maxCount, parent.Get());
}

void UIParticle::CreateParticle(int32_t count, Callback Completed, Callback eachOneCompleted) {
    CreateParticle(count, originGameObject.Get(), targetGameObject.Get(), std::move(Completed),
                   std::move(eachOneCompleted));
}

// Only the target is defaulted here. A null origin is not replaced by originGameObject; the images
// then start at (0, 0).
void UIParticle::CreateParticle(int32_t count, eng::RectTransform* origin, Callback Completed,
                                Callback eachOneCompleted) {
    CreateParticle(count, origin, targetGameObject.Get(), std::move(Completed), std::move(eachOneCompleted));
}

void UIParticle::CreateParticle(int32_t count, eng::RectTransform* origin, eng::RectTransform* target,
                                Callback Completed, Callback eachOneCompleted) {
    // An empty batch completes inside this call, not in OnAfterFrame, and leaves the count and
    // callbacks of a batch in flight untouched.
    if (count <= 0) {
        if (Completed) {
            Completed();
        }
        return;
    }
    _remainingCount = count;
    _eachOneCompleted = std::move(eachOneCompleted);
    _completed = std::move(Completed);

    // Both ends are read once, so images already launched do not follow a target that moves.
    const glm::vec2 from = origin ? origin->WorldPosition() : glm::vec2(0.0f);
    const glm::vec2 to = target ? target->WorldPosition() : glm::vec2(0.0f);
    eng::Ref<UIParticle> self(this);
    const eng::Template* prefab = particlePrefab;
    // With count 25 and maxCount 10, this loop launches images 0 to 9 and the loop below makes
    // waits for the other 15.
    for (int32_t i = 0; i < count && i < maxCount && prefab; ++i) {
        const glm::vec2 scatter =
            from + glm::vec2(eng::Random::Range(-spread, spread), eng::Random::Range(-spread, spread));
        eng::GameObject* image =
            Murn::PrefabPoolSystem::GetObject(*prefab, glm::vec3(from, 0.0f), glm::quat(1, 0, 0, 0));
        auto* rect = image ? image->GetComponent<eng::RectTransform>() : nullptr;
        if (!rect) {
            eng::Log::Error("UIParticle: the template '" + prefab->name() +
                            "' has no RectTransform at its root");
            // A unit that cannot fly still counts as arrived, or the batch would never count down
            // to zero.
            Arrive();
            continue;
        }
        rect->SetWorldPosition(from);
        // Rolled now but used for the second leg. With the default ranges a whole flight takes
        // between 0.9 and 1.5 seconds.
        const float second = eng::Random::Range(moveTime.x, moveTime.y);
        eng::Ref<eng::GameObject> imageRef(image);
        MoveTo(rect, scatter, eng::Random::Range(spreadTime.x, spreadTime.y))
            .OnComplete([self, imageRef, to, second, prefab] {
                eng::GameObject* go = imageRef.Get();
                if (!go) {
                    return;
                }
                MoveTo(go->GetComponent<eng::RectTransform>(), to, second)
                    .OnComplete([self, imageRef, prefab] {
                        // The component and the image are checked separately: the image goes back
                        // to the pool even if the component that launched it is gone.
                        if (UIParticle* p = self.Get()) {
                            p->Arrive();
                        }
                        if (eng::GameObject* done = imageRef.Get()) {
                            Murn::PrefabPoolSystem::Disable(*prefab, done);
                            eng::Tweens::Kill(&done->transform());
                        }
                    });
            });
    }
    // The images beyond maxCount are never shown; they only arrive.
    for (int32_t i = std::max(maxCount, 0); i < count; ++i) {
        StartRoutine(Murn::MurnCoroutine::Wait(eng::Random::Range(0.7f, 1.0f), [self] {
            if (UIParticle* p = self.Get()) {
                p->Arrive();
            }
        }));
    }
}

// Runs no callbacks itself, so several landings in one frame add up and are reported together.
void UIParticle::Arrive() {
    ++_count;
    _isUpdate = true;
}

void UIParticle::OnAfterFrame() {
    if (!_isUpdate) {
        return;
    }
    // Copies: a callback may start the next batch, replacing these.
    const Callback each = _eachOneCompleted;
    const int32_t arrived = _count;
    for (int32_t i = 0; i < arrived && each; ++i) {
        each();
    }
    // With 10 outstanding and 3 arrived, 7 remain and the completion callback waits for a later
    // frame.
    _remainingCount -= arrived;
    // The tally is cleared before the completion callback runs, so a batch started from there
    // keeps the state it sets up.
    _isUpdate = false;
    _count = 0;
    if (_remainingCount <= 0 && _completed) {
        const Callback completed = _completed;
        completed();
    }
}
