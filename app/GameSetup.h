#pragma once
// What the game window and the headless runner share: the engine's services and the build list.

#include "app/CommandLine.h"
#include "platform/core/Engine.h"

#include <filesystem>
#include <optional>
#include <string>

namespace app {

/// Why the folder holding `prefsFile` cannot be the game's data folder: it, or the nearest part of
/// its path that exists, is not a folder. Nothing when it can (also when it does not exist yet, or
/// cannot be written: the preference store then says so at start and the game plays on in memory).
std::optional<std::string> dataFolderProblem(const std::filesystem::path& prefsFile);

/// Checks the data folder, gives the engine its services and scenes and loads the first scene.
/// False (after telling the user why) when the game cannot start: a data folder that is a file, an
/// unknown scene name.
bool setUpGame(platform::Engine& engine, const LaunchOptions& options);

} // namespace app
