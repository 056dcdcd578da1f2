#pragma once
// A level as its map file describes it: a short header (name, mission rule, countdown, briefing,
// look) and a grid of one symbol per cell, each symbol standing for a wall, a floor at a height,
// a ramp, a crate, a zombie and so on through the map's legend. The format is written up for
// level makers in content/levels/README.md.
//
// Parsing checks everything a level needs before its scene is built, so a broken map is refused
// with its file, line and column and the game stays where it was.

#include "platform/core/Color.h"
#include "save/PrefKeys.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace content {

/// The level's extra rule, on top of "kill every zombie".
enum class LevelRule {
    Kill,      ///< won by killing every zombie, nothing else
    Countdown, ///< lost when the countdown runs out
    Release,   ///< the released zombies come one by one
    Protect,   ///< lost when a zombie comes near the spot to protect (then the countdown, if any)
};

enum class Theme { Street, Warehouse, Cemetery, Hospital, Farm };

/// A grid direction; north is the top of the grid, world +z.
enum class Heading { North, East, South, West };

struct LevelLook {
    Theme theme = Theme::Street;
    platform::Color skyTop;
    platform::Color skyHorizon;
    platform::Color ambientSky;
    platform::Color ambientGround;
    float fogStart = 15.0f;
    float fogEnd = 60.0f;
    bool moon = false; ///< the directional light is the moon, not the sun
    platform::Color lightColor;
    float lightIntensity = 1.0f;
    float lightElevation = 45.0f; ///< degrees above the horizon
    float lightAzimuth = 30.0f;   ///< degrees from north towards east
};

/// The look a theme gives a level before its header changes any of it.
LevelLook themeLook(Theme theme);

// ---- What a symbol stands for ------------------------------------------------------------------

struct Wall {};
struct Floor {};
struct Void {};
struct Ramp {
    Heading rises = Heading::North; ///< the way up
    bool stairs = false;
};
struct Crate {};
struct Barrel {};

enum class ZombieKind {
    Chaser, ///< the main zombie: idles, eats, patrols, chases, strikes
    Eater,  ///< sits over its meal; with `rushes` it runs at the player instead
    Walker, ///< follows the player and claws at him in reach
};
enum class ZombieMode { Idle, Eating, Patrol, Chasing };
enum class ZombieGroup {
    Start,    ///< awake when the level starts
    Reserve,  ///< wakes all together once the enemy count has fallen far enough
    Released, ///< released one by one by the release rule
};

struct ZombieSetup {
    ZombieKind kind = ZombieKind::Chaser;
    ZombieMode mode = ZombieMode::Chasing;
    ZombieGroup group = ZombieGroup::Start;
    std::string route; ///< the patrol route's name
    bool rushes = false;
    float hitPoints = 100.0f;
    float runSpeed = 2.0f;
    float walkSpeed = 0.6f;
    float damage = 1.0f;
    bool runs = true;       ///< chases at a run, else at a walk
    float nearDist = 15.0f; ///< the player nearer than this wakes it
};

struct Waypoint {};
struct PlayerStart {};
struct ProtectSpot {};

enum class PickupKind { Health, Ammo, Weapon };
struct Pickup {
    PickupKind kind = PickupKind::Health;
    save::WeaponSlot weapon = save::WeaponSlot::M1911; ///< ammunition and weapons only
    int amount = 25;                                   ///< health points or rounds
};

struct Lamp {
    platform::Color color{1.0f, 0.85f, 0.6f, 1.0f};
    float intensity = 1.5f;
    float range = 8.0f;
    bool flicker = false;
    std::string group; ///< the floor-light group it belongs to, if any
};

/// Walking in switches one group of lamps on and another off.
struct FloorLights {
    std::string on;
    std::string off;
};

/// Walking in makes the edge ahead climbable.
struct ClimbTrigger {
    Heading towards = Heading::North;
};

using SymbolMeaning = std::variant<Wall, Floor, Void, Ramp, Crate, Barrel, ZombieSetup, Waypoint, PlayerStart,
                                   ProtectSpot, Pickup, Lamp, FloorLights, ClimbTrigger>;

struct Symbol {
    SymbolMeaning meaning;
    /// The floor under it, whole metres (walls stand on the ground; a ramp starts here).
    int height = 0;
};

/// The legend every map starts with; a map's own `symbol` lines add to it or replace entries.
const std::map<char, Symbol>& builtInLegend();

// ---- The map -----------------------------------------------------------------------------------

/// A place in the grid: row 0 is the top (north) line, column 0 the left (west) end.
struct Cell {
    int row = 0;
    int column = 0;
    constexpr bool operator==(const Cell&) const = default;
};

struct LevelMap {
    std::string file; ///< where it was read from, for messages
    std::string name; ///< the scene's name, "Level 7"
    int nameLine = 1; ///< where the header names it
    LevelRule rule = LevelRule::Kill;
    std::optional<float> countdown; ///< seconds
    std::string briefing;
    LevelLook look;
    Heading facing = Heading::North;
    float cellSize = 2.0f;   ///< metres per grid cell
    float wallHeight = 3.0f; ///< metres
    /// Rounds each weapon starts with, as a share of its full reserve.
    float ammoShare = 1.0f;
    /// The reserve wakes once the enemy count shows this or less.
    int reserveWakesAt = 0;

    std::map<char, Symbol> legend;
    /// Patrol routes by name: their waypoints' symbols in walking order.
    std::map<std::string, std::vector<char>> routes;
    /// The grid, one string per row, padded with spaces to one width.
    std::vector<std::string> grid;

    // Found while parsing:
    Cell playerStart;
    std::optional<Cell> protectSpot;
    std::map<char, Cell> waypoints;

    int rows() const { return static_cast<int>(grid.size()); }
    int columns() const { return grid.empty() ? 0 : static_cast<int>(grid.front().size()); }
    const Symbol& symbolAt(Cell cell) const;
    /// Every zombie the enemy count starts with: the awake ones, the reserve and the released.
    int countedZombies() const;
    int zombiesIn(ZombieGroup group) const;
};

/// A malformed map: where and what was expected.
struct MapError {
    std::string file;
    int line = 0;   ///< 1-based
    int column = 0; ///< 1-based
    std::string message;

    /// "file:line:column: message", as compilers write it, so editors jump to the spot.
    std::string text() const;
};

using MapParse = std::variant<LevelMap, MapError>;

/// Parses a map's text; `file` names it in errors.
MapParse parseLevelMap(std::string_view text, const std::string& file);
/// Reads and parses a map file; an unreadable file is an error at its line 1, column 1.
MapParse readLevelMap(const std::filesystem::path& path);

} // namespace content
