#pragma once
// Where the player's HUD and in-level panels sit on the screen and how they look, laid out for a
// 1280 x 720 phone screen in landscape (the UI scales it to the real one): health top left,
// ammunition bottom right, coins under the pause button in the top-right corner, the grenade
// button by the right thumb; each panel a dark card over the dimmed level, a title, and large
// labelled buttons, one clear action first.

#include "platform/core/Color.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/UiRect.h"

#include <string>

namespace platform {
class Engine;
class GameObject;
class Text;
} // namespace platform

namespace content {

struct PlayerRig;

/// Places and dresses the rig's HUD templates, texts, buttons and panels.
void layOutPlayerScreen(platform::Engine& engine, PlayerRig& rig);

// ---- The panels' dressing, shared by the settings panels of the menu and the level ----

/// A text on its own object under `on`, named after it with " Label".
platform::Text& label(platform::Engine& engine, platform::GameObject& on, const std::string& words,
                      const platform::UiRect& rect, int size,
                      platform::Color colour = platform::Color::white(),
                      platform::TextAlignment alignment = platform::TextAlignment::MiddleCenter);
/// Puts the button at `rect` with a label (nothing for a missing button).
void placeButton(platform::Engine& engine, platform::GameObject* button, const platform::UiRect& rect,
                 const std::string& words, int size = 30);
/// The dimmed screen, the card in the middle and the title at its top.
void dressPanel(platform::Engine& engine, platform::GameObject* panel, const std::string& title,
                platform::Color titleColour, float cardHeight, float cardWidth = 560.0f);

} // namespace content
