/*
 * Both buttons take the same path: flip the flag in the engine's audio, store the flags, then
 * redraw the lines from the audio's state. The audio holds the switches and this component keeps
 * no copy, so the lines are set from the value in force. Without a current engine the calls do
 * nothing.
 */
#include "ui/UIAudioSwitches.h"

#include "core/AudioSettings.h"
#include "core/Data.h"
#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "ui/SoundManager.h"

namespace {
eng::Audio* CurrentAudio() {
    eng::Engine* engine = eng::Engine::Current();
    return engine ? &engine->audio() : nullptr;
}
} // namespace

void UIAudioSwitches::SoundButton() {
    eng::Audio* audio = CurrentAudio();
    if (!audio) {
        return;
    }
    audio->SetSoundOn(!audio->soundOn());
    Log(std::string("Sound: ") + (audio->soundOn() ? "True" : "False"));
    Save();
    ShowLines();
    // The tap of the switch itself went unheard while sounds were off: give it now as feedback.
    if (audio->soundOn()) {
        // This has to follow SetSoundOn, because Cue plays nothing while sounds are switched off.
        if (SoundManager* sounds = eng::Engine::Current()->FindObjectOfType<SoundManager>()) {
            sounds->Cue("ButtonTap");
        }
    }
}

void UIAudioSwitches::MusicButton() {
    eng::Audio* audio = CurrentAudio();
    if (!audio) {
        return;
    }
    audio->SetMusicOn(!audio->musicOn());
    Log(std::string("Music: ") + (audio->musicOn() ? "True" : "False"));
    Save();
    ShowLines();
}

void UIAudioSwitches::OnEnable() {
    // The lines are redrawn on each enable, since the scene's initial line state need not match
    // the stored switches.
    ShowLines();
}

void UIAudioSwitches::Save() const {
    const eng::Audio* audio = CurrentAudio();
    // Both flags are written whichever one was tapped; without a store the flip still takes effect
    // but is not saved.
    if (eng::KeyValueStore* store = Murn::DataManager::Store(); store && audio) {
        AudioSettings{audio->soundOn(), audio->musicOn()}.Save(*store);
    }
}

void UIAudioSwitches::ShowLines() {
    const eng::Audio* audio = CurrentAudio();
    if (!audio) {
        return;
    }
    if (eng::GameObject* line = soundLine.Get()) {
        // The line means "off", so its visibility is the inverse of the flag.
        line->SetActive(!audio->soundOn());
    }
    if (eng::GameObject* line = musicLine.Get()) {
        line->SetActive(!audio->musicOn());
    }
}
