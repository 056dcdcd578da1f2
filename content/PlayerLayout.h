#pragma once
// Where the player's HUD and in-level panels sit on the screen and how they look, laid out for a
// 1280 x 720 phone screen in landscape (the UI scales it to the real one): health top left,
// ammunition bottom right, coins under the pause button in the top-right corner, the grenade
// button by the right thumb; each panel a dark card over the dimmed level, a title, and large
// labelled buttons, one clear action first.

namespace platform {
class Engine;
}

namespace content {

struct PlayerRig;

/// Places and dresses the rig's HUD templates, texts, buttons and panels.
void layOutPlayerScreen(platform::Engine& engine, PlayerRig& rig);

} // namespace content
