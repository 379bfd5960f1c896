#pragma once
// The sound and music switches of the settings panel, beside the haptics switch and drawn like
// it: a tap flips the switch, a red line over the icon shows it is off. Unlike haptics, both are
// remembered across runs (AudioSettings, under their own key of the store). `--mute` silences a
// run without touching them.
#include "engine/GameObject.h"
#include "framework/MurnMonoBehaviour.h"

class UIAudioSwitches : public Murn::MurnMonoBehaviour {
public:
    [[nodiscard]] const char* TypeName() const override { return "UIAudioSwitches"; }
    [[nodiscard]] uint8_t Phases() const override { return 0; }

    eng::Ref<eng::GameObject> soundLine; // strike-through over the sound icon: visible while off
    eng::Ref<eng::GameObject> musicLine;

    void SoundButton();
    void MusicButton();

    void OnEnable() override;

private:
    void Save() const;
    void ShowLines();
};
