#pragma once
// What the game window and the headless runner share: the engine's services and the build list.

#include "app/CommandLine.h"
#include "platform/audio/AudioSetup.h"
#include "platform/core/Engine.h"
#include "platform/services/GameServices.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform {
class PreferenceStore;
}

namespace app {

/// Why the folder holding `prefsFile` cannot be the game's data folder: it, or the nearest part of
/// its path that exists, is not a folder. Nothing when it can (also when it does not exist yet, or
/// cannot be written: the preference store then says so at start and the game plays on in memory).
std::optional<std::string> dataFolderProblem(const std::filesystem::path& prefsFile);

/// Checks the data folder, gives the engine its services and scenes and loads the first scene:
/// the splash, the scene of `--scene`, or the level of `--map`. `mapFolder` is the maps folder
/// beside the game, whose maps win over the compiled-in ones. False (after telling the user why)
/// when the game cannot start: a data folder that is a file, an unknown scene name, a broken or
/// unreadable map. The sound goes to `audio`: nowhere for the headless runner, the sound card for
/// the window.
bool setUpGame(platform::Engine& engine, const LaunchOptions& options,
               const std::optional<std::filesystem::path>& mapFolder = {},
               platform::AudioDeviceKind audio = platform::AudioDeviceKind::Null);

/// The same, handing back the services given to the engine (for the bot's hands, a replay's
/// controls). `beforeFirstScene` runs once the services and the build list are in place, before
/// the first scene loads (a replay restores the recorded save there). With `freshSave` the
/// preferences are kept in memory only, starting empty.
std::optional<platform::GameServices>
startGame(platform::Engine& engine, const LaunchOptions& options,
          const std::optional<std::filesystem::path>& mapFolder = {},
          const std::function<void(platform::GameServices&)>& beforeFirstScene = {},
          platform::AudioDeviceKind audio = platform::AudioDeviceKind::Null);

/// A level started without the menu (by `--scene`, `--map` or a bot) on a store the menu never
/// wrote gets the settings the menu would have written first: full volumes, the M1911 owned and
/// equipped, and a look sensitivity of 4 where none was ever set, so the look is never dead and
/// the sound never silent.
void applyFirstRunSettings(platform::PreferenceStore& store);

/// The levels folder beside the running program.
std::filesystem::path mapFolderBesideProgram(const char* argv0);

} // namespace app
