#pragma once
// A booster pick-up lying in the level: it drops from the sky where a booster object was
// collected, bobs in place, and offers its booster through the in-game screen while the hole
// touches it. Taken, it flies into the hole; declined, it rises out of view; either way it is
// gone afterwards. A level that ends takes its pick-ups along.
#include "engine/GameObject.h"
#include "framework/MurnMonoBehaviour.h"
#include "gameplay/PopUpType.h"

namespace eng {
class Collider;
}
class HoleController;

class PopUpItem : public Murn::MurnMonoBehaviour {
public:
    // Driven by triggers and calls only: it takes part in no loop phase.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "PopUpItem"; }

    PopUpType popUpType = PopUpType::None;

    // Starts the endless bobbing, half a unit up and back every half second.
    void StartAnim();
    // The booster was granted: the pick-up flies into the hole and is destroyed.
    void Eat();
    // The offer was declined: the pick-up rises to height 30 and is destroyed.
    void Disolve();

    [[nodiscard]] HoleController* hole() const;

    // Every enabled one, in the order they were enabled (the bot's look around the town).
    [[nodiscard]] static std::vector<PopUpItem*> Enabled();

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(eng::Collider& other) override;
    void OnTriggerExit(eng::Collider& other) override;

private:
    void LevelEnded();
    [[nodiscard]] static bool IsHole(const eng::Collider& other);

    eng::Ref<HoleController> _hole;
    bool _leaving = false; // taken or declined: no more offers while it flies off
    bool _touched = false; // the hole is over it
};
