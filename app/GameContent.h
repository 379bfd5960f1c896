#pragma once
// Everything the game knows how to read from its content folder: every layer's components,
// value types and asset types, registered with the content layer.
#include "engine/content/ContentLibrary.h"

#include <filesystem>
#include <string>
#include <vector>

// Registers every component of every layer with the default registry (once per process).
void RegisterGameComponents();
// Registers the game's asset types with the library.
void RegisterGameAssets(eng::ContentLibrary& library);

// Loads and checks the whole content folder: parse errors, broken scenes and templates, and the
// settings' relations with the level list. Fills `errors` (one message each) and `checked`.
bool LoadAndCheckContent(eng::ContentLibrary& library, const std::filesystem::path& folder,
                         std::vector<std::string>& errors, std::vector<std::string>& checked);
