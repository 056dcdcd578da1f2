/*
 * Saves a picture as a PNG in a pictures folder under the working directory; a failed write fails
 * the test without ending it.
 */
#include "tests/render/WindowFixture.h"

#include "platform/render/PngFile.h"

namespace demo {

void WindowTest::keep(const platform::render::Rgba8Image& picture, const std::string& name) {
    std::string error;
    const std::filesystem::path folder = std::filesystem::current_path() / "pictures";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::render::writePng(folder / (name + ".png"), picture, error)) << error;
}

} // namespace demo
