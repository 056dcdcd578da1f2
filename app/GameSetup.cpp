#include "app/GameSetup.h"

#include "platform/services/GameServices.h"

#include <cstdio>

namespace app {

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

bool setUpGame(platform::Engine& engine, const LaunchOptions& options) {
    const std::filesystem::path prefsFile = platform::PreferenceStore::defaultFile(options.dataDir);
    if (const auto problem = dataFolderProblem(prefsFile)) {
        std::fprintf(stderr, "%s\n", problem->c_str());
        return false;
    }
    platform::AdSimulation ads = options.ads;
    ads.seed = options.seed; // one seed replays the whole run, the ads' answers too
    platform::provideGameServices(engine, {.preferences = {.file = prefsFile}, .ads = ads});

    // The scenes join this list as their content is written; until then the game has none.
    engine.scenes().setBuildList({});
    if (engine.scenes().sceneCount() == 0) {
        if (!options.scene.empty()) {
            std::fprintf(stderr, "no scene named \"%s\": the game has no scenes yet\n",
                         options.scene.c_str());
            return false;
        }
        return true;
    }
    const bool loaded =
        options.scene.empty() ? engine.scenes().loadScene(0) : engine.scenes().loadScene(options.scene);
    if (!loaded) std::fprintf(stderr, "no scene named \"%s\" in the build list\n", options.scene.c_str());
    return loaded;
}

} // namespace app
