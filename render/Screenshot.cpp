/*
 * Saves RGBA pictures as PNG files and loads them back through stb, turning a failed read or write
 * into a RenderError.
 */
#include "render/Screenshot.h"

#include "render/RenderError.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace eng::render {

void WritePng(const std::filesystem::path& file, const Picture& picture) {
    // A 2 by 3 picture must hold exactly 2 * 3 * 4 = 24 bytes, because stb reads that many without
    // knowing the vector's size.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() !=
            static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) * 4) {
        throw RenderError("screenshot " + file.string() + ": the picture has no pixels");
    }
    if (file.has_parent_path()) {
        // An error here is not thrown; it shows up as the failed write below.
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (!stbi_write_png(file.c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                        picture.width * 4)) {
        throw RenderError("screenshot " + file.string() + " cannot be written (is the folder writable?)");
    }
}

Picture ReadPng(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb return RGBA whatever the file holds, which the copied size below
    // relies on.
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data) {
        throw RenderError("picture " + file.string() +
                          " cannot be read: " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown"));
    }
    Picture p{
        w, h,
        std::vector<uint8_t>(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)};
    stbi_image_free(data);
    return p;
}

} // namespace eng::render
