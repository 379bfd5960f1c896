/*
 * Setup caches the three components on the mask, and a highlight then borrows the target button's
 * sprite and click event, shuts its own button and starts a scale tween. The tween's completion
 * opens the button again and places the hand. A press, through the listener added to the shared
 * event, or Dismiss hides the panel and the hand. The objects are held as refs and looked up again
 * inside the callbacks, because a press or the tween's end comes later, when a target may be gone.
 */
#include "ui/Tutorial.h"

#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"

namespace Murn {

void Tutorial::OnCreate() {
    if (eng::GameObject* m = mask.Get()) {
        _button = m->GetComponent<eng::Button>();
        _image = m->GetComponent<eng::Image>();
        _unmask = m->GetComponent<eng::CutoutMask>();
    }
}

// A null button or a mask without a Button returns before anything has changed, so the panel is
// not left showing with nothing to press.
void Tutorial::ActiveTutorialButton(eng::Button* button, std::function<void()> completeFunction) {
    eng::Button* own = _button.Get();
    if (!button || !own) {
        return;
    }
    if (eng::GameObject* panel = tutorialPanel.Get()) {
        panel->SetActive(true);
    }
    // The highlight's listeners go; its event may still be the one shared with an earlier
    // highlighted button, and clearing that would strip the earlier button of its own
    // listeners, so the highlight lets go of it instead.
    own->onClick = std::make_shared<eng::ButtonClickedEvent>();
    own->onClick = button->onClick;
    // The listener joins the event that both buttons now share, so it runs whichever of the two is
    // pressed. It captures refs and the callback but not this component.
    own->onClick->AddListener([panel = tutorialPanel, hand = handle, complete = std::move(completeFunction)] {
        if (eng::GameObject* p = panel.Get()) {
            p->SetActive(false);
        }
        if (eng::GameObject* h = hand.Get()) {
            h->SetActive(false);
        }
        // Calling an empty std::function throws, so the test lets a caller pass no callback.
        if (complete) {
            complete();
        }
    });

    const auto* buttonImage = button->gameObject()->GetComponent<eng::Image>();
    // The cut-out takes on the button's own shape; if either image is missing it keeps the sprite
    // it had.
    if (eng::Image* image = _image.Get(); image && buttonImage) {
        image->SetSprite(buttonImage->sprite());
        image->type = buttonImage->type;
    }
    auto* buttonRect = button->gameObject()->GetComponent<eng::RectTransform>();
    if (eng::CutoutMask* unmask = _unmask.Get()) {
        unmask->SetFitTarget(buttonRect);
    }

    eng::GameObject* m = mask.Get();
    if (!m) {
        return;
    }
    own->interactable = false; // until the cut-out has landed on the button
    eng::Transform* t = &m->transform();
    t->SetLocalScale(glm::vec3(kZoomFrom));
    const eng::Ref<eng::RectTransform> target(buttonRect);
    // InQuad squares the progress, so the cut-out starts slowly and lands fast: halfway, at 0.1 s,
    // the progress is 0.25 and the scale is 10 - 9 * 0.25 = 7.75. The mask is set as the tween's
    // target so that Dismiss can find the tween by it.
    eng::Tweens::To<glm::vec3>([t] { return t->localScale(); }, [t](glm::vec3 v) { t->SetLocalScale(v); },
                               glm::vec3(1.0f), kZoomSeconds)
        .SetEase(eng::Ease::InQuad)
        .SetTarget(m)
        .OnComplete([hand = handle, target, ownRef = _button] {
            if (eng::Button* b = ownRef.Get()) {
                b->interactable = true;
            }
            eng::GameObject* h = hand.Get();
            if (!h) {
                return;
            }
            h->SetActive(true);
            auto* handRect = h->GetComponent<eng::RectTransform>();
            if (const eng::RectTransform* r = target.Get(); r && handRect) {
                handRect->SetWorldPosition(r->WorldPosition());
            }
        });
}

void Tutorial::Dismiss() {
    if (eng::GameObject* m = mask.Get()) {
        // Kill takes the same object that was given to SetTarget. The zoom may be cut off at any
        // scale with the button still shut, so the scale and `interactable` are put back by hand.
        eng::Tweens::Kill(m);
        m->transform().SetLocalScale(glm::vec3(1.0f));
    }
    if (eng::Button* own = _button.Get()) {
        own->interactable = true;
    }
    if (eng::GameObject* p = tutorialPanel.Get()) {
        p->SetActive(false);
    }
    if (eng::GameObject* h = handle.Get()) {
        h->SetActive(false);
    }
}

bool Tutorial::showing() const {
    const eng::GameObject* p = tutorialPanel.Get();
    return p && p->activeInHierarchy();
}

} // namespace Murn
