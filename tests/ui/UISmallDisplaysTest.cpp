// The emoji table, the frame-rate label, the loading screen and the start-up transition.
#include "engine/ui/UIDrawList.h"
#include "tests/ui/UITestScene.h"
#include "ui/Emoji.h"
#include "ui/FPSDisplay.h"
#include "ui/Transition.h"
#include "ui/UILoadingManager.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// The odd cases follow from pairing colons left to right. In "12:30 :100:" the first colon pairs
// with the one before 100, so "30 " is an unknown code and vanishes; "100" is then read as text
// and the last colon, having no partner, is dropped, which leaves "12100".
TEST(Emoji, TranslatesCodesAndDropsWhatIsNotACode) {
    struct Case {
        const char* in;
        const char* out;
    };
    for (const Case& c : {Case{"hot :fire::fire:!", "hot \U0001F525\U0001F525!"},
                          Case{"a :nothing: b", "a  b"}, Case{"a:b", "ab"}, Case{"::", ""},
                          Case{"x :smile: :joy: :sweat_smile:", "x \U0001F604 \U0001F602 \U0001F605"},
                          Case{"rich :moneybag:", "rich \U0001F4B0"}, Case{"done:", "done"}, Case{"", ""},
                          Case{"12:30 :100:", "12100"}}) {
        const std::string in = c.in;
        EXPECT_EQ(Emoji::Translate(in), c.out) << c.in;
        EXPECT_EQ(in, c.in) << "the input stays as it was";
    }
    std::set<std::string> codes;
    for (const auto& [code, emoji] : Emoji::Entries()) {
        // A map built from the table keeps just one entry per code, so a duplicate would go
        // unnoticed there; the failed insert reports it here.
        EXPECT_TRUE(codes.insert(code).second) << code;
        EXPECT_FALSE(emoji.empty());
    }
    EXPECT_EQ(codes.size(), 27u);
}

TEST(FPSDisplay, SmoothsTheUnscaledFrameTimeAndDrawsItsLabel) {
    uitest::UITestScene ui;
    auto* fps = ui.engine->CreateGameObject("FPS")->AddComponent<FPSDisplay>();
    ui.Frames(1);
    // One frame of 1/60 s moves the average a tenth of the way from 0, to 1/600 s, hence 600.
    EXPECT_EQ(fps->text(), "(600 fps)") << "the average starts from 0";
    ui.engine->timeScale = 0.0f; // a paused game still counts
    // Each frame leaves nine tenths of the gap, so after 300 more the average is 1/60 s for all
    // practical purposes.
    ui.Frames(300);
    EXPECT_EQ(fps->text(), "(60 fps)");
    EXPECT_EQ(FPSDisplay::Format(59.5f), "(60 fps)");
    EXPECT_EQ(FPSDisplay::Format(1.0f / 0.0f), "(\u221E fps)");

    int glyphs = 0;
    for (const eng::UIQuad& q : eng::UIDrawList::Current().quads) {
        // Glyph quads are told apart by their texture; their x range must stay in the label's
        // default rectangle, 20 to 20 + 200.
        if (q.texture == 1) {
            ++glyphs;
            EXPECT_GE(q.min.x, 20.0f);
            EXPECT_LE(q.max.x, 220.0f);
        }
    }
    EXPECT_EQ(glyphs, 7) << "(60 fps) has seven visible glyphs";
    fps->gameObject()->SetActive(false);
    // No frame runs in between, so disabling the label has to clear its quads at once.
    EXPECT_TRUE(eng::UIDrawList::Current().quads.empty());
}

TEST(UILoadingManager, ComesUpWhenAScenesGoesAndDownWhenOneLoadsExceptForIgnoredScenes) {
    uitest::UITestScene ui;
    for (const char* name : {"A", "B"}) {
        ui.engine->RegisterScene(name, [](eng::Scene&) {});
    }
    eng::GameObject* panel = ui.engine->CreateGameObject("Loading");
    eng::GameObject* host = ui.engine->CreateGameObject("Loader");
    // The host stays inactive until the panel and the ignored list are set, so the component is
    // first enabled with both in place.
    host->SetActive(false);
    auto* loading = host->AddComponent<UILoadingManager>();
    loading->parent = panel;
    loading->ignoredSceneList = {"B"};
    host->SetActive(true);
    ui.Frames(1);
    EXPECT_TRUE(panel->activeSelf()) << "scenes loaded before it watched are no news";

    ui.engine->LoadSceneAdditive("A");
    ui.Frames(1);
    EXPECT_FALSE(panel->activeSelf());
    ui.engine->UnloadSceneAsync("A");
    ui.Frames(1);
    EXPECT_TRUE(panel->activeSelf());
    ui.engine->LoadSceneAdditive("B");
    ui.Frames(1);
    EXPECT_TRUE(panel->activeSelf()) << "B is ignored";
    // A level exchanged within one frame: unloaded, then loaded, the screen ends down.
    ui.engine->LoadSceneAdditive("A");
    // This frame lets the first load be noticed on its own, so that the next one sees just the
    // unload and load together.
    ui.Frames(1);
    ui.engine->UnloadSceneAsync("A");
    ui.engine->LoadSceneAdditive("A");
    ui.Frames(1);
    EXPECT_FALSE(panel->activeSelf());
}

TEST(Transition, ReplacesEveryLoadedSceneWithTheNextInTheBuildOrder) {
    uitest::UITestScene ui;
    ui.engine->RegisterScene("Boot", [](eng::Scene& scene) {
        eng::Engine::Current()->CreateGameObjectIn("Transition", scene)->AddComponent<Transition>();
    });
    ui.engine->RegisterScene("Side", [](eng::Scene&) {});
    ui.engine->RegisterScene("Game", [](eng::Scene&) {});
    // Side is left out of the build order and loaded beside Boot, which shows that the transition
    // clears scenes it does not come from.
    ui.engine->SetBuildOrder({"Boot", "Game"});
    ui.engine->LoadSceneAsync(0);
    ui.engine->LoadSceneAdditive("Side");
    ui.Frames(2);
    std::vector<std::string> names;
    for (const eng::Scene* scene : ui.engine->loadedScenes()) {
        names.push_back(scene->name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Game"}));
}

} // namespace
