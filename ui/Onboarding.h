#pragma once
// The first minute of a new player: three hints, each shown once in the player's life.
//   drag     when the first level starts, a hand shows the drag gesture until the player has
//            moved the hole a few metres;
//   upgrade  the first time the hole stands in the upgrade area with money enough for a rung,
//            the tutorial highlight points at the affordable button (taken down unpressed
//            when the shop closes under it);
//   booster  the first time the booster buttons come up, a hand taps at them for a moment.
// What has been seen is kept in the store under its own key ("Onboarding", a JSON object of
// flags), apart from the saved record, whose shape stays as it is; a hint counts as seen when it
// is shown, so a restart in the middle never shows it again.
#include "engine/GameObject.h"
#include "framework/MurnMonoBehaviour.h"

#include <glm/vec3.hpp>
#include <string>

namespace eng {
class KeyValueStore;
}
namespace Murn {
class Tutorial;
}
class UIIngameMenuManager;

struct OnboardingFlags {
    bool drag = false;
    bool upgrade = false;
    bool booster = false;

    // The flags in `text`; text that is no JSON object, or flags that are no booleans, count as
    // not seen (a hint too many beats a hint missed).
    [[nodiscard]] static OnboardingFlags Parse(const std::string& text);
    [[nodiscard]] std::string Serialize() const;
};

class Onboarding : public Murn::MurnMonoBehaviour {
public:
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "Onboarding"; }

    static constexpr const char* StoreKey = "Onboarding";
    static constexpr float kDragDistance = 3.0f; // metres the hole moves before the hand goes
    static constexpr float kBoosterHintTime = 4.0f;

    eng::Ref<eng::GameObject> dragHint;    // the hand showing the drag (its Animator loops)
    eng::Ref<eng::GameObject> boosterHint; // the hand tapping at the booster buttons
    eng::Ref<Murn::Tutorial> tutorial;     // the highlight of an affordable upgrade

    [[nodiscard]] const OnboardingFlags& seen() const { return _seen; }

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void LevelStarted();
    void LevelOver();
    void Save();
    void WatchDrag();
    void WatchUpgrade(UIIngameMenuManager& hud);
    void WatchBoosters(UIIngameMenuManager& hud);
    void Hide(eng::Ref<eng::GameObject>& hint);

    OnboardingFlags _seen;
    bool _playing = false;
    bool _dragShown = false;
    bool _upgradeShown = false; // the upgrade highlight is up (until pressed or dismissed)
    glm::vec3 _dragFrom{0.0f};
    bool _dragFromSet = false;
    float _boosterClock = 0.0f;
};
