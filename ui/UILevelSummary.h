#pragma once
// What the level-complete panel tells: the money earned in the level (counted up from zero when
// the panel opens), the objects the hole swallowed and the time the level took, with a burst of
// confetti. It keeps its own tally from the level's start: money that came in (never what the
// shop took out), each eaten object, and the game time.
#include "core/BigMoney.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/MurnMonoBehaviour.h"

class UIConfetti;

class UILevelSummary : public Murn::MurnMonoBehaviour {
public:
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "UILevelSummary"; }

    eng::Ref<eng::Text> moneyText;
    eng::Ref<eng::Text> objectsText;
    eng::Ref<eng::Text> timeText;
    eng::Ref<UIConfetti> confetti;
    float countTime = 1.2f; // unscaled seconds of the money count

    [[nodiscard]] const BigMoney& earned() const { return _earned; }
    [[nodiscard]] int32_t objects() const { return _objects; }
    [[nodiscard]] double seconds() const { return _seconds; }
    // "M:SS".
    [[nodiscard]] static std::string FormatTime(double seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void LevelStarted();
    void MoneyChanged();
    void ObjectEaten();
    void LevelSucceeded();
    void ShowMoney(float share);

    BigMoney _earned;
    BigMoney _lastMoney;
    int32_t _objects = 0;
    double _startTime = 0.0;
    double _seconds = 0.0;
    bool _counting = false;
    float _countClock = 0.0f;
};
