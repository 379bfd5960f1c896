#pragma once
// Marks where a level's key is placed; the hole returns over it when the level is complete.
// In a developer run (--dev, F3) it shows as a red wire sphere of radius 1 in the debug overlay.
#include "framework/MurnDebug.h"
#include "framework/MurnMonoBehaviour.h"

class LevelKeySpawnPose : public Murn::MurnMonoBehaviour {
public:
    [[nodiscard]] const char* TypeName() const override { return "LevelKeySpawnPose"; }
    [[nodiscard]] uint8_t Phases() const override {
        return Murn::MurnDebug::overlay ? kFramePhase : 0;
    } // read when the marker comes to life
    void OnFrame() override {
        Murn::MurnDebug::DrawWireSphere(transform().position(), 1.0f, {1.0f, 0.0f, 0.0f, 1.0f});
    }
};
