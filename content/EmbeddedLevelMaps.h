#pragma once
// The level maps of content/levels as the build compiled them into the game.

#include <span>
#include <string_view>

namespace content {

struct EmbeddedLevelMap {
    std::string_view file; ///< "level07.map"
    std::string_view text;
};

/// In file-name order.
std::span<const EmbeddedLevelMap> embeddedLevelMaps();

} // namespace content
