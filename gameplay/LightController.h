#pragma once
// Switches the level light's shadows from the remote configuration: hard shadows when the
// publisher turns them on, none otherwise.
#include "core/RemoteManager.h"
#include "engine/Object.h"
#include "engine/graphics/Light.h"
#include "framework/MurnMonoBehaviour.h"

class LightController : public Murn::MurnMonoBehaviour {
public:
    // Driven by triggers and calls only: it takes part in no loop phase.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "LightController"; }

    eng::Ref<eng::Light> light;

    void OnCreate() override {
        if (eng::Light* l = light.Get()) {
            l->shadows = RemoteManager::CastShadow ? eng::LightShadows::Hard : eng::LightShadows::None;
        }
    }
};
