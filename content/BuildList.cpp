/*
 * Builds the ordered list of scenes the game can load, each a name with a function that fills the
 * engine. A level also carries a prepare step that reads and checks its map; build then uses that
 * reading, so prepare has to succeed first. Where the map comes from is passed in as a function,
 * so the game's own levels and a single played file go through the same checks. The order in
 * gameBuildList fixes the build indices, and addPlayedMap changes such a list without moving the
 * scenes already in it.
 */
#include "content/BuildList.h"

#include "ads/AdsManager.h"
#include "content/EmbeddedLevelMaps.h"
#include "content/LevelBuilder.h"
#include "content/MenuPrefab.h"
#include "content/StorePrices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <cstdio>
#include <memory>

using namespace platform;

namespace content {

std::string levelSceneName(int level) {
    return "Level " + std::to_string(level);
}

// The number is padded to two digits, so 7 gives "level07.map" and 12 gives "level12.map";
// embedded maps are matched on exactly this text.
std::string levelMapFile(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.map", level);
    return name;
}

MapParse readGameMap(const std::string& fileName, const std::optional<std::filesystem::path>& folder) {
    if (folder) {
        const std::filesystem::path beside = *folder / fileName;
        std::error_code error;
        // With the error code, a folder that cannot be examined counts as not holding the file and
        // the embedded copy is tried. A file that exists but does not parse returns its own error,
        // with no fallback to the embedded copy.
        if (std::filesystem::exists(beside, error)) return readLevelMap(beside);
    }
    for (const EmbeddedLevelMap& map : embeddedLevelMaps())
        if (map.file == fileName) return parseLevelMap(map.text, "content/levels/" + fileName);
    return MapError{fileName, 1, 1, "cannot read the map file: the game has no map of that name"};
}

// Both lambdas hold the same shared slot, because std::function copies its closure: a map stored
// by value in one would never reach the other.
SceneDefinition levelScene(const std::string& name, std::function<MapParse()> read) {
    // Read when the level is asked for, built from that reading when it loads.
    auto prepared = std::make_shared<std::optional<LevelMap>>();
    SceneDefinition scene{name, {}, {}};
    scene.prepare = [name, read = std::move(read), prepared] {
        MapParse parsed = read();
        if (const auto* error = std::get_if<MapError>(&parsed)) {
            log::error(error->text());
            return false;
        }
        LevelMap& map = std::get<LevelMap>(parsed);
        // The slot is filled only after this check, so a refused reading leaves the one before it
        // in place.
        if (map.name != name) {
            log::error(
                MapError{map.file, map.nameLine, 1,
                         "the map is named \"" + map.name + "\" but stands in the game as \"" + name + "\""}
                    .text());
            return false;
        }
        *prepared = std::move(map);
        return true;
    };
    // The map is read from the slot but not moved out, so the same reading can be built again. An
    // empty slot builds nothing.
    scene.build = [prepared](Engine& engine) {
        if (*prepared) buildLevel(engine, **prepared);
    };
    return scene;
}

namespace {

// The first scene holds the ad manager, which lives on through every later scene.
SceneDefinition splashScene() {
    return {kSplashScene, [](Engine& engine) {
                buildSplash(engine);
                engine.createObject("AdsManager").addComponent<AdsManager>();
            }};
}

SceneDefinition mainMenuScene() {
    return {kMainMenuScene, [](Engine& engine) {
                MenuOptions options;
                options.levels = kLevelCount;
                options.weaponPrices = kWeaponPrices;
                buildMainMenu(engine, options);
            }};
}

SceneDefinition secondMenuScene() {
    return {kSecondMenuScene, [](Engine& engine) { buildSecondMenu(engine); }};
}

} // namespace

std::vector<SceneDefinition> gameBuildList(const BuildListOptions& options) {
    std::vector<SceneDefinition> scenes;
    scenes.push_back(splashScene());
    // Counting from 1 after the splash puts level n at index n and the main menu at 21, which is
    // kMainMenuBuildIndex. The captures are copies, so each reader outlives options.
    for (int level = 1; level <= kLevelCount; ++level)
        scenes.push_back(
            levelScene(levelSceneName(level), [file = levelMapFile(level), folder = options.mapFolder] {
                return readGameMap(file, folder);
            }));
    scenes.push_back(mainMenuScene());
    scenes.push_back(secondMenuScene());
    return scenes;
}

std::variant<int, MapError> addPlayedMap(std::vector<SceneDefinition>& scenes,
                                         const std::filesystem::path& file) {
    // This reading only checks the file and learns its name; the scene reads the file again on
    // each prepare, so later edits count. On an error the list is left untouched.
    MapParse parsed = readLevelMap(file);
    if (auto* error = std::get_if<MapError>(&parsed)) return std::move(*error);
    const std::string name = std::get<LevelMap>(parsed).name;
    SceneDefinition scene = levelScene(name, [file] { return readLevelMap(file); });
    for (std::size_t index = 0; index < scenes.size(); ++index)
        if (scenes[index].name == name) {
            // Replacing in place keeps all indices: a file named "Level 7" is played at index 7.
            // An unknown name added to the full list of 23 scenes gets index 23.
            scenes[index] = std::move(scene);
            return static_cast<int>(index);
        }
    scenes.push_back(std::move(scene));
    return static_cast<int>(scenes.size()) - 1;
}

} // namespace content
