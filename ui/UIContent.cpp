/*
 * Ties the names used in interface content to C++ classes, fields and methods.
 * RegisterUIComponents first fills the default action table, which maps a text such as
 * "UIAdvertCard.CloseButton" to a method. It then gives the registry each component's type name
 * and, where the component has content fields, a function that reads them into an instance. The
 * quoted names are a contract with content: a C++ member can be renamed freely, but a changed
 * string no longer matches the content that uses it.
 */
#include "ui/UIContent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/FieldReader.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIActions.h"
#include "engine/ui/UISystem.h"
#include "framework/Extension.h"
#include "ui/FPSDisplay.h"
#include "ui/Onboarding.h"
#include "ui/SoundManager.h"
#include "ui/Transition.h"
#include "ui/Tutorial.h"
#include "ui/UIAdvertCard.h"
#include "ui/UIAudioSwitches.h"
#include "ui/UIConfetti.h"
#include "ui/UIDevControls.h"
#include "ui/UIFailureMenuManager.h"
#include "ui/UIFakeMenu.h"
#include "ui/UIIngameMenuManager.h"
#include "ui/UILevelBanner.h"
#include "ui/UILevelSummary.h"
#include "ui/UILoadingManager.h"
#include "ui/UIMainMenuManager.h"
#include "ui/UIMoneyMenuManager.h"
#include "ui/UIParticle.h"
#include "ui/UISuccessMenuManager.h"
#include "ui/UpgradeArea.h"

