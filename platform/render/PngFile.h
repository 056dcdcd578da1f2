#pragma once
/// Writes a picture as a PNG file (screenshots, the README's pictures).
///
/// Limits: eight bits per channel, RGBA; the folder must exist.

#include "platform/render/TexturePatterns.h"

#include <filesystem>
#include <string>

namespace platform::render {

/// False with `error` saying why (an empty picture, a file that cannot be written).
bool writePng(const std::filesystem::path& file, const Rgba8Image& image, std::string& error);

} // namespace platform::render
