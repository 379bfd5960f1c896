#pragma once
// A level object the hole can swallow: its worth, the smallest hole that may eat it, and the
// booster pick-up it leaves behind. (The height watch and the bookkeeping of eating come with
// the hole.)
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "core/BigMoney.h"
#include "framework/MurnMonoBehaviour.h"
#include "gameplay/PopUpType.h"

class Eatable : public Murn::MurnMonoBehaviour {
public:
    [[nodiscard]] const char* TypeName() const override { return "Eatable"; }

    BigMoney money;        // base worth; times the level's minimum money when paid
    BigMoney activeMoney;  // the worth in this level
    float minRadius = 0.0f;
    glm::vec4 color{1.0f};
    PopUpType popUpType = PopUpType::None;
    bool sleepAtStart = false;
    glm::vec3 bound{1.0f};  // size of the object's collider box, unscaled

    // Size used to order the level's objects: max(bound.x, bound.z) times the local x scale.
    [[nodiscard]] float OrderSize() const;
};
