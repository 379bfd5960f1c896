#pragma once
// A level object the hole can swallow: a prop, a car, a person. It carries its worth, the
// smallest hole that may eat it and the booster pick-up it leaves behind, and it watches its
// own height: below the eat depth it fills the hole's capacity, below the bottom depth it
// leaves the level's list, joins the hole's collected objects, moves the progress bar, may
// place the level key, and hides until the hole releases it into the grinder.
#include "core/BigMoney.h"
#include "engine/Object.h"
#include "framework/MurnMonoBehaviour.h"
#include "gameplay/PopUpType.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace eng {
class Rigidbody;
}
class HoleController;

class Eatable : public Murn::MurnMonoBehaviour {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "Eatable"; }

    // Heights of the bookkeeping: eaten (capacity) and collected (level list, grinder).
    static constexpr float kEatDepth = -3.0f;
    static constexpr float kCollectDepth = -10.0f;
    // Share of the level above which the level key is placed.
    static constexpr float kKeyProgress = 0.96f;

    BigMoney money;       // base worth; times the level's minimum money when paid
    BigMoney activeMoney; // the worth in this level
    float minRadius = 0.0f;
    glm::vec4 color{1.0f};
    PopUpType popUpType = PopUpType::None;
    bool sleepAtStart = false;
    glm::vec3 bound{1.0f}; // size of the object's collider box, unscaled

    // The saved hole radius (without the size booster) that the hole compares with minRadius.
    [[nodiscard]] float layerChangeDistance() const { return _layerChangeDistance; }
    void SetLayerChangeDistance(float value) { _layerChangeDistance = value; }
    [[nodiscard]] bool isActive() const { return _isActive; }
    [[nodiscard]] bool isEated() const { return _isEated; }

    // Size used to order the level's objects: max(bound.x, bound.z) times the local x scale.
    [[nodiscard]] float OrderSize() const;
    // bound = size of the object's collider box in its own (unscaled) frame. Edit-time.
    void CalculateBound();
    // Radius event handler: takes the saved radius.
    void SetChangeDistance();
    // Level start handler (also called by spawners for their objects): takes the hole and
    // starts the height watch.
    void OnLevelStart();
    // A continuous force on the body; a kinematic body does not move.
    void ApplyForce(const glm::vec3& force);
    // ApplyForce would move it: it has a body, and the body is not kinematic (a resting prop's is).
    [[nodiscard]] bool TakesForces() const;
    // Something tall and slim (a lamp post, a sign, a person) leans its top towards `centre`
    // while it still stands: the hole's pull at its middle alone would slide it in upright.
    void TipTowards(const glm::vec3& centre);
    // Clears the kinematic flag and wakes the body (the hole accepted the object). The way to
    // free a resting object: only then does its height watch run again.
    void WakeUp();
    // The hole took the object (its layer now lets it through the ground): wakes it and, unless
    // it was already taken, starts the clock and the tilt record of its swallow.
    void Accept();
    // The hole let go of it again (back on the ground's layer): the next Accept starts afresh;
    // if it falls in before that, its swallow still counts from the last Accept.
    void Release() { _accepted = false; }
    [[nodiscard]] bool accepted() const { return _accepted; }

    // How the last swallow went, fixed when the object counted as eaten: the largest angle in
    // degrees between its up axis and the world's from acceptance on, and the seconds from
    // acceptance to being eaten (both 0 for an object eaten without the hole ever taking it).
    [[nodiscard]] float swallowTilt() const { return _swallowTilt; }
    [[nodiscard]] float swallowFall() const { return _swallowFall; }

    // Every enabled one, in the order they were enabled (the bot's look around the town).
    [[nodiscard]] static std::vector<Eatable*> Enabled();

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void Collect();
    void RefreshWatch();

    eng::Ref<HoleController> _hole;
    eng::Ref<eng::Rigidbody> _rigidbody;
    float _layerChangeDistance = 0.0f;
    bool _isActive = false;
    bool _isEated = false;
    bool _accepted = false;
    static constexpr double kNotTaken = -1.0;
    static constexpr float kSinking = -0.1f; // metres: lower than this, it is on its way in
    // When the hole last took it; kept when it lets go (a hole that turns full lets go of what
    // is already falling in), so what falls in anyway is measured from when it was taken.
    double _acceptedAt = kNotTaken;
    float _maxTilt = 0.0f;
    float _swallowTilt = 0.0f;
    float _swallowFall = 0.0f;
};
