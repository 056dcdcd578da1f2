#pragma once
/// Which keys, mouse buttons and game-pad inputs feed which controls on the desktop. One input
/// may feed several controls (Escape is both the back key and "Pause"). `standard()` is the
/// game's default:
///
/// | input | control |
/// |---|---|
/// | W / S / A / D and the arrow keys | "Forward" / "Back" / "Left" / "Right"; axes "Vertical", "Horizontal"
/// | | mouse movement | "Mouse X", "Mouse Y" (0.1 a pixel, up is positive) | | left / right / middle mouse
/// button | "Fire" / "Zoom" / "Melee Attack" | | mouse wheel | "Mouse Scroll Wheel" (0.1 a notch); a notch up
/// "Select Next Weapon", down "Select Previous Weapon" | | R, B, F, G, V | "Reload", "Fire Mode", "Use",
/// "Throw Grenade", "Melee Attack" | | left or right Shift, Space, C or left Ctrl, Z | "Sprint", "Jump",
/// "Crouch", "Prone" | | Q / E | "Lean Left" / "Lean Right" | | 1 ... 9, 0 | "Select Weapon 1" ... "Select
/// Weapon 9", "Select Weapon 0" | | ] / [ / ` | "Select Next Weapon" / "Select Previous Weapon" / "Select
/// Next Grenade" | | T, X, Backspace, L, K, Y, H | "Toggle Flashlight", "Holster Weapon", "Drop Weapon",
/// "Bullet Time", "Toggle Deadzone Aiming", "Toggle Camera", "Help" | | Tab, P | "Main Menu", "Pause" | |
/// Escape, the phone's back button (AC Back) | "Escape" (the back key) and "Pause" | | pad left stick |
/// "Joystick Move X/Y", "Horizontal", "Vertical" | | pad right stick | "Joystick Look X/Y" | | pad left /
/// right trigger | "Xbox L Trigger" / "Xbox R Trigger" (0..1) | | pad direction pad | "Xbox Dpad X", "Xbox
/// Dpad Y" (-1, 0, 1; up is positive) | | pad A, B, X, Y | "Jump", "Crouch", "Reload", "Select Next Weapon" |
/// | pad left / right shoulder | "Throw Grenade" / "Use" |
/// | pad left / right stick press | "Sprint" / "Melee Attack" |
/// | pad Start / Back | "Pause" / "Escape" |
///
/// Keys are physical positions (scancodes), so WASD stays where it is on any keyboard layout. Pad
/// sticks and triggers have a small dead zone of their own (`padDeadZone`, rescaled so a full push
/// still reads 1); the game's radial dead zone on the virtual sticks comes on top.

#include <SDL.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DeviceSettings;

struct SdlMapping {
    struct Key {
        SDL_Scancode key;
        std::string button;
    };
    struct KeyAxis {
        std::string axis;
        std::vector<SDL_Scancode> negative;
        std::vector<SDL_Scancode> positive;
    };
    struct MouseButton {
        Uint8 button; // SDL_BUTTON_LEFT, ...
        std::string control;
    };
    struct PadButton {
        SDL_GameControllerButton button;
        std::string control;
    };
    struct PadAxis {
        SDL_GameControllerAxis axis;
        std::string control;
        bool invert = false; // SDL's stick y grows downwards; the game's axes grow upwards
    };

    std::vector<Key> keys;
    std::vector<KeyAxis> keyAxes;
    std::vector<MouseButton> mouseButtons;
    std::vector<PadButton> padButtons;
    std::vector<PadAxis> padAxes;
    std::string mouseX = "Mouse X";
    std::string mouseY = "Mouse Y";
    std::string wheelAxis = "Mouse Scroll Wheel";
    /// Tapped once per frame in which the wheel turned that way; empty for none.
    std::string wheelUpButton = "Select Next Weapon";
    std::string wheelDownButton = "Select Previous Weapon";
    std::string padDpadX = "Xbox Dpad X";
    std::string padDpadY = "Xbox Dpad Y";
    float mouseAxisPerPixel = 0.1f;
    float wheelAxisPerNotch = 0.1f;
    float padDeadZone = 0.1f;

    static SdlMapping standard();

    /// A key or a mouse button, by the name the controls panel shows and the settings save:
    /// SDL's key names ("W", "Left Shift", "Space", "Keypad 5") and "Mouse Left", "Mouse Right",
    /// "Mouse Middle", "Mouse Back", "Mouse Forward".
    struct Input {
        SDL_Scancode key = SDL_SCANCODE_UNKNOWN;
        Uint8 mouseButton = 0;
    };
    static std::optional<Input> inputNamed(std::string_view name);
    static std::string keyName(SDL_Scancode key);
    /// Empty for a button without a name.
    static std::string mouseButtonName(Uint8 button);

    /// This mapping with the player's bindings: a rebound control answers to its bound input
    /// only, and takes that input from every control that had it. A binding that names no key
    /// or button is warned about and the control keeps its keys.
    SdlMapping withBindings(const DeviceSettings& settings) const;
};

} // namespace platform
