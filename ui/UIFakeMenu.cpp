#include "ui/UIFakeMenu.h"

#include "core/GameManager.h"
#include "engine/ui/UIScreen.h"
#include "engine/ui/UITextures.h"
#include "gameplay/GameplayHooks.h"
#include "ui/UIPanel.h"

#include <cmath>

void UIFakeMenu::OnCreate() {
    eng::Ref<UIFakeMenu> self(this);
    GameManager::FakeMenuTurnOn = [self] {
        if (UIFakeMenu* menu = self.Get()) {
            menu->TurnOn();
        }
    };
    GameplayHooks::FakeMenuTurnOff = [self] {
        if (UIFakeMenu* menu = self.Get()) {
            menu->TurnOff();
        }
    };
}

void UIFakeMenu::OnDestroy() {
    GameManager::FakeMenuTurnOn = nullptr;
    GameplayHooks::FakeMenuTurnOff = nullptr;
    if (renderTexture != 0) {
        eng::UITextures::Get().Release(renderTexture);
        renderTexture = 0;
    }
}

void UIFakeMenu::TurnOn() {
    SetPanelActive(parent, true);
    eng::UITextures& textures = eng::UITextures::Get();
    // The game's picture is the letterboxed viewport, not the whole window.
    const glm::vec4 viewport = eng::UIScreen::Viewport();
    const int width = static_cast<int>(std::lround(viewport.z));
    const int height = static_cast<int>(std::lround(viewport.w));
    // The last change's texture serves again while the picture keeps its size: a new one
    // would cost the renderer a new framebuffer at every level change.
    const eng::UITexture* current = renderTexture != 0 ? textures.Texture(renderTexture) : nullptr;
    if (!current || current->width != width || current->height != height) {
        if (renderTexture != 0) {
            textures.Release(renderTexture);
        }
        renderTexture = textures.CreateRenderTexture(width, height, 1);
    }
    if (eng::RawImage* image = rawImage.Get()) {
        image->texture = renderTexture;
    }
    // The renderer draws the camera into it once, at this frame's draw, before the old level
    // is unloaded at the end of the frame.
    textures.RequestCapture(renderTexture);
}

void UIFakeMenu::TurnOff() {
    SetPanelActive(parent, false);
}
