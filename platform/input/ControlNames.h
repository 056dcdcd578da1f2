#pragma once
/// The names of the touch-control layer's buttons and axes: exactly those the player's input
/// component reads, plus "Escape" (the back key), "Submit" (the menus' confirm key: Enter, the
/// pad's A) and the "Horizontal" / "Vertical" axes of the menu's preview camera. Every TouchControls defines
/// them all; sources and readers use these strings. "Back" is the walk-backwards direction button, not the
/// back key.

#include <array>
#include <string_view>

namespace platform::controls {

/// The back key: Escape on a keyboard, the phone's back button, a game pad's back button.
inline constexpr std::string_view kBackKey = "Escape";
/// Clicks the button that the keys or the pad have focused in a menu.
inline constexpr std::string_view kSubmitKey = "Submit";

// clang-format off
inline constexpr std::array<std::string_view, 41> kButtons = {
    "Fire", "Zoom", "Reload", "Fire Mode", "Jump", "Crouch", "Prone", "Sprint",
    "Lean Left", "Lean Right", "Use", "Toggle Camera", "Throw Grenade", "Melee Attack",
    "Toggle Flashlight", "Holster Weapon", "Drop Weapon", "Bullet Time", "Toggle Deadzone Aiming",
    "Help", "Main Menu", "Pause", "Select Next Weapon", "Select Previous Weapon", "Select Next Grenade",
    "Select Weapon 1", "Select Weapon 2", "Select Weapon 3", "Select Weapon 4", "Select Weapon 5",
    "Select Weapon 6", "Select Weapon 7", "Select Weapon 8", "Select Weapon 9", "Select Weapon 0",
    "Left", "Right", "Forward", "Back", kBackKey, kSubmitKey,
};

/// Virtual sticks and pad sticks, -1..1 (y up); mouse deltas scaled per pixel; wheel per notch;
/// triggers 0..1; direction pad -1, 0 or 1.
inline constexpr std::array<std::string_view, 13> kAxes = {
    "Joystick Move X", "Joystick Move Y", "Joystick Look X", "Joystick Look Y",
    "Mouse X", "Mouse Y", "Mouse Scroll Wheel",
    "Xbox R Trigger", "Xbox L Trigger", "Xbox Dpad X", "Xbox Dpad Y",
    "Horizontal", "Vertical",
};

// clang-format on

} // namespace platform::controls
