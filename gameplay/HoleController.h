#pragma once
// The player's hole. It owns the hole's size (the radius that scales its visual parts), the
// capacity bookkeeping and the ordered list of collected objects, the doors and the sign of a
// full hole, and the trigger logic: objects the hole may take are moved to "HoleLayer" (which
// the ground lets through) and pulled towards the centre. Inside the grinder's trigger it
// releases the collected objects, newest first, each on a curved flight that ends in a money
// object; the money it swallows is earned after the frame, with a floating "+" text.
//
// One hole lives in every level scene and dies with it; every tween and routine it starts is
// bound to the object it moves, so an unloaded level takes them along quietly.
#include "core/BigMoney.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "framework/MurnMonoBehaviour.h"
#include "framework/Timer.h"
#include "gameplay/ColliderLookup.h"
#include "gameplay/FloatingText.h"
#include "gameplay/ParticleBurst.h"

#include <glm/vec3.hpp>
#include <vector>

namespace eng {
class Collider;
class MeshRenderer;
} // namespace eng
class Eatable;
class Grinder;
class HoleMovement;
class LevelKey;
class LevelKeyPiece;
class Money;

class HoleController : public Murn::MurnMonoBehaviour {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "HoleController"; }

    // Ctrl+M (earn) and Ctrl+S (win the level) work only when the app turns them on (--dev).
    static inline bool DevShortcuts = false;

    eng::Ref<eng::Transform> disk;   // scaled (r, r, r)
    eng::Ref<eng::Transform> water;  // scaled (r, 1, r)
    eng::Ref<eng::Transform> parent; // the body: colliders and visuals, scaled (r, r, r)
    // The ground around the opening for what the hole took ("HoleLayer" passes through the
    // ground itself): a ring of boxes that only that layer meets, scaled (r, r, r). Taken objects
    // rest on it where they overhang the opening and tip in over its edge. It is static ground,
    // not part of the hole's body: the hole takes it out of its own tree when it is made and
    // places it under the opening wherever the hole goes (PlaceRim).
    eng::Ref<eng::Transform> rim;
    // The ring of tiles around the opening (under the disk), which doubles as the capacity
    // meter: the first currentCapacity / capacity of its children's tiles are lit.
    eng::Ref<eng::Transform> lip;
    eng::Ref<ParticleBurst> pop; // the burst at the rim on every swallow
    eng::Ref<eng::GameObject> leftDoor;
    eng::Ref<eng::GameObject> rightDoor;
    eng::Ref<eng::GameObject> fullParent;                    // the sign of a full hole
    std::vector<eng::Ref<eng::GameObject>> collectedObjects; // oldest first
    int capacity = 0;
    float holeRadius = 0.0f; // saved radius times the size booster's ratio
    eng::Ref<HoleMovement> holeMovement;
    eng::Ref<eng::GameObject> upgradeIndicator;
    eng::Ref<eng::GameObject> moneyIndicator;
    eng::Ref<eng::GameObject> keyIndicator;
    int currentCapacity = 0;
    bool moneyUpdated = false;
    BigMoney showMoney; // gathered since the last money text
    Murn::Timer moneyShowTimer;
    int collectedCount = 0; // collected objects when the hole last entered the grinder

    // No capacity booster runs and currentCapacity >= capacity.
    [[nodiscard]] bool IsCapacityFull() const;
    // An object's share of the capacity: local scale x rounded, halves to the even neighbour.
    [[nodiscard]] static int SizeOf(const eng::Transform& transform);
    [[nodiscard]] static int RoundHalfEven(float value);

    void SetCapacity();
    void SetRadius();
    void TurnOnFullText();
    void TurnOffFullText();
    void OpenDoors();
    void CloseDoors();
    // Sends the newest collected object on its flight into `grinder`.
    void Release(Grinder& grinder);
    void StopMovement();
    // Puts the rim under the opening at `position`.
    void PlaceRim(const glm::vec3& position);
    // The hole's move to `position`: the rim goes along while it is in use. While nothing the
    // hole took is over the opening nobody meets the rim, so it stays where it is: moving its
    // static boxes through the physics broadphase every step is most of what it costs.
    void MoveRim(const glm::vec3& position);
    // Something the hole took was over the opening in the last few steps.
    [[nodiscard]] bool RimInUse() const;
    // A money object fell in: its worth, times the sell booster's ratio, waits for the next text.
    void MoneyAdded(BigMoney addAmount);
    // Earns the gathered money and shows it as a floating "+" text; a text still fresh from the
    // last payment takes the sum instead of a second text stacked over it.
    void MoneyShow();
    // An object counted as eaten: the lip pops and a burst in its colour flies from the rim
    // where it went in.
    void Swallowed(const Eatable& eatable);
    // Lit tiles of the capacity meter (0 when the hole has no lip).
    [[nodiscard]] int meterLit() const { return _meterLit; }
    // The newest money text (null once it went back to its pool).
    [[nodiscard]] FloatingText* lastMoneyText() const { return _lastText.Get(); }

    // Handler of the level's failure and success: money already swallowed is earned now, and
    // from then on until the next level's hole nothing more is taken, eaten or earned.
    void OnLevelOver();
    [[nodiscard]] bool levelOver() const { return _levelOver; }

    [[nodiscard]] bool isClosed() const { return _isClosed; }
    [[nodiscard]] bool inReleaseArea() const { return _inReleaseArea; }
    [[nodiscard]] bool scaleAnimPlaying() const { return _scaleAnimPLaying; }
    [[nodiscard]] const Murn::Timer& releaseTimer() const { return _releaseTimer; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerStay(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

private:
    [[nodiscard]] static glm::vec3 SuctionForce(const glm::vec3& holePosition,
                                                const glm::vec3& objectPosition);
    // A taken object is over the opening: the rim is in use (and under the opening at once if
    // it was not).
    void UseRim();
    // For an object the hole pulls, at `objectPosition` with the hole at `holePosition`: a taken
    // one (on "HoleLayer") whose centre is within `share` of the radius from the middle leaves
    // the rim behind ("HoleFall"); one still on "HoleLayer" after that keeps the rim in use.
    void Pull(eng::GameObject& object, const glm::vec3& holePosition, const glm::vec3& objectPosition,
              float share);
    void StartFullPulse();
    void DevShortcutKeys();
    void PointUpgradeArrowIfAffordable();
    void UpdateMeter();
    [[nodiscard]] FloatingText* NewMoneyText();
    void ShowMoneyText(FloatingText& label, bool merged);
    // The share of `scale` at which `label` fits the screen's width (1 when it fits as it is).
    [[nodiscard]] float ScreenFit(const FloatingText& label, float scale) const;

    Murn::Timer _releaseTimer;
    bool _isClosed = false;
    bool _scaleAnimPLaying = false;
    bool _wasFull = false; // full at the last frame: the full event is raised on the change only
    eng::TweenHandle _scaleTween;
    eng::TweenHandle _popTween;
    int _meterLit = -1;
    // The newest money text, the sum it shows and when it last took one.
    eng::Ref<FloatingText> _lastText;
    BigMoney _lastTextMoney;
    double _lastTextTime = -1.0e9;
    float _textGrowth = 1.0f; // of the newest text, from the sums it took
    bool _meterFull = false;
    double _rimUsedAt = -1.0e9; // fixed time of the last step a taken object was over the opening
    bool _inReleaseArea = false;
    bool _levelOver = false;
    int _pendingMoneyObjects = 0; // money objects in showMoney, for the books
    // The level's grinder for the money arrow, found once per level: a full hole parked on the
    // grinder asks for it every frame.
    eng::Ref<Grinder> _grinder;
    // The meter's tiles with their renderers, read once rather than at every change of the meter.
    struct MeterTile {
        eng::Ref<eng::Transform> tile;
        eng::Ref<eng::MeshRenderer> renderer;
    };
    std::vector<MeterTile> _meterTiles;
    ColliderKinds<Eatable, Money, Grinder, LevelKeyPiece, LevelKey> _kinds;
};
