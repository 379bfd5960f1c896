#pragma once
// The autoplay bot: plays the game the way a player does, through the joystick only. It looks
// at what is on screen (where objects are and how big they are, the hole and its disk, the
// "full" sign, the grinder, the money pile) and never at the game's internal lists. It taps to
// start each level, steers to the nearest object that looks small enough for the hole, takes a
// full hole to the grinder, waits for the unloading to end, sweeps up the money and goes back
// to eating. Houses are felt with rays and driven around; when the hole makes no headway it
// backs off sideways and gives up on that target for a while; an object it hovered over that
// never fell is remembered as too big. When the arrow to the upgrade area shows, it drives there
// and buys upgrades. Booster pick-ups lying nearby are visited, and their offers answered on the
// HUD as a player would tap them. Every choice is deterministic for a given seed.
#include "engine/GameObject.h"
#include "framework/MurnMonoBehaviour.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <vector>

namespace eng {
class Collider;
class Joystick;
} // namespace eng
class Eatable;
class Grinder;
class HoleController;
class LastObjectsPointer;
class LevelKeyPiece;
class Money;
class PopUpItem;

class AutoPlayer : public Murn::MurnMonoBehaviour {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "AutoPlayer"; }

    enum class Mode { Eat, Unload, CollectMoney, Shop };

    // Objects whose footprint (and half height) stays below this share of the hole's diameter
    // look edible.
    float fitShare = 0.95f;

    [[nodiscard]] Mode mode() const { return _mode; }
    [[nodiscard]] int tapCount() const { return _taps; }

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void LevelLoaded();
    void LevelStarted() { _started = true; }
    void Tap();
    [[nodiscard]] eng::Joystick* Stick();
    void Steer(const glm::vec3& from, const glm::vec3& to, float holeRadius);
    [[nodiscard]] glm::vec2 AvoidWalls(const glm::vec3& from, glm::vec2 direction, float distance,
                                       float holeRadius);
    void Eat(const HoleController& hole, const glm::vec3& at);
    void Unload(const HoleController& hole, const glm::vec3& at);
    void CollectMoney(const HoleController& hole, const glm::vec3& at);
    void CheckHeadway(const glm::vec3& at);
    // The upgrade shop: the bot drives onto the upgrade area when the hole's arrow says money
    // pays for a rung (or, with adverts that complete at once, now and then for advert rungs),
    // taps the buttons it likes (size, then capacity, then speed) and goes back to eating.
    [[nodiscard]] bool WantsShop(const HoleController& hole);
    void Shop(const HoleController& hole, const glm::vec3& at);
    // The button of the shop worth a tap now, or null.
    [[nodiscard]] const char* ShopButtonToTap();
    void LeaveShop(float cooldown);
    // What is in view, looked up again now and then rather than every frame.
    void LookAround();
    // Takes a booster pick-up's offer when it is free, or when adverts complete at once
    // (--ads instant); the same for the double offer, which it declines otherwise.
    void AnswerBoosterOffers(float dt);
    // Drives to a booster pick-up lying nearby so that its offer opens; true while it does.
    bool SeekPickUp(const glm::vec3& at, float holeRadius, float dt);
    // Once the level key is out (its arrow shows on the hole), goes for its pieces; false while
    // there is no key to go for.
    bool FollowKey(const HoleController& hole, const glm::vec3& at);
    // While the hole's arrow to the last objects shows, makes what it points at the target
    // (unless that was found too big or out of reach lately); false otherwise.
    bool FollowPointer(const HoleController& hole, double now);
    // On the level-complete panel, presses its continue control as a player would.
    void PressContinue();
    // Nothing left that looks edible: after a while, tries the objects judged too big again.
    void GiveTooBigAnotherLook();
    // Watches the HUD's progress bar: true once it has stood still for a while although the hole
    // kept eating, as it does while the hole is parked where the walkers and cars come in.
    [[nodiscard]] bool ProgressStalled(float dt);

    std::vector<eng::Ref<Eatable>> _eatables;
    std::vector<eng::Ref<Money>> _money;
    eng::Ref<Grinder> _grinder;
    float _lookClock = 0.0f;

    Mode _mode = Mode::Eat;
    bool _started = false;
    bool _pointerHeld = false;
    int _taps = 0;
    float _tapCooldown = 0.0f;
    eng::Ref<HoleController> _seenHole;

    eng::Ref<eng::GameObject> _target;
    float _targetAge = 0.0f;
    float _hoverTime = 0.0f; // time spent right over the target
    float _retarget = 0.0f;  // time until the next look for a closer target
    int _eatenSinceUnload = 0;
    std::map<int32_t, double> _ignoreUntil; // instance id -> game time
    std::map<int32_t, float> _tooBigAt;     // instance id -> hole radius it did not fit

    float _modeTime = 0.0f;
    float _quietTime = 0.0f; // in the grinder: time without objects in the air

    glm::vec3 _lastCheckPosition{0.0f};
    float _headwayClock = 0.0f;
    float _detourTime = 0.0f;
    glm::vec2 _detour{0.0f};
    int _avoidSide = 1;
    glm::vec2 _wanted{0.0f}; // the way to the goal, as last felt for walls
    glm::vec2 _felt{0.0f};   // the way chosen around them
    float _feelClock = 0.0f;
    glm::vec2 _stick{0.0f};

    float _shopCooldown = 0.0f;           // no shop visit before this runs out
    float _shopTapClock = 0.0f;           // time until the next look at the buttons
    std::vector<std::string> _advertTaps; // buttons tapped for an advert on this visit
    float _offerCooldown = 0.0f;          // after an answer, until the pop-up has gone
    std::vector<eng::Ref<PopUpItem>> _pickUps;
    std::map<int32_t, float> _pickUpTime; // pick-up id -> time spent over it
    std::vector<eng::Ref<LevelKeyPiece>> _keyPieces;
    float _continueSeen = 0.0f;
    float _stuckTime = 0.0f;
    float _progressSeen = -1.0f; // the progress bar's value at the last look
    float _progressStill = 0.0f; // time the bar has not moved while eating
    bool _continueHeld = false;
    glm::vec2 _continueAt{0.0f};
    float _continueCooldown = 0.0f;
    // The interface objects the bot looks at, by path: found once, not every frame (a search
    // walks the root objects of every loaded scene).
    eng::GameObject* FindUI(const std::string& path);
    std::map<std::string, eng::Ref<eng::GameObject>> _uiObjects;
    // The controls it looks at every frame, each kept in a slot of its own (no string made and
    // no lookup by path per frame), with the component read from it.
    struct SeenUI {
        const char* path;
        eng::Ref<eng::GameObject> object;
        eng::Ref<eng::Component> component; // of the object above, found once per object
    };
    eng::GameObject* FindUI(SeenUI& seen);
    template <class T> T* FindUIComponent(SeenUI& seen);
    SeenUI _progressBarUI{"Canvas/HUD/ProgressBar", {}, {}};
    SeenUI _boostBoxUI{"Canvas/HUD/BoostPopUp/Box", {}, {}};
    SeenUI _doublePopUpUI{"Canvas/HUD/DoublePopUp", {}, {}};
    SeenUI _continueUI{"Canvas/Success/Continue", {}, {}};
    // The hole's arrow to the last objects, read from the hole found above.
    eng::Ref<LastObjectsPointer> _pointer;
    eng::Ref<eng::GameObject> _pointerHole;
};
