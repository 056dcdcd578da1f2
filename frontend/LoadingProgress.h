#pragma once
// The loading bar both menus show while a level loads behind them: the scene loads in the
// background, and each frame the bar and the percentage show how far it has come, until the
// scene replaces the menu (and with it this sequence).

#include "platform/core/Reference.h"
#include "platform/core/Sequence.h"

namespace platform {
class Engine;
class Slider;
class Text;
} // namespace platform

namespace frontend {

/// The engine reports at most this much until the loaded scene activates.
inline constexpr float kLoadReadyProgress = 0.9f;

/// A frame's wait, then the scene with that build index loads in the background while `bar`
/// and `text` follow its progress. Ends at once when the engine has no such scene.
platform::Sequence LoadWithProgress(platform::Engine& engine, int buildIndex,
                                    platform::Ref<platform::Slider> bar, platform::Ref<platform::Text> text);

/// The bar at the engine's progress over `kLoadReadyProgress` (so a scene ready to activate
/// shows full), and the text that share in whole percent ("50 %").
void ShowLoadProgress(float progress, platform::Slider* bar, platform::Text* text);

} // namespace frontend
