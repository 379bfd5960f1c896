// The autoplay bot's visits to the upgrade shop (see AutoPlayer::WantsShop). Like a player it
// goes by what the screen shows: the arrow on the hole that points to the area while money pays
// for an upgrade, the shop panel that opens on the area, and each button's face and whether it
// reacts.
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "gameplay/AutoPlayer.h"
#include "gameplay/GameplayHooks.h"
#include "gameplay/HoleController.h"
#include "gameplay/UpgradeLadder.h"
#include "platform/AdvertisementManager.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

namespace {

constexpr const char* kShopPanel = "Canvas/HUD/Upgrade";
// Each kind's button is the object of its name under the panel. In the order the bot spends its
// money (the kinds' bot ranks): a bigger hole eats more kinds of objects, a roomier one goes to
// the grinder less often, a faster one only saves time.
const std::vector<std::string>& ShopButtons() {
    static const std::vector<std::string> paths = [] {
        std::vector<const UpgradeKindInfo*> rows;
        for (const UpgradeKindInfo& info : UpgradeKinds()) {
            rows.push_back(&info);
        }
        std::stable_sort(rows.begin(), rows.end(), [](const UpgradeKindInfo* a, const UpgradeKindInfo* b) {
            return a->botRank < b->botRank;
        });
        std::vector<std::string> out;
        for (const UpgradeKindInfo* info : rows) {
            out.push_back(std::string(kShopPanel) + "/" + std::string(info->name));
        }
        return out;
    }();
    return paths;
}
constexpr float kShopTapInterval = 0.3f;
constexpr float kShopGiveUp = 25.0f;       // seconds to reach the area before giving up
constexpr float kAdvertVisitPause = 20.0f; // between visits made only for advert rungs
constexpr float kAfterVisitPause = 3.0f;

bool AdvertsCompleteAtOnce() {
    using TavoniGames::Advertisements::AdProvider;
    using TavoniGames::Advertisements::NQAdvertisementManager;
    const NQAdvertisementManager* ads = NQAdvertisementManager::Instance();
    return ads && ads->provider() == AdProvider::Instant && ads->isRewardedVideoAvailable();
}

bool Shown(const eng::GameObject* go) {
    return go && go->activeInHierarchy();
}

} // namespace

bool AutoPlayer::WantsShop(const HoleController& hole) {
    _shopCooldown -= eng::Time::deltaTime();
    if (_shopCooldown > 0.0f || !GameplayHooks::UpgradeAreaTransform()) {
        return false;
    }
    const eng::GameObject* full = hole.fullParent.Get();
    if (full && full->activeSelf()) {
        return false;
    }
    if (GameplayHooks::IsActive(hole.upgradeIndicator.Get())) {
        return true;
    }
    if (!AdvertsCompleteAtOnce()) {
        return false;
    }
    return std::any_of(std::begin(UpgradeLadder::kAll), std::end(UpgradeLadder::kAll),
                       [](UpgradeKind kind) { return UpgradeLadder::CurrentRewardedAllowed(kind); });
}

void AutoPlayer::Shop(const HoleController& hole, const glm::vec3& at) {
    const eng::Transform* area = GameplayHooks::UpgradeAreaTransform();
    const eng::GameObject* full = hole.fullParent.Get();
    if (!area || (full && full->activeSelf())) {
        LeaveShop(kAfterVisitPause);
        return;
    }
    const glm::vec3 spot = area->position();
    const glm::vec2 offset(spot.x - at.x, spot.z - at.z);
    const bool parked = glm::length(offset) < std::max(0.8f, hole.holeRadius * 0.5f);
    if (!parked) {
        if (_modeTime > kShopGiveUp) {
            LeaveShop(kAdvertVisitPause);
            return;
        }
        Steer(at, spot, hole.holeRadius);
        _shopTapClock = kShopTapInterval;
        return;
    }
    if (!Shown(FindUI(kShopPanel))) {
        // On the spot with no menu: whatever the arrow promised is not on offer here.
        if (_modeTime > kShopGiveUp) {
            LeaveShop(kAdvertVisitPause);
        }
        return;
    }
    _shopTapClock -= eng::Time::deltaTime();
    if (_shopTapClock > 0.0f) {
        return;
    }
    _shopTapClock = kShopTapInterval;
    if (const char* button = ShopButtonToTap()) {
        eng::UISystem::Tap(button);
        return;
    }
    LeaveShop(AdvertsCompleteAtOnce() ? kAdvertVisitPause : kAfterVisitPause);
}

const char* AutoPlayer::ShopButtonToTap() {
    const bool adverts = AdvertsCompleteAtOnce();
    for (const std::string& entry : ShopButtons()) {
        const char* path = entry.c_str();
        const eng::GameObject* go = FindUI(path);
        const auto* button = go ? go->GetComponent<eng::Button>() : nullptr;
        if (!button || !go->activeInHierarchy() || !button->IsInteractable()) {
            continue;
        }
        const std::string base(path);
        if (Shown(FindUI(base + "/Money"))) {
            return path; // money pays
        }
        // An advert rung: one per kind and visit, so the hole grows with the play.
        if (adverts && Shown(FindUI(base + "/Rewarded")) &&
            std::find(_advertTaps.begin(), _advertTaps.end(), base) == _advertTaps.end()) {
            _advertTaps.push_back(base);
            return path;
        }
    }
    return nullptr;
}

void AutoPlayer::LeaveShop(float cooldown) {
    _mode = Mode::Eat;
    _modeTime = 0.0f;
    _shopCooldown = cooldown;
    _advertTaps.clear();
    _target = nullptr;
}
