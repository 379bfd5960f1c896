#pragma once
// The level's grinder: the hole unloads in its trigger. For every collected object that lands
// in it the grinder sprays particles in the object's colour and makes one money object worth
// the object, which flies out onto a three-dimensional grid of slots in front of it; the hole
// swallows the pile.
//
// A slot is (x, y, z) = (first index, second index, layer), at gridStartPoint +
// (distanceBetweenColumn x, distanceBetweenHeight z, distanceBetweenRow y). When every slot is
// taken a money object is still made and dropped on top of the pile, outside the grid, so that
// no released object goes unpaid.
#include "core/BigMoney.h"
#include "engine/GameObject.h"
#include "framework/MurnMonoBehaviour.h"
#include "framework/Timer.h"

#include <glm/ext/vector_int3.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

class GrinderPopUp;
class ParticleBurst;

class Grinder : public Murn::MurnMonoBehaviour {
public:
    // The loop phases it takes part in (the frame loop skips the others).
    [[nodiscard]] uint8_t Phases() const override { return kFramePhase; }
    [[nodiscard]] const char* TypeName() const override { return "Grinder"; }

    // FindMoneyIndex's answer when every slot is taken.
    static constexpr glm::ivec3 kNoSlot{999, 999, 999};

    eng::Ref<eng::Transform> releasePoint;
    eng::Ref<ParticleBurst> particleSystem;
    eng::Ref<eng::Transform> gridStartPoint;
    int rowLength = 1;
    int columnLength = 1;
    int maxHeight = 1;
    float distanceBetweenColumn = 1.0f;
    float distanceBetweenRow = 1.0f;
    float distanceBetweenHeight = 1.0f;
    eng::Ref<GrinderPopUp> grinderPopUp;
    eng::Ref<eng::Transform> animPoint0;
    eng::Ref<eng::Transform> animPoint1;
    Murn::Timer grinderEmitTimer;

    // Particles in `color` and a haptic, once the first grinderParticleTime seconds are over.
    void EmitParticle(const glm::vec4& color);
    // One money object worth `amount`, flying to the first free slot (or onto the pile).
    void CreateMoney(BigMoney amount);
    // The first free slot scanning layers, then x, then y; kNoSlot when all are taken.
    [[nodiscard]] glm::ivec3 FindMoneyIndex() const;
    [[nodiscard]] glm::vec3 SlotPosition(const glm::ivec3& index) const;
    // Occupant of a slot (null when free or out of range).
    [[nodiscard]] eng::GameObject* Slot(const glm::ivec3& index) const;
    // Frees the slot if `occupant` still holds it.
    void FreeSlot(const glm::ivec3& index, const eng::GameObject* occupant);

    // The first grinder enabled in the loaded levels (there is one per level), or null: kept as
    // grinders are enabled and disabled, so the hole and the bot need no search of the scene.
    [[nodiscard]] static Grinder* FirstEnabled();

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    [[nodiscard]] bool InGrid(const glm::ivec3& index) const;
    [[nodiscard]] std::size_t Flat(const glm::ivec3& index) const;

    std::vector<eng::Ref<eng::GameObject>> _moneyGrid; // rowLength x columnLength x maxHeight
    int _overflowCount = 0;                            // money objects made while the grid was full
};
