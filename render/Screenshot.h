#pragma once
// PNG files of rendered pictures (RGBA rows from the top), for --screenshot and for tests that
// look at what was drawn.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace eng::render {

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // rows from the top
};

// Throws RenderError naming the file when it cannot be written.
void WritePng(const std::filesystem::path& file, const Picture& picture);
// Throws RenderError naming the file when it is missing or no PNG.
[[nodiscard]] Picture ReadPng(const std::filesystem::path& file);

} // namespace eng::render
