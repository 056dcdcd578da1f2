#include "app/GameSetup.h"

#include "platform/services/GameServices.h"

#include <cstdio>

namespace app {

bool setUpGame(platform::Engine& engine, const LaunchOptions& options) {
    platform::provideGameServices(
        engine, {.preferences = {.file = platform::PreferenceStore::defaultFile(options.dataDir)}});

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
