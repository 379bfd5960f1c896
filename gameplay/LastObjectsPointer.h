#pragma once
// Helps the player find the last objects of a level. Once more than `fromProgress` of the level
// is gone (and until the key is out, whose own arrow then takes over), an arrow on the hole
// points to the nearest object that is still in the level, preferring one the hole can already
// swallow, and a screen marker shows where it is when it is off screen. Objects that street
// life spawned later are no part of the level's progress and are never pointed at.
#include "engine/GameObject.h"
#include "framework/MurnMonoBehaviour.h"

class LastObjectsPointer : public Murn::MurnMonoBehaviour {
public:
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "LastObjectsPointer"; }

    eng::Ref<eng::GameObject> indicator; // the arrow (an object with a PlayerIndicator)
    eng::Ref<eng::GameObject> marker;    // optional: carries an IndicatorComponent; moved onto the target
    float fromProgress = 0.9f;

    // The object pointed at now, or null.
    [[nodiscard]] eng::GameObject* target() const { return _target.Get(); }

    void OnDisable() override;
    void OnFrame() override;

private:
    void Hide();
    [[nodiscard]] eng::GameObject* Choose() const;

    eng::Ref<eng::GameObject> _target;
    float _lookClock = 0.0f;
    bool _shown = false;
};
