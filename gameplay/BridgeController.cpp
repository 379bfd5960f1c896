#include "gameplay/BridgeController.h"

#include "engine/Random.h"
#include "engine/Tween.h"
#include "framework/Extension.h"
#include "gameplay/GameplayHooks.h"

#include <algorithm>

void BridgeController::OpenBridge() {
    GameplayHooks::BridgeRisingEvent.Invoke();
    MovePieces(kRaisedHeight);
}

void BridgeController::CloseBridge() {
    MovePieces(kSunkHeight);
}

void BridgeController::MovePieces(float height) {
    for (std::size_t i = 0; i < bridgePieces.size(); ++i) {
        // Drawn for every piece, present or not, so one missing piece does not shift the others.
        const float duration = eng::Random::Range(moveTime.x, moveTime.y);
        eng::GameObject* piece = bridgePieces[i].Get();
        if (!piece) {
            continue;
        }
        eng::Transform* t = &piece->transform();
        // A rise replaces a sinking still under way rather than fighting it.
        eng::Tweens::Kill(piece);
        eng::Tweens::To<float>(
            [t] { return t->localPosition().y; },
            [t](float y) { t->SetLocalPosition(Murn::Extension::ChangeY(t->localPosition(), y)); }, height,
            duration)
            .SetDelay(static_cast<float>(i) * kPieceDelay)
            .SetTarget(piece);
    }
}

void BridgeController::SortPieces() {
    std::stable_sort(bridgePieces.begin(), bridgePieces.end(), [](const auto& a, const auto& b) {
        const eng::GameObject* pa = a.Get();
        const eng::GameObject* pb = b.Get();
        if (!pa || !pb) {
            return pa && !pb; // missing pieces go last
        }
        return pa->transform().position().z < pb->transform().position().z;
    });
}
