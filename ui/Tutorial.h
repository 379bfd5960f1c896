#pragma once
// Highlights one button of the interface: the screen darkens except for a cut-out over the
// button, the cut-out zooms in onto it, a hand points at it, and the highlight waits for the
// press. The highlight carries a button of its own that shares the highlighted button's click
// event, so the press both does the button's normal work and ends the highlight; then the
// completion callback runs. While the cut-out zooms in it is still far bigger than the button
// (it covers the whole screen at first), so the highlight takes no press until it has landed on
// the button: a thumb coming down on the darkened world buys nothing. The game itself starts no
// highlight: whoever wants one calls ActiveTutorialButton, and Dismiss takes it down unpressed.
//
// The overlay: `tutorialPanel` holds the darkening Image; `mask`, a child of it, carries a
// Button, an Image (the cut-out's shape, usually see-through) and a CutoutMask; `handle` is the
// pointing hand.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CutoutMask.h"
#include "engine/ui/Image.h"

#include <functional>

namespace Murn {

class Tutorial : public eng::Behaviour {
public:
    static constexpr float kZoomFrom = 10.0f;
    static constexpr float kZoomSeconds = 0.2f;

    [[nodiscard]] const char* TypeName() const override { return "Tutorial"; }
    [[nodiscard]] uint8_t Phases() const override { return 0; }

    eng::Ref<eng::GameObject> tutorialPanel;
    eng::Ref<eng::GameObject> mask;
    eng::Ref<eng::GameObject> handle;

    // Highlights `button` until it is pressed through the highlight; completeFunction runs after
    // the button's own listeners on that press and on every later press of the button.
    void ActiveTutorialButton(eng::Button* button, std::function<void()> completeFunction);
    // Takes the highlight down without a press (the button went away under it).
    void Dismiss();
    [[nodiscard]] bool showing() const;

    void OnCreate() override;

private:
    eng::Ref<eng::Button> _button;
    eng::Ref<eng::Image> _image;
    eng::Ref<eng::CutoutMask> _unmask;
};

} // namespace Murn
