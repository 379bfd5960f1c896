#pragma once
// The short "LEVEL N" banner that greets every level when it starts. The banner's Animator
// state "BannerShow" grows it in, holds it and hides it again.
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/MurnMonoBehaviour.h"

class UILevelBanner : public Murn::MurnMonoBehaviour {
public:
    // It takes part in no loop phase: the frame loop passes it by.
    [[nodiscard]] uint8_t Phases() const override { return 0; }
    [[nodiscard]] const char* TypeName() const override { return "UILevelBanner"; }

    eng::Ref<eng::GameObject> banner;
    eng::Ref<eng::Text> text;

    void Show();

    void OnEnable() override;
    void OnDisable() override;
};
