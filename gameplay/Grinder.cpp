/*
 * Makes money objects and lays them out on a grid of slots. CreateMoney picks a slot, takes an
 * instance from the pool, marks the slot and sends the instance off on tweens; a slot becomes free
 * through FreeSlot or once its object is inactive. OnEnable sizes the grid, so it must have run
 * before slots are asked for, and OnFrame advances the timer that EmitParticle waits for. Enabled
 * grinders share one set, from which FirstEnabled answers.
 */
#include "gameplay/Grinder.h"

#include "core/Setting.h"
#include "engine/EnabledSet.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Tween.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Template.h"
#include "engine/physics/Rigidbody.h"
#include "framework/PrefabPoolSystem.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/GrinderPopUp.h"
#include "gameplay/Money.h"
#include "gameplay/ParticleBurst.h"
#include "services/VibrationManager.h"

#include <algorithm>

bool Grinder::InGrid(const glm::ivec3& i) const {
    return i.x >= 0 && i.y >= 0 && i.z >= 0 && i.x < rowLength && i.y < columnLength && i.z < maxHeight;
}

std::size_t Grinder::Flat(const glm::ivec3& i) const {
    // With rowLength 3 and columnLength 4, slot (2, 1, 1) is (1 * 3 + 2) * 4 + 1 = 21.
    // FindMoneyIndex loops in the same order and so walks the vector front to back.
    return static_cast<std::size_t>((i.z * rowLength + i.x) * columnLength + i.y);
}

glm::vec3 Grinder::SlotPosition(const glm::ivec3& i) const {
    const glm::vec3 start = gridStartPoint ? gridStartPoint->position() : transform().position();
    // The offsets run along the world axes, whatever the grinder's rotation. With distances of 1,
    // slot (1, 2, 3) lies at start + (1, 3, 2).
    return start + glm::vec3(distanceBetweenColumn * static_cast<float>(i.x),
                             distanceBetweenHeight * static_cast<float>(i.z),
                             distanceBetweenRow * static_cast<float>(i.y));
}

eng::GameObject* Grinder::Slot(const glm::ivec3& index) const {
    return InGrid(index) ? _moneyGrid[Flat(index)].Get() : nullptr;
}

void Grinder::FreeSlot(const glm::ivec3& index, const eng::GameObject* occupant) {
    // The occupant test keeps a late call from freeing a slot that has since gone to another
    // object.
    if (InGrid(index) && _moneyGrid[Flat(index)].Get() == occupant) {
        _moneyGrid[Flat(index)] = nullptr;
    }
}

glm::ivec3 Grinder::FindMoneyIndex() const {
    for (int z = 0; z < maxHeight; ++z) {
        for (int x = 0; x < rowLength; ++x) {
            for (int y = 0; y < columnLength; ++y) {
                // A slot whose money went back to the pool some other way (level end) is free too.
                const eng::GameObject* occupant = _moneyGrid[Flat({x, y, z})].Get();
                if (!occupant || !occupant->activeInHierarchy()) {
                    return {x, y, z};
                }
            }
        }
    }
    return kNoSlot;
}

void Grinder::EmitParticle(const glm::vec4& color) {
    if (!grinderEmitTimer.Done()) {
        return;
    }
    if (ParticleBurst* particles = particleSystem.Get()) {
        particles->startColor = color;
        particles->Play();
    }
    VibrationManager::Haptic(Setting::Instance->grinderHaptic, 0.1f);
    GameplayHooks::GrinderWorkEvent.Invoke();
}