namespace {

// Each action pairs a name with a pointer to a member of the class given as the type argument. The
// compiler checks that the method exists, but nothing ties the text to it, so a misspelt name
// shows up only when content asks for it.
void RegisterActions(eng::UIActions& actions) {
    using M = UIIngameMenuManager;
    actions.Register<M>("UIIngameMenuManager.OpenRestartSure", &M::OpenRestartSure);
    actions.Register<M>("UIIngameMenuManager.CloseRestartSure", &M::CloseRestartSure);
    actions.Register<M>("UIIngameMenuManager.Restart", &M::Restart);
    actions.Register<M>("UIIngameMenuManager.OpenGiveUpSure", &M::OpenGiveUpSure);
    actions.Register<M>("UIIngameMenuManager.CloseGiveUpSure", &M::CloseGiveUpSure);
    actions.Register<M>("UIIngameMenuManager.ConfirmGiveUp", &M::ConfirmGiveUp);
    actions.Register<M>("UIIngameMenuManager.SettingButton", &M::SettingButton);
    actions.Register<M>("UIIngameMenuManager.VibrationButton", &M::VibrationButton);
    actions.Register<M>("UIIngameMenuManager.SuccessButton", &M::SuccessButton);
    actions.Register<M>("UIIngameMenuManager.FailureButton", &M::FailureButton);
    actions.Register<M>("UIIngameMenuManager.AddMoney", &M::AddMoney);
    actions.Register<M>("UIIngameMenuManager.SpawnKey", &M::SpawnKey);
    // One action is made for each upgrade kind, so a kind added to UpgradeKinds gets its action
    // without a change here. A kind named "X" is reached as "UIIngameMenuManager.UpgradeX", so
    // changing a kind's name changes its action too.
    for (const UpgradeKindInfo& info : UpgradeKinds()) {
        // Copied out so that the lambda stored below holds the value itself and not a reference
        // into the table.
        const UpgradeKind kind = info.kind;
        // BuyUpgrade needs to know the kind, so it is bound into the callable, and content picks
        // the kind by the action's name alone.
        actions.RegisterCall<M>("UIIngameMenuManager.Upgrade" + std::string(info.name),
                                [kind](M& m) { m.BuyUpgrade(kind); });
    }
    actions.Register<M>("UIIngameMenuManager.CapacityBuffButton", &M::CapacityBuffButton);
    actions.Register<M>("UIIngameMenuManager.SizeBuffButton", &M::SizeBuffButton);
    actions.Register<M>("UIIngameMenuManager.SellBuffButton", &M::SellBuffButton);
    actions.Register<M>("UIIngameMenuManager.PopUpCapacityButton", &M::PopUpCapacityButton);
    actions.Register<M>("UIIngameMenuManager.PopUpRadiusButton", &M::PopUpRadiusButton);
    actions.Register<M>("UIIngameMenuManager.NoThanksButton", &M::NoThanksButton);
    actions.Register<M>("UIIngameMenuManager.DoublePopUpButton", &M::DoublePopUpButton);
    actions.Register<M>("UIIngameMenuManager.DoublePopUpClose", &M::DoublePopUpClose);
    // Actions of other components carry their own class as the type argument, which has to match
    // the class of the member pointer.
    actions.Register<UISuccessMenuManager>("UISuccessMenuManager.ContinueButton",
                                           &UISuccessMenuManager::ContinueButton);
    actions.Register<UIFailureMenuManager>("UIFailureMenuManager.TryAgainButton",
                                           &UIFailureMenuManager::TryAgainButton);
    // This is how a press on the card's close control arrives; the card's own `closeButton` field
    // only shows and hides the object.
    actions.Register<UIAdvertCard>("UIAdvertCard.CloseButton", &UIAdvertCard::CloseButton);
    actions.Register<UIAudioSwitches>("UIAudioSwitches.SoundButton", &UIAudioSwitches::SoundButton);
    actions.Register<UIAudioSwitches>("UIAudioSwitches.MusicButton", &UIAudioSwitches::MusicButton);
    // The cast fixes the signature to the form that takes an int32_t, which also settles the
    // choice if the method has other overloads.
    actions.Register<UIParticle>("UIParticle.CreateParticle",
                                 static_cast<void (UIParticle::*)(int32_t)>(&UIParticle::CreateParticle));
}

// Reads the same five fields for each upgrade kind into that kind's slot. A new kind therefore
// needs content fields under its own prefix but no new code here.
void ReadUpgradeShopFields(UIIngameMenuManager& m, eng::FieldReader& r) {
    // The fields stay named one by one in content; their names come from each kind's prefix.
    const auto field = [](const UpgradeKindInfo& info, const char* suffix) {
        // The suffix is appended as it stands, with no separator or change of case: a prefix "a"
        // with "ButtonMoneyText" gives "aButtonMoneyText".
        return std::string(info.contentPrefix) + suffix;
    };
    for (const UpgradeKindInfo& info : UpgradeKinds()) {
        // This has to be a reference: the reader stores into the component's own slot, and a copy
        // would be thrown away at the end of the pass.
        UIIngameMenuManager::UpgradeButton& b = m.upgradeButton(info.kind);
        // The reader call follows the field's type: ComponentReference fills a ref to a component,
        // ObjectReference a ref to a whole game object.
        r.ComponentReference(field(info, "Button"), b.button);
        r.ComponentReference(field(info, "ButtonMoneyText"), b.moneyText);
        r.ComponentReference(field(info, "ButtonLevelText"), b.levelText);
        r.ObjectReference(field(info, "ButtonMoneyVersion"), b.moneyVersion);
        r.ObjectReference(field(info, "ButtonRewardedVersion"), b.rewardedVersion);
    }
}

// The booster buttons and pop-ups of the HUD.
void ReadBoosterFields(UIIngameMenuManager& m, eng::FieldReader& r) {
    // From here on the keys repeat the member names letter for letter, so a field can be searched
    // for by one spelling in both content and code.
    r.ObjectReference("darkBackGround", m.darkBackGround);
    r.ComponentReference("capacityBuffButton", m.capacityBuffButton);
    r.ComponentReference("sizeBuffButton", m.sizeBuffButton);
    r.ObjectReference("activeCapacityBuffButtonImage", m.activeCapacityBuffButtonImage);
    r.ObjectReference("passiveCapacityBuffButtonImage", m.passiveCapacityBuffButtonImage);
    r.ObjectReference("activeSizeBuffButtonImage", m.activeSizeBuffButtonImage);
    r.ObjectReference("passiveSizeBuffButtonImage", m.passiveSizeBuffButtonImage);
    r.ComponentReference("capacityBuffTimerText", m.capacityBuffTimerText);
    r.ComponentReference("sizeBuffTimerText", m.sizeBuffTimerText);
    // Unlike `capacityBuffButton` and `sizeBuffButton`, which are component references,
    // `sellButton` is read as an object.
    r.ObjectReference("sellButton", m.sellButton);
    r.ObjectReference("sellPassiveView", m.sellPassiveView);
    r.ObjectReference("sellTimerObject", m.sellTimerObject);
    r.ComponentReference("sellTimerText", m.sellTimerText);
    r.ComponentReference("sellButtonText", m.sellButtonText);
    r.ObjectReference("popUpParent", m.popUpParent);
    r.ObjectReference("freeButtonVersion", m.freeButtonVersion);
    r.ObjectReference("rewardedButtonVersion", m.rewardedButtonVersion);
    r.ObjectReference("sizePopUpParent", m.sizePopUpParent);
    r.ObjectReference("capacityPopUpParent", m.capacityPopUpParent);
    r.ObjectReference("doublePopUpParent", m.doublePopUpParent);
    r.ComponentReference("doublePopUpText", m.doublePopUpText);
    r.ObjectReference("doublePopUpNoThanksButton", m.doublePopUpNoThanksButton);
}

} // namespace

