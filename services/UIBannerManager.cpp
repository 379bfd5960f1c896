/*
 * Stores the requested state first, then switches whichever of the two areas exist.
 */
#include "services/UIBannerManager.h"

void UIBannerManager::SetBanner(bool active) {
    _bannerActive = active;
    if (eng::GameObject* area = banner.Get()) {
        area->SetActive(active);
    }
    if (eng::GameObject* area = bannerSafe.Get()) {
        area->SetActive(active);
    }
}