void Grinder::CreateMoney(BigMoney amount) {
    glm::ivec3 index = FindMoneyIndex();
    // The 999 of kNoSlot is above the 998 that the content reader allows for rowLength, so x alone
    // tells a full grid.
    const bool connected = index.x < rowLength;
    glm::vec3 target;
    if (connected) {
        target = SlotPosition(index);
    } else {
        // On top of the full pile, spread over its columns, a few layers at most.
        const int perLayer = std::max(1, rowLength * columnLength);
        const int n = _overflowCount++;
        // With rowLength 3 and columnLength 4 a layer holds 12: n = 17 goes to x = 5 / 4 = 1, y =
        // 1, one layer above the lowest overflow layer. At n = 36 the three layers start over.
        const glm::ivec3 above{(n % perLayer) / std::max(1, columnLength), n % std::max(1, columnLength),
                               maxHeight + (n / perLayer) % 3};
        target = SlotPosition(above);
    }

    const eng::ContentLibrary* content = eng::ContentLibrary::Current();
    const eng::Template* prefab = content ? content->FindTemplate(Setting::Instance->moneyPrefab) : nullptr;
    // Leaving here keeps the grid unchanged, as the slot is marked only once an object is in hand.
    if (!prefab || !Murn::PrefabPoolSystem::PoolExists(*prefab)) {
        eng::Log::Error("Grinder: no money pool for the template '" + Setting::Instance->moneyPrefab + "'");
        return;
    }
    const glm::vec3 start = animPoint0 ? animPoint0->position() : transform().position();
    eng::GameObject* go =
        Murn::PrefabPoolSystem::GetObject(*prefab, start, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    eng::Tweens::Kill(go); // an instance the pool recycled may still be on its old way
    if (connected) {
        // Marked at take-off, so money made during this flight picks another slot.
        _moneyGrid[Flat(index)] = go;
    } else {
        // Lies outside the grid, so Slot and FreeSlot do nothing for an overflow object.
        index = kNoSlot;
    }
    auto* body = go->GetComponent<eng::Rigidbody>();
    // Kinematic in flight, so that the tweens alone move it; the callback gives it back to the
    // simulation at rest.
    if (body) {
        body->SetIsKinematic(true);
    }
    eng::Transform* t = &go->transform();
    const glm::vec3 via = animPoint1 ? animPoint1->position() : start;
    auto move = [t](glm::vec3 end, float duration) {
        return eng::Tweens::To<glm::vec3>([t] { return t->position(); },
                                          [t](glm::vec3 v) { t->SetPosition(v); }, end, duration)
            .SetEase(eng::Ease::Linear);
    };
    const eng::Ref<eng::Rigidbody> bodyRef(body);
    eng::Tweens::NewSequence()
        .Append(move(via, 0.5f))
        .Append(move(target, 0.25f))
        .AppendCallback([bodyRef] {
            if (eng::Rigidbody* b = bodyRef.Get()) {
                b->SetIsKinematic(false);
                b->SetVelocity(glm::vec3(0.0f));
            }
        })
        .SetTarget(go);

    if (Money* money = go->GetComponent<Money>()) {
        money->addAmount = amount;
        money->grinder = this;
        money->index = index;
        money->isConnectedToGrinder = connected;
    }
    // Grows to full size during the first 0.1 s of the flight. Bound to the object like the
    // sequence, so Tweens::Kill ends both when the instance is reused.
    t->SetLocalScale(glm::vec3(0.0f));
    eng::Tweens::To<glm::vec3>([t] { return t->localScale(); }, [t](glm::vec3 v) { t->SetLocalScale(v); },
                               glm::vec3(1.0f), 0.1f)
        .SetTarget(go);
    GameplayHooks::MoneyCreatedEvent.Invoke(amount);
}

Grinder* Grinder::FirstEnabled() {
    Grinder* first = nullptr;
    eng::EnabledSet<Grinder>::OfType().ForEach([&first](Grinder& g) {
        if (!first) {
            first = &g;
        }
    });
    return first;
}

void Grinder::OnEnable() {
    eng::EnabledSet<Grinder>::OfType().Add(*this);
    // Starts with every slot empty: enabling the grinder again forgets who stood where.
    _moneyGrid.assign(static_cast<std::size_t>(std::max(0, rowLength * columnLength * maxHeight)),
                      eng::Ref<eng::GameObject>());
    _overflowCount = 0;
    if (GrinderPopUp* popUp = grinderPopUp.Get()) {
        popUp->ClosePopUp();
    }
    grinderEmitTimer = Murn::Timer(Setting::Instance->grinderParticleTime);
}

void Grinder::OnDisable() {
    eng::EnabledSet<Grinder>::OfType().Remove(*this);
}

void Grinder::OnFrame() {
    grinderEmitTimer.Update(eng::Time::deltaTime());
}
