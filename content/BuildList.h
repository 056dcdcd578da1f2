#pragma once
// The game's scenes in build order: index 0 the splash, 1 to 20 the levels "Level 1" to
// "Level 20" from their maps, then the main menu "Main Menue" (so "Next" after the last level
// returns to it) and the second, simple menu "Second Menu". The splash holds the ad manager.
//
// A level reads its map when it is asked for, so a broken map refuses that load and the game
// stays where it was; the map is looked for in the maps folder beside the game first (where a
// level maker edits it), then among the maps compiled into the game.

#include "content/LevelMap.h"
#include "platform/core/Scenes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace content {

inline constexpr int kLevelCount = 20;
inline constexpr int kMainMenuBuildIndex = kLevelCount + 1;
inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kMainMenuScene = "Main Menue";
inline constexpr const char* kSecondMenuScene = "Second Menu";

/// "Level 7".
std::string levelSceneName(int level);
/// "level07.map".
std::string levelMapFile(int level);

/// Reads a map by its file name: from `folder` when it holds that file, else the compiled-in copy.
MapParse readGameMap(const std::string& fileName, const std::optional<std::filesystem::path>& folder);

struct BuildListOptions {
    /// The maps folder beside the game; its maps win over the compiled-in ones.
    std::optional<std::filesystem::path> mapFolder;
};

std::vector<platform::SceneDefinition> gameBuildList(const BuildListOptions& options = {});

/// A level scene played from `read`'s map, named `name`. The map must carry that name.
platform::SceneDefinition levelScene(const std::string& name, std::function<MapParse()> read);

/// Puts the map file into the build list to be played: in place of the level of its name, so
/// restart, next and the menu treat it as that level, else at the end. Returns its build index,
/// or the map's fault.
std::variant<int, MapError> addPlayedMap(std::vector<platform::SceneDefinition>& scenes,
                                         const std::filesystem::path& file);

} // namespace content
