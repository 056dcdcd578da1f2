/*
 * Checks that a picture's buffer matches its stated size before stb_image_write gets it, and turns
 * either failure into false with a message.
 */
#include "platform/render/PngFile.h"

#include <stb_image_write.h>

namespace platform::render {

bool writePng(const std::filesystem::path& file, const Rgba8Image& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        error = "the picture is empty";
        return false;
    }
    // The last argument is the row stride in bytes: 1280 packed pixels make 5120.
    if (stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.pixels.data(),
                       image.width * 4) == 0) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace platform::render
