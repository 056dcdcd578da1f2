#include "app/GameSetup.h"

#include "content/BuildList.h"
#include "platform/services/GameServices.h"
#include "save/LevelProgress.h"
#include "save/PrefKeys.h"

#include <cstdio>
#include <string>
#include <system_error>
#include <variant>

namespace app {

namespace {

bool isLevel(int buildIndex) {
    return buildIndex >= 1 && buildIndex != content::kMainMenuBuildIndex &&
           buildIndex != content::kMainMenuBuildIndex + 1;
}

} // namespace

std::optional<std::string> dataFolderProblem(const std::filesystem::path& prefsFile) {
    namespace fs = std::filesystem;
    if (prefsFile.empty()) return std::nullopt; // no folder at all: the store keeps to memory
    const fs::path folder = prefsFile.has_parent_path() ? prefsFile.parent_path() : fs::path(".");
    // The store makes a missing folder; what matters is whether something other than a folder
    // stands where it or one of its parents should be.
    std::error_code ec;
    for (fs::path at = folder; !at.empty(); at = at.parent_path()) {
        const fs::file_status status = fs::status(at, ec);
        if (status.type() == fs::file_type::not_found) {
            if (at == at.parent_path()) break;
            continue;
        }
        if (status.type() == fs::file_type::directory) return std::nullopt;
        if (ec) return std::nullopt; // cannot look (no permission): the store will say what it finds
        const std::string what =
            status.type() == fs::file_type::regular ? " is a file, not a folder" : " is not a folder";
        if (at == folder) return "the data folder " + folder.string() + what;
        return "the data folder " + folder.string() + " cannot be made: " + at.string() + what;
    }
    return std::nullopt;
}

bool setUpGame(platform::Engine& engine, const LaunchOptions& options,
               const std::optional<std::filesystem::path>& mapFolder, platform::AudioDeviceKind audio) {
    return startGame(engine, options, mapFolder, {}, audio).has_value();
}

std::optional<platform::GameServices>
startGame(platform::Engine& engine, const LaunchOptions& options,
          const std::optional<std::filesystem::path>& mapFolder,
          const std::function<void(platform::GameServices&)>& beforeFirstScene,
          platform::AudioDeviceKind audio) {
    const std::filesystem::path prefsFile =
        options.freshSave ? std::filesystem::path() : platform::PreferenceStore::defaultFile(options.dataDir);
    if (const auto problem = dataFolderProblem(prefsFile)) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return std::nullopt;
    }
    platform::AdSimulation ads = options.ads;
    ads.seed = options.seed; // one seed replays the whole run, the ads' answers too
    platform::GameServices services = platform::provideGameServices(
        engine, {.preferences = {.file = prefsFile}, .audio = audio, .ads = ads});

    std::vector<platform::SceneDefinition> scenes = content::gameBuildList({.mapFolder = mapFolder});
    int first = 0;
    if (options.map) {
        const auto played = content::addPlayedMap(scenes, *options.map);
        if (const auto* error = std::get_if<content::MapError>(&played)) {
            std::fprintf(stderr, "%s\n", error->text().c_str());
            return std::nullopt;
        }
        first = std::get<int>(played);
    }
    engine.scenes().setBuildList(std::move(scenes));
    if (!options.scene.empty()) {
        first = engine.scenes().buildIndexOf(options.scene);
        if (first < 0) {
            std::fprintf(stderr, "no scene named \"%s\" in the build list\n", options.scene.c_str());
            return std::nullopt;
        }
    }
    if (beforeFirstScene) beforeFirstScene(services);

    const bool direct = options.map || !options.scene.empty();
    if (direct) {
        applyFirstRunSettings(services.preferences);
        // A level won this way counts as the menu's level button would have counted it.
        if (isLevel(first)) save::levelNo() = first;
    }
    if (!engine.scenes().loadScene(first)) {
        std::fprintf(stderr, "the scene \"%s\" cannot be loaded (its map is broken, see above)\n",
                     engine.scenes().buildIndexOf(options.scene) >= 0 ? options.scene.c_str()
                                                                      : options.map->string().c_str());
        return std::nullopt;
    }
    return services;
}

void applyFirstRunSettings(platform::PreferenceStore& store) {
    // The menu writes the volumes at every start: without them it never ran here.
    if (!store.hasKey(save::keys::MusicValue.name)) {
        save::write(store, save::keys::MusicValue, save::defaults::menuVolume);
        save::write(store, save::keys::SoundValue, save::defaults::menuVolume);
        save::write(store, save::weaponOwnedKey(save::startingWeapon), 1);
        if (save::read(store, save::keys::CurrentWeapon).empty())
            save::write(store, save::keys::CurrentWeapon, save::weaponName(save::startingWeapon));
    }
    // As the menu's play button does for a look never set.
    if (save::read(store, save::keys::GameSensitivityFinal) == 0.0f)
        save::write(store, save::keys::GameSensitivityFinal, save::defaults::sensitivity);
}

std::filesystem::path mapFolderBesideProgram(const char* argv0) {
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) program = std::filesystem::absolute(argv0 ? argv0 : "", error);
    return program.parent_path() / "levels";
}

} // namespace app
