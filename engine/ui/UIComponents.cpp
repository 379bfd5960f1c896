/*
 * Teaches the component registry to fill interface components from content entries. Each
 * registration pairs a type name with, where there are fields to set, a reader that moves the
 * entry's values into the component. An optional field that is absent leaves the member as it was,
 * so the defaults in the component headers are also the content defaults. Order matters inside
 * some readers, where a later field refines or is checked against an earlier one. Faults found
 * here are recorded on the reader, and reading then goes on with the remaining fields.
 */
#include "engine/ui/UIComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldReader.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CutoutMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/JoystickImage.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITextures.h"

#include <array>

namespace eng {

namespace {

// The strings in this table and the three after it are the spellings content uses for these enums.
// Renaming one breaks existing content, and a new enum value cannot be named in content until it
// has a row and the array's size is raised.
constexpr std::array<EnumName<TextAnchor>, 9> kAnchors{{{"UpperLeft", TextAnchor::UpperLeft},
                                                        {"UpperCenter", TextAnchor::UpperCenter},
                                                        {"UpperRight", TextAnchor::UpperRight},
                                                        {"MiddleLeft", TextAnchor::MiddleLeft},
                                                        {"MiddleCenter", TextAnchor::MiddleCenter},
                                                        {"MiddleRight", TextAnchor::MiddleRight},
                                                        {"LowerLeft", TextAnchor::LowerLeft},
                                                        {"LowerCenter", TextAnchor::LowerCenter},
                                                        {"LowerRight", TextAnchor::LowerRight}}};
constexpr std::array<EnumName<Text::Effect>, 3> kEffects{
    {{"None", Text::Effect::None}, {"Outline", Text::Effect::Outline}, {"Shadow", Text::Effect::Shadow}}};
constexpr std::array<EnumName<Image::Type>, 2> kImageTypes{
    {{"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced}}};
constexpr std::array<EnumName<Slider::Direction>, 4> kDirections{
    {{"LeftToRight", Slider::Direction::LeftToRight},
     {"RightToLeft", Slider::Direction::RightToLeft},
     {"TopToBottom", Slider::Direction::TopToBottom},
     {"BottomToTop", Slider::Direction::BottomToTop}}};

// Shared by Image, RawImage, Text and JoystickImage, which call it before their own fields. Text's
// constructor turns raycastTarget off, so a text entry without that field stays untouchable while
// one that sets it to true catches touches.
void ReadGraphic(Graphic& g, FieldReader& r) {
    r.OptionalField("color", g.color);
    r.OptionalField("raycastTarget", g.raycastTarget);
}

void ReadSelectable(Selectable& s, FieldReader& r) {
    r.OptionalField("interactable", s.interactable);
    // The reference is asked for only when the entry has the field. Left unset, the control tints
    // the graphic on its own object, so absence is a valid choice and not an error.
    if (r.Has("targetGraphic")) {
        r.ComponentReference("targetGraphic", s.targetGraphic);
    }
    r.OptionalField("normalColor", s.normalColor);
    r.OptionalField("pressedColor", s.pressedColor);
    r.OptionalField("disabledColor", s.disabledColor);
}

} // namespace

void RegisterUIEngineComponents(ComponentRegistry& registry) {
    registry.RegisterComponent<RectTransform>("RectTransform", [](RectTransform& t, FieldReader& r) {
        bool stretch = false;
        r.OptionalField("stretch", stretch); // shorthand: fill the parent; the fields below refine it
        // Stretching comes first because it would otherwise overwrite the explicit fields. An
        // entry with stretch and an anchorMax of its own fills the parent except for that changed
        // anchor.
        if (stretch) {
            t.Stretch();
        }
        r.OptionalField("anchorMin", t.anchorMin);
        r.OptionalField("anchorMax", t.anchorMax);
        r.OptionalField("pivot", t.pivot);
        r.OptionalField("anchoredPosition", t.anchoredPosition);
        r.OptionalField("sizeDelta", t.sizeDelta);
    });
    registry.RegisterComponent<Canvas>(
        "Canvas", [](Canvas& c, FieldReader& r) { r.OptionalField("sortOrder", c.sortOrder); });
    registry.RegisterComponent<CanvasGroup>("CanvasGroup", [](CanvasGroup& g, FieldReader& r) {
        r.OptionalField("alpha", g.alpha);
        r.OptionalField("interactable", g.interactable);
        r.OptionalField("blocksRaycasts", g.blocksRaycasts);
    });
    // No reader is passed, since the component has no fields of its own to set.
    registry.RegisterComponent<SafeArea>("SafeArea");
    registry.RegisterComponent<CutoutMask>("CutoutMask", [](CutoutMask& c, FieldReader& r) {
        if (r.Has("fitTarget")) {
            r.ComponentReference("fitTarget", c.fitTarget);
        }
    });
    registry.RegisterComponent<Image>("Image", [](Image& image, FieldReader& r) {
        ReadGraphic(image, r);
        std::string sprite;
        r.OptionalField("sprite", sprite);
        // SetSprite runs even when the entry has no sprite field, then with the empty name the
        // local started with. A refusal is reported against the "sprite" field and does not stop
        // the type and border below from being read.
        if (!image.SetSprite(sprite)) {
            std::string known;
            for (const auto& n : UITextures::BuiltInNames()) {
                // The separator goes before every name but the first, so two names a and b come
                // out as "a, b".
                known += (known.empty() ? "" : ", ") + n;
            }
            r.AddError(r.Context("sprite").Error("no built-in image named \"" + sprite +
                                                 "\" (known: " + known + ")"));
        }
        // "imageType": the entry's own "type" names the component.
        r.OptionalField("imageType", image.type, std::span<const EnumName<Image::Type>>(kImageTypes));
        r.OptionalField("sliceBorder", image.sliceBorder);
    });
    // Only the tint, touch flag and uvRect come from content; no texture is read here.
    registry.RegisterComponent<RawImage>("RawImage", [](RawImage& image, FieldReader& r) {
        ReadGraphic(image, r);
        r.OptionalField("uvRect", image.uvRect);
    });
    registry.RegisterComponent<Text>("Text", [](Text& t, FieldReader& r) {
        ReadGraphic(t, r);
        r.OptionalField("text", t.text);
        r.OptionalField("fontSize", t.style.fontSize);
        r.OptionalField("bold", t.style.bold);
        r.OptionalField("alignment", t.style.alignment, std::span<const EnumName<TextAnchor>>(kAnchors));
        r.OptionalField("wrap", t.style.wrap);
        r.OptionalField("lineSpacing", t.style.lineSpacing);
        r.OptionalField("bestFit", t.bestFit);
        r.OptionalField("minFontSize", t.minFontSize);
        r.OptionalField("effect", t.effect, std::span<const EnumName<Text::Effect>>(kEffects));
        r.OptionalField("effectColor", t.effectColor);
        r.OptionalField("effectDistance", t.effectDistance);
    });
    registry.RegisterComponent<Button>("Button", [](Button& b, FieldReader& r) {
        ReadSelectable(b, r);
        // The calls go into the event's persistent list, so they belong to the button's content
        // and not to listeners added by code. ReadUICalls records malformed entries on the reader.
        ReadUICalls(r, "onClick", b.onClick->persistentCalls);
    });
    registry.RegisterComponent<Slider>("Slider", [](Slider& s, FieldReader& r) {
        ReadSelectable(s, r);
        if (r.Has("fillRect")) {
            r.ComponentReference("fillRect", s.fillRect);
        }
        if (r.Has("handleRect")) {
            r.ComponentReference("handleRect", s.handleRect);
        }
        r.OptionalField("direction", s.direction, std::span<const EnumName<Slider::Direction>>(kDirections));
        r.OptionalField("minValue", s.minValue);
        r.OptionalField("maxValue", s.maxValue);
        r.OptionalField("wholeNumbers", s.wholeNumbers);
        // The starting value defaults to the minValue just read, not to the member's initial 0:
        // with minValue 5 and no "value" the slider starts from 5. It is set last, once the range,
        // the rounding, the direction and both rectangles are known, and without notifying, so
        // loading content does not run onValueChanged.
        float value = s.minValue;
        r.OptionalField("value", value);
        s.SetValueWithoutNotify(value);
    });
    registry.RegisterComponent<Animator>("Animator", [](Animator& a, FieldReader& r) {
        // The states have to be read before defaultState, whose check looks the name up among
        // them. Read the other way round, a valid name would be reported as unknown.
        Animator::ReadStates(r, a.states);
        r.OptionalField("defaultState", a.defaultState);
        // An empty name means no default was chosen and passes unchecked. With only states "Idle"
        // and "Open", a default of "Close" is recorded as an error, yet the name stays in the
        // component.
        if (!a.defaultState.empty() && !a.HasState(a.defaultState)) {
            r.AddError(
                r.Context("defaultState").Error("no state named '" + a.defaultState + "' in 'states'"));
        }
        r.OptionalField("unscaledTime", a.unscaledTime);
        r.OptionalField("keepStateOnDisable", a.keepStateOnDisable);
        static constexpr std::array<EnumName<AnimatorCulling>, 2> kCulling{
            {{"AlwaysAnimate", AnimatorCulling::AlwaysAnimate},
             {"CullOutOfView", AnimatorCulling::CullOutOfView}}};
        r.OptionalField("cullingMode", a.cullingMode, std::span<const EnumName<AnimatorCulling>>(kCulling));
    });
    // Its states are values: a copy has its own, and its play state starts at every enable.
    registry.AllowCopies<Animator>("Animator");
    registry.RegisterComponent<JoystickImage>("JoystickImage", [](JoystickImage& j, FieldReader& r) {
        ReadGraphic(j, r);
        if (r.Has("joystick")) {
            r.ComponentReference("joystick", j.joystick);
        }
        r.OptionalField("baseSize", j.baseSize);
        r.OptionalField("knobSize", j.knobSize);
        r.OptionalField("knobColor", j.knobColor);
    });
}

} // namespace eng
