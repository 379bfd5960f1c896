#pragma once
// Publishes the camera that gameplay and interface code use for directions, projections and
// facing (MurnCamera::Current): the camera on the same object, once it is created.
#include "engine/Object.h"
#include "engine/graphics/Camera.h"
#include "framework/MurnMonoBehaviour.h"

class MurnCamera : public Murn::MurnMonoBehaviour {
public:
    // Driven by triggers and calls only: it takes part in no loop phase.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "MurnCamera"; }

    static inline eng::Ref<eng::Camera> Current;
    [[nodiscard]] static eng::Camera* CurrentCamera() { return Current.Get(); }
    static void ChangeCamera(eng::Camera* cam) { Current = cam; }

    void OnCreate() override { Current = gameObject()->GetComponent<eng::Camera>(); }
};
