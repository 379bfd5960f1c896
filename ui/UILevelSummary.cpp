/*
 * Tallies a level as it runs and presents the result on success. Level start resets the tally and
 * sets the baselines that the money and time sums are measured from, so it has to come first.
 * Success fixes the time, fills the texts and starts the count that OnFrame carries on.
 */
#include "ui/UILevelSummary.h"

#include "core/Data.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "ui/UIConfetti.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
BigMoney CurrentMoney() {
    return Murn::DataManager::GameData ? Murn::DataManager::GameData->money : BigMoney();
}
} // namespace

std::string UILevelSummary::FormatTime(double seconds) {
    // Rounded before splitting, so 59.6 becomes 60 and reads "1:00"; negative times read "0:00".
    const long total = std::lround(std::max(seconds, 0.0));
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
    return text;
}

void UILevelSummary::OnEnable() {
    GameManager::LevelStartEvent.Add(this, &UILevelSummary::LevelStarted);
    GameManager::LevelSuccessEvent.Add(this, &UILevelSummary::LevelSucceeded);
    EventManager::MoneyUpdateEvent.Add(this, &UILevelSummary::MoneyChanged);
    EventManager::HoleEatObjectEvent.Add(this, [this](eng::GameObject*) { ObjectEaten(); });
    // A count interrupted by disabling goes on from where it stopped.
    SetTakesPart(kFramePhase, _counting);
}

void UILevelSummary::OnDisable() {
    GameManager::LevelStartEvent.Remove(this, &UILevelSummary::LevelStarted);
    GameManager::LevelSuccessEvent.Remove(this, &UILevelSummary::LevelSucceeded);
    EventManager::MoneyUpdateEvent.Remove(this, &UILevelSummary::MoneyChanged);
    // The listener was a lambda, so it is removed by its owner alone.
    EventManager::HoleEatObjectEvent.Remove(this);
}

void UILevelSummary::LevelStarted() {
    _earned = BigMoney();
    _lastMoney = CurrentMoney();
    _objects = 0;
    _startTime = eng::Time::time();
    _seconds = 0.0;
    _counting = false;
}

void UILevelSummary::MoneyChanged() {
    const BigMoney now = CurrentMoney();
    // A balance going 100, 150, 120, 130 earns 50 + 10 = 60: the drop only moves the baseline.
    if (now > _lastMoney) {
        _earned = _earned + (now - _lastMoney);
    }
    _lastMoney = now;
}

void UILevelSummary::ObjectEaten() {
    ++_objects;
}

void UILevelSummary::LevelSucceeded() {
    _seconds = eng::Time::time() - _startTime;
    if (eng::Text* t = objectsText.Get()) {
        t->text = std::to_string(_objects);
    }
    if (eng::Text* t = timeText.Get()) {
        t->text = FormatTime(_seconds);
    }
    ShowMoney(0.0f);
    _counting = true;
    _countClock = 0.0f;
    SetTakesPart(kFramePhase, true);
    if (UIConfetti* c = confetti.Get()) {
        c->Burst();
    }
}

void UILevelSummary::ShowMoney(float share) {
    if (eng::Text* t = moneyText.Get()) {
        // The last step shows the sum itself, not a float product of it.
        t->text = "+" + (share >= 1.0f ? _earned : share * _earned).ToString();
    }
}

void UILevelSummary::OnFrame() {
    // Leaves the frame phase one call after the count ends or a new level start cancels it.
    if (!_counting) {
        SetTakesPart(kFramePhase, false);
        return;
    }
    _countClock += eng::Time::unscaledDeltaTime();
    // A countTime of zero or less shows the full sum at once. With 1.2, 0.6 seconds give a share
    // of 0.5, eased to 0.75.
    const float share = countTime > 0.0f ? std::min(_countClock / countTime, 1.0f) : 1.0f;
    // Quick at first, slowing towards the sum.
    ShowMoney(share >= 1.0f ? 1.0f : 1.0f - (1.0f - share) * (1.0f - share));
    if (share >= 1.0f) {
        _counting = false;
    }
}
