#pragma once
// Builds a level scene from its parsed map: the world's look (sky, fog, ambient, sun or moon),
// the static geometry with its navmesh sources, the props, pickups and lamps, the player's rig,
// the zombies of every kind in their modes, the mission rules with their countdown and briefing,
// the enemy count and the reserve. The navmesh bakes from the sources when the scene has loaded.

#include "content/LevelMap.h"
#include "content/PlayerPrefab.h"

#include <vector>

namespace platform {
class Engine;
class GameObject;
class Text;
} // namespace platform

class ExtraWork;
class TimeScript;
class ZombiesInstatiation;

namespace content {

/// What a level's tests and tools reach of the scene.
struct BuiltLevel {
    PlayerRig rig;
    platform::GameObject* missionRules = nullptr; ///< tagged "ScriptManager"
    ExtraWork* rules = nullptr;
    TimeScript* countdown = nullptr;
    platform::Text* countdownText = nullptr; ///< only where a countdown is played
    platform::Text* enemyCount = nullptr;    ///< tagged "TotalEnemies"
    platform::GameObject* missionPanel = nullptr;
    ZombiesInstatiation* reserve = nullptr; ///< only where a reserve sleeps
    /// Every zombie the enemy count starts with, in the grid's reading order.
    std::vector<platform::GameObject*> zombies;
};

/// The `ExtraWork.LevelNo` that plays the map's rule in a scene of the map's name.
int missionLevelNo(const LevelMap& map);

/// The world position of a cell's centre on its floor.
platform::Vector3 cellFeet(const LevelMap& map, Cell cell);

/// Builds the level inside an open build scope of `engine` (a scene builder's).
BuiltLevel buildLevel(platform::Engine& engine, const LevelMap& map);

} // namespace content
