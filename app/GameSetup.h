#pragma once
// What the game window and the headless runner share: the engine's services and the build list.

#include "app/CommandLine.h"
#include "platform/core/Engine.h"

namespace app {

/// Gives the engine its services and scenes and loads the first scene. False (after telling the
/// user why) when the game cannot start, for instance an unknown scene name.
bool setUpGame(platform::Engine& engine, const LaunchOptions& options);

} // namespace app
