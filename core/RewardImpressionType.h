#pragma once
// The purpose of a rewarded advert; its name reaches analytics as text (ToString in
// services/AdManager.h). Kept at the bottom of the game's layers so the upgrade kinds can name
// the advert that wins each of their rungs.
enum class RewardImpressionType {
    rw_capacityBuff = 0,
    rw_sellBuff = 1,
    rw_sizeBuff = 2,
    rw_capacityPopup = 3,
    rw_radiusPopup = 4,
    rw_upgradeSpeed = 5,
    rw_upgradeCapacity = 6,
    rw_upgradeSize = 7,
};
