#pragma once
// Rules about the content as a whole that no single file or component can check: the build
// order starts with the game scene, the level list names only levels, every level has what a
// level needs to be played through, and the money template makes money. Each broken rule is one
// message naming the file, the object or field, and what to do about it.
#include "engine/content/ContentLibrary.h"

#include <string>
#include <vector>

class Setting;
struct LevelList;

// The scene that holds the managers; it must come first in the build order.
inline constexpr const char* kGameSceneName = "Game";

// Appends one message per broken rule to `errors` and what was checked to `checked`. `setting`
// and `levels` may be null when those assets failed to load (their own errors say why).
void CheckGameRules(const eng::ContentLibrary& library, const Setting* setting, const LevelList* levels,
                    std::vector<std::string>& errors, std::vector<std::string>& checked);
