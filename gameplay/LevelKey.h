#pragma once
// The level key: placed when the level is nearly cleared, built of physical pieces that the hole
// swallows like any other object. When every piece has sunk below the level, the level is
// complete: the hole stops, the bridge rises, and a scripted trip takes the hole back over the
// key's spawn point and across the bridge to the next level's spot while it grows to the next
// level's size; at the end the level success is raised and the key goes away.
#include "engine/GameObject.h"
#include "framework/MurnMonoBehaviour.h"

#include <vector>

namespace eng {
class Rigidbody;
}
class HoleController;
class LevelKeyPiece;

class LevelKey : public Murn::MurnMonoBehaviour {
public:
    [[nodiscard]] uint8_t Phases() const override { return kAfterFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "LevelKey"; }

    // Parts of the completion trip, in seconds of physics-step time.
    static constexpr float kBackToSpawnTime = 0.25f;
    static constexpr float kPauseTime = 0.1f;
    static constexpr float kTripTime = 2.0f;

    std::vector<eng::Ref<LevelKeyPiece>> levelKeyPieces;

    // Starts the completion; a second call does nothing.
    void CompleteLevel();
    [[nodiscard]] bool isComplete() const { return _isComplete; }

    // The hole radius the trip grows to when level `currentLevel` (1-based, the one just won) of
    // a list of `levelCount` scenes is complete: startRadius times the maximum size of the next
    // scene, whose index wraps to the first scene after the last one and never reads past the
    // size table.
    [[nodiscard]] static float NextLevelRadius(int currentLevel, int levelCount);

    void OnEnable() override;
    void OnAfterFrame() override;

private:
    [[nodiscard]] bool AllPiecesUnderLevel() const;

    eng::Ref<eng::Transform> _transform;
    eng::Ref<eng::Rigidbody> _rigidbody;
    eng::Ref<HoleController> _holeController;
    bool _isComplete = false;
};
