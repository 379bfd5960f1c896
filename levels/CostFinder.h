#pragma once
// A level-design aid: totals the money factors of every eatable of the loaded scenes, per kind
// of object (its object name) and overall, and writes the totals to the framework's log, so
// that a designer can weigh a level's worth against its prices. It takes no part in play:
// nothing in the game calls it; `holegame --cost-report SCENE` runs it on a loaded scene.
//
// The factors are the eatables' own `money` values, not multiplied by the level's minimum
// money, and are added in the order found with the money arithmetic, so its three-digit
// shortening shows in the totals exactly as the game would compute them.
#include "framework/MurnMonoBehaviour.h"

class CostFinder : public Murn::MurnMonoBehaviour {
public:
    // Run on demand only: it takes part in no loop phase.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "CostFinder"; }

    // Logs "Total object count :N Total Cost :T", then "NAME :COUNT / Cost:SUM" per kind, in
    // the order the kinds were first met.
    void CalculateCost();
};
