#pragma once
// The frozen picture that covers a level exchange: when a level ends it captures the camera's
// last picture of the old level into a screen-sized render texture and shows it over
// everything until the new level's hole starts.
#include "engine/GameObject.h"
#include "engine/ui/RawImage.h"
#include "framework/Singleton.h"

class UIFakeMenu : public Murn::Singleton<UIFakeMenu> {
public:
    // It takes part in no loop phase: the frame loop passes it by.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "UIFakeMenu"; }

    eng::Ref<eng::GameObject> parent;
    int renderTexture = 0; // UITextures id of the last capture; 0 before the first
    eng::Ref<eng::RawImage> rawImage;

    // Shows the panel with a new capture of the current picture (the previous one is released).
    void TurnOn();
    void TurnOff();

    // Installs the seams: the level end's TurnOn (GameManager::FakeMenuTurnOn) and the new
    // hole's TurnOff (GameplayHooks::FakeMenuTurnOff).
    void OnCreate() override;
    void OnDestroy() override;
};