// It has to run before content that uses these names is read. Besides the registry it is given, it
// writes to the default action table and to a static hook, so its effects reach beyond that
// registry.
void RegisterUIComponents(eng::ComponentRegistry& registry) {
    // The calls are checked while content is read, so they are registered with the components.
    RegisterActions(eng::UIActions::Default());
    // The framework's pointer-over-interface test is the interface's hit test at the pointer.
    Murn::Extension::PointerOverUIHook = [] {
        // The position is read when the hook is called, not when it is set, so each test uses the
        // pointer's current place. The lambda captures nothing and so depends on no object's
        // lifetime.
        return eng::UISystem::IsPointOverUI(eng::Input::Get().pointerPosition());
    };

    // The string is the type name that content uses. The function beside it gets the instance to
    // fill and a reader over its content fields.
    registry.RegisterComponent<UIIngameMenuManager>(
        "UIIngameMenuManager", [](UIIngameMenuManager& m, eng::FieldReader& r) {
            r.ObjectReference("parent", m.parent);
            r.ObjectReference("upgradeMenuParent", m.upgradeMenuParent);
            r.ComponentReference("levelText", m.levelText);
            r.ObjectReference("sureParent", m.sureParent);
            r.ObjectReference("giveUpSureParent", m.giveUpSureParent);
            r.ComponentReference("resetText", m.resetText);
            r.ComponentReference("joystick", m.joystick);
            r.ComponentReference("progressBar", m.progressBar);
            r.ObjectReference("settingButton", m.settingButton);
            r.ObjectReference("hapticLine", m.hapticLine);
            // The remaining fields are read by two helpers on the same reader; without these calls
            // the shop and booster refs would stay empty.
            ReadUpgradeShopFields(m, r);
            ReadBoosterFields(m, r);
        });
    // Registered by name alone, with no reader, so no fields are taken from content for it here.
    registry.RegisterComponent<UpgradeArea>("UpgradeArea");
    // SoundManager has no content fields either: its sound table is a separate asset, named by
    // kTableAsset.
    registry.RegisterComponent<SoundManager>("SoundManager");
    registry.RegisterComponent<UIAudioSwitches>("UIAudioSwitches",
                                                [](UIAudioSwitches& s, eng::FieldReader& r) {
                                                    // ShowLines tests each of these refs before use, so
                                                    // a switch without its line still works but shows no
                                                    // "off" mark.
                                                    r.ObjectReference("soundLine", s.soundLine);
                                                    r.ObjectReference("musicLine", s.musicLine);
                                                });
    registry.RegisterComponent<UIMainMenuManager>(
        "UIMainMenuManager",
        [](UIMainMenuManager& m, eng::FieldReader& r) { r.ObjectReference("parent", m.parent); });
    registry.RegisterComponent<UISuccessMenuManager>(
        "UISuccessMenuManager",
        [](UISuccessMenuManager& m, eng::FieldReader& r) { r.ObjectReference("parent", m.parent); });
    registry.RegisterComponent<UIFailureMenuManager>(
        "UIFailureMenuManager",
        [](UIFailureMenuManager& m, eng::FieldReader& r) { r.ObjectReference("parent", m.parent); });
    registry.RegisterComponent<UILoadingManager>("UILoadingManager",
                                                 [](UILoadingManager& m, eng::FieldReader& r) {
                                                     r.ObjectReference("parent", m.parent);
                                                     // An optional field may be left out of content, and
                                                     // the member then keeps the value its class gives
                                                     // it.
                                                     r.OptionalField("ignoredSceneList", m.ignoredSceneList);
                                                 });
    registry.RegisterComponent<UIFakeMenu>("UIFakeMenu", [](UIFakeMenu& m, eng::FieldReader& r) {
        r.ObjectReference("parent", m.parent);
        r.ComponentReference("rawImage", m.rawImage);
    });
    // Transition needs no fields, because it takes its next scene from the engine's build order.
    registry.RegisterComponent<Transition>("Transition");
    registry.RegisterComponent<UIMoneyMenuManager>("UIMoneyMenuManager",
                                                   [](UIMoneyMenuManager& m, eng::FieldReader& r) {
                                                       r.ObjectReference("parent", m.parent);
                                                       r.ComponentReference("moneyText", m.moneyText);
                                                   });
    registry.RegisterComponent<UIParticle>("UIParticle", [](UIParticle& p, eng::FieldReader& r) {
        // The prefab goes through TemplateReference, apart from the component references that
        // follow.
        r.TemplateReference("particlePrefab", p.particlePrefab);
        r.ComponentReference("parent", p.parent);
        r.ComponentReference("originGameObject", p.originGameObject);
        r.ComponentReference("targetGameObject", p.targetGameObject);
        r.OptionalField("spread", p.spread);
        r.OptionalField("maxCount", p.maxCount);
        // The limit has to come after the read, because it applies to the value now in the member,
        // whether it came from content or is the default. The accepted range is 0 to 1000.
        r.Limit("maxCount", p.maxCount, int32_t{0}, int32_t{1000});
        r.OptionalField("spreadTime", p.spreadTime);
        r.OptionalField("moveTime", p.moveTime);
    });
    registry.RegisterComponent<FPSDisplay>("FPSDisplay", [](FPSDisplay& f, eng::FieldReader& r) {
        // The leading underscores belong to the content keys as well as to the members; a key
        // without one would not match.
        r.OptionalField("_fontSize", f._fontSize);
        r.OptionalField("_textColor", f._textColor);
        r.OptionalField("_textRect", f._textRect);
    });
    // The class lives in the namespace Murn, but content uses the bare name, the same text that
    // its TypeName returns.
    registry.RegisterComponent<Murn::Tutorial>("Tutorial", [](Murn::Tutorial& t, eng::FieldReader& r) {
        r.ObjectReference("tutorialPanel", t.tutorialPanel);
        // Tutorial's OnCreate looks up the Button, Image and CutoutMask on this object, so the ref
        // has to be filled before OnCreate runs. Left empty, it makes ActiveTutorialButton return
        // without showing anything.
        r.ObjectReference("mask", t.mask);
        r.ObjectReference("handle", t.handle);
    });
    registry.RegisterComponent<UILevelBanner>("UILevelBanner", [](UILevelBanner& b, eng::FieldReader& r) {
        r.ObjectReference("banner", b.banner);
        r.ComponentReference("text", b.text);
    });
    registry.RegisterComponent<UIConfetti>("UIConfetti", [](UIConfetti& c, eng::FieldReader& r) {
        // With none of these three in content, a burst has 60 pieces, lasts up to 2.4 s and starts
        // at no more than 900 units per second. A negative count is accepted here and treated as 0
        // by Burst.
        r.OptionalField("count", c.count);
        r.OptionalField("lifetime", c.lifetime);
        r.OptionalField("speed", c.speed);
    });
    registry.RegisterComponent<UILevelSummary>("UILevelSummary", [](UILevelSummary& s, eng::FieldReader& r) {
        r.ComponentReference("moneyText", s.moneyText);
        r.ComponentReference("objectsText", s.objectsText);
        r.ComponentReference("timeText", s.timeText);
        // Read as a component, so the summary holds the component itself and need not look it up
        // on an object.
        r.ComponentReference("confetti", s.confetti);
        r.OptionalField("countTime", s.countTime);
    });
    registry.RegisterComponent<UIAdvertCard>("UIAdvertCard", [](UIAdvertCard& a, eng::FieldReader& r) {
        r.ObjectReference("parent", a.parent);
        r.ComponentReference("kindText", a.kindText);
        r.ComponentReference("countdownText", a.countdownText);
        // An object reference is enough despite the name, since UIAdvertCard only switches it on
        // and off; the press comes in through the registered action.
        r.ObjectReference("closeButton", a.closeButton);
    });
    registry.RegisterComponent<Onboarding>("Onboarding", [](Onboarding& o, eng::FieldReader& r) {
        r.ObjectReference("dragHint", o.dragHint);
        r.ObjectReference("boosterHint", o.boosterHint);
        // The two hints are plain objects, while `tutorial` is a reference to a component.
        r.ComponentReference("tutorial", o.tutorial);
    });
    registry.RegisterComponent<UIDevControls>("UIDevControls", [](UIDevControls& d, eng::FieldReader& r) {
        r.ObjectReference("devObjects", d.devObjects);
        r.ObjectReference("fpsDisplay", d.fpsDisplay);
    });
}
