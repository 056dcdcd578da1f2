#pragma once
// A fingerprint of the game's state, part by part, so a replay can tell not only that it went
// another way but where: the scene, the time, the positions of the player and the zombies, their
// health, the ammunition, the enemy count, the coins and the number of objects the level holds.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class Engine;
}

namespace bot {

inline constexpr std::array<std::string_view, 8> kStateParts = {
    "scene", "time", "positions", "health", "ammunition", "enemies", "coins", "objects"};

struct StateDigest {
    std::array<std::uint64_t, kStateParts.size()> parts{};

    bool operator==(const StateDigest&) const = default;
    /// "scene=0123abcd... time=..." in the order of kStateParts.
    std::string text() const;
    /// The names of the parts that differ, "positions, health".
    std::string differences(const StateDigest& other) const;
};

/// The state after the frame that just ran.
StateDigest digestOf(platform::Engine& engine);

} // namespace bot
