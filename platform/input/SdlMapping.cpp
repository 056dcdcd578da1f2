/*
 * Builds the table that says which inputs feed which controls, and reshapes it to the player's
 * bindings. The standard table is the starting point. Each saved binding is turned from its text
 * name into a key or a mouse button, and a copy of the table has its entries removed and added to
 * match. The menu stepping axes are then rebuilt from the walking keys that result. Pad buttons
 * and pad axes go through the rebinding unchanged.
 */
#include "platform/input/SdlMapping.h"

#include "platform/core/Log.h"
#include "platform/input/ControlNames.h"
#include "platform/prefs/DeviceSettings.h"

#include <algorithm>
#include <array>
#include <optional>

namespace platform {

// Two entries with the same input feed two controls, and two with the same control are
// alternatives. Control names are plain text that must match the names TouchControls defines,
// since it ignores a name it doesn't know.
SdlMapping SdlMapping::standard() {
    SdlMapping mapping;
    const std::string backKey(controls::kBackKey);
    mapping.keys = {
        {SDL_SCANCODE_W, "Forward"},
        {SDL_SCANCODE_UP, "Forward"},
        {SDL_SCANCODE_S, "Back"},
        {SDL_SCANCODE_DOWN, "Back"},
        {SDL_SCANCODE_A, "Left"},
        {SDL_SCANCODE_LEFT, "Left"},
        {SDL_SCANCODE_D, "Right"},
        {SDL_SCANCODE_RIGHT, "Right"},
        {SDL_SCANCODE_R, "Reload"},
        {SDL_SCANCODE_B, "Fire Mode"},
        {SDL_SCANCODE_F, "Use"},
        {SDL_SCANCODE_G, "Throw Grenade"},
        {SDL_SCANCODE_V, "Melee Attack"},
        {SDL_SCANCODE_LSHIFT, "Sprint"},
        {SDL_SCANCODE_RSHIFT, "Sprint"},
        {SDL_SCANCODE_SPACE, "Jump"},
        {SDL_SCANCODE_C, "Crouch"},
        {SDL_SCANCODE_LCTRL, "Crouch"},
        {SDL_SCANCODE_Z, "Prone"},
        {SDL_SCANCODE_Q, "Lean Left"},
        {SDL_SCANCODE_E, "Lean Right"},
        {SDL_SCANCODE_1, "Select Weapon 1"},
        {SDL_SCANCODE_2, "Select Weapon 2"},
        {SDL_SCANCODE_3, "Select Weapon 3"},
        {SDL_SCANCODE_4, "Select Weapon 4"},
        {SDL_SCANCODE_5, "Select Weapon 5"},
        {SDL_SCANCODE_6, "Select Weapon 6"},
        {SDL_SCANCODE_7, "Select Weapon 7"},
        {SDL_SCANCODE_8, "Select Weapon 8"},
        {SDL_SCANCODE_9, "Select Weapon 9"},
        {SDL_SCANCODE_0, "Select Weapon 0"},
        {SDL_SCANCODE_RIGHTBRACKET, "Select Next Weapon"},
        {SDL_SCANCODE_LEFTBRACKET, "Select Previous Weapon"},
        {SDL_SCANCODE_GRAVE, "Select Next Grenade"},
        {SDL_SCANCODE_T, "Toggle Flashlight"},
        {SDL_SCANCODE_X, "Holster Weapon"},
        {SDL_SCANCODE_BACKSPACE, "Drop Weapon"},
        {SDL_SCANCODE_L, "Bullet Time"},
        {SDL_SCANCODE_K, "Toggle Deadzone Aiming"},
        {SDL_SCANCODE_Y, "Toggle Camera"},
        {SDL_SCANCODE_H, "Help"},
        {SDL_SCANCODE_TAB, "Main Menu"},
        {SDL_SCANCODE_P, "Pause"},
        {SDL_SCANCODE_ESCAPE, backKey},
        {SDL_SCANCODE_ESCAPE, "Pause"},
        {SDL_SCANCODE_AC_BACK, backKey},
        {SDL_SCANCODE_AC_BACK, "Pause"},
        {SDL_SCANCODE_RETURN, std::string(controls::kSubmitKey)},
        {SDL_SCANCODE_KP_ENTER, std::string(controls::kSubmitKey)},
    };
    // These lists repeat the walking keys from the table above. withBindings overwrites them from
    // that table, so a change made only here is lost as soon as bindings are applied.
    mapping.keyAxes = {
        {"Horizontal", {SDL_SCANCODE_A, SDL_SCANCODE_LEFT}, {SDL_SCANCODE_D, SDL_SCANCODE_RIGHT}},
        {"Vertical", {SDL_SCANCODE_S, SDL_SCANCODE_DOWN}, {SDL_SCANCODE_W, SDL_SCANCODE_UP}},
    };
    mapping.mouseButtons = {
        {SDL_BUTTON_LEFT, "Fire"},
        {SDL_BUTTON_RIGHT, "Zoom"},
        {SDL_BUTTON_MIDDLE, "Melee Attack"},
    };
    mapping.padButtons = {
        {SDL_CONTROLLER_BUTTON_A, "Jump"},
        {SDL_CONTROLLER_BUTTON_A, std::string(controls::kSubmitKey)},
        {SDL_CONTROLLER_BUTTON_B, "Crouch"},
        {SDL_CONTROLLER_BUTTON_B, backKey},
        {SDL_CONTROLLER_BUTTON_X, "Reload"},
        {SDL_CONTROLLER_BUTTON_Y, "Select Next Weapon"},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Throw Grenade"},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Use"},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, "Sprint"},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "Melee Attack"},
        {SDL_CONTROLLER_BUTTON_START, "Pause"},
        {SDL_CONTROLLER_BUTTON_BACK, backKey},
    };
    // The left stick is listed under two pairs of names, so one push both moves the player and
    // steps through menus, which read "Horizontal" and "Vertical". Both stick y axes are inverted
    // because SDL counts downwards as positive.
    mapping.padAxes = {
        {SDL_CONTROLLER_AXIS_LEFTX, "Joystick Move X", false},
        {SDL_CONTROLLER_AXIS_LEFTY, "Joystick Move Y", true},
        {SDL_CONTROLLER_AXIS_LEFTX, "Horizontal", false},
        {SDL_CONTROLLER_AXIS_LEFTY, "Vertical", true},
        {SDL_CONTROLLER_AXIS_RIGHTX, "Joystick Look X", false},
        {SDL_CONTROLLER_AXIS_RIGHTY, "Joystick Look Y", true},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, "Xbox L Trigger", false},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, "Xbox R Trigger", false},
    };
    return mapping;
}

namespace {

// Read in both directions, number to name and name to number, so each number and each name may
// stand here once. The names are also what saved bindings contain: changing one makes older saved
// settings unreadable.
constexpr std::array<std::pair<Uint8, std::string_view>, 5> kMouseButtonNames = {{
    {SDL_BUTTON_LEFT, "Mouse Left"},
    {SDL_BUTTON_RIGHT, "Mouse Right"},
    {SDL_BUTTON_MIDDLE, "Mouse Middle"},
    {SDL_BUTTON_X1, "Mouse Back"},
    {SDL_BUTTON_X2, "Mouse Forward"},
}};

} // namespace

std::string SdlMapping::keyName(SDL_Scancode key) {
    const char* name = SDL_GetScancodeName(key);
    // Building a std::string from a null pointer is undefined, hence the check. A key SDL has no
    // name for gives an empty string.
    return name ? name : "";
}

std::string SdlMapping::mouseButtonName(Uint8 button) {
    for (const auto& [number, name] : kMouseButtonNames)
        if (number == button) return std::string(name);
    return {};
}

// Mouse names are tried first and must match exactly; anything else is looked up among SDL's key
// names. "Mouse Right" gives the right button, "Space" gives the space key, and an unknown word
// gives nullopt.
std::optional<SdlMapping::Input> SdlMapping::inputNamed(std::string_view name) {
    for (const auto& [number, named] : kMouseButtonNames)
        if (named == name) return Input{.mouseButton = number};
    if (name.empty()) return std::nullopt;
    // SDL needs a null-terminated string, which a string_view does not promise, so the name is
    // copied first.
    const SDL_Scancode key = SDL_GetScancodeFromName(std::string(name).c_str());
    if (key == SDL_SCANCODE_UNKNOWN) return std::nullopt;
    // The other field keeps its default, so a result has either a key or a mouse button set, never
    // both. withBindings relies on this to tell which kind it got.
    return Input{.key = key};
}

SdlMapping SdlMapping::withBindings(const DeviceSettings& settings) const {
    // Works on a copy, so this mapping stays as it was. Call it on the mapping without bindings:
    // entries removed for an earlier binding are not brought back by a second pass over its
    // result.
    SdlMapping bound = *this;
    // Bindings are applied in the order the settings give them. When two name the same input, the
    // later one takes it and the earlier control is left without it.
    for (const auto& binding : settings.bindings()) {
        const std::string& control = binding.first;
        const std::string& input = binding.second;
        const std::optional<Input> parsed = inputNamed(input);
        if (!parsed) {
            std::string warning = "controls: \"";
            warning.append(DeviceSettings::kBindingPrefix)
                .append(control)
                .append("\" names \"")
                .append(input);
            warning.append("\", which is no key or mouse button; \"")
                .append(control)
                .append("\" keeps its standard keys");
            log::warning(warning);
            // Skipping before anything is erased is what leaves the control its present keys.
            continue;
        }
        // The control leaves its standard keys and buttons, and whatever else had this input
        // leaves it, so one key never does two of the player's things.
        std::erase_if(bound.keys, [&](const Key& k) {
            return k.button == control || (parsed->key != SDL_SCANCODE_UNKNOWN && k.key == parsed->key);
        });
        // Runs for key bindings too, so a control moved from a mouse button to a key gives up the
        // button: "Fire" bound to J no longer answers to the left button.
        std::erase_if(bound.mouseButtons, [&](const MouseButton& b) {
            return b.control == control || (parsed->mouseButton != 0 && b.button == parsed->mouseButton);
        });
        if (parsed->key != SDL_SCANCODE_UNKNOWN) bound.keys.push_back({parsed->key, control});
        if (parsed->mouseButton != 0) bound.mouseButtons.push_back({parsed->mouseButton, control});
    }
    // The menus' stepping keys follow the walking keys.
    for (KeyAxis& axis : bound.keyAxes) {
        // Collects the keys of a control after all bindings are in. With "Left" bound to J the
        // result is just J, in place of A and the left arrow. A control bound to a mouse button
        // gives an empty list, and that side of the axis then has no key.
        const auto keysOf = [&](std::string_view control) {
            std::vector<SDL_Scancode> found;
            for (const Key& k : bound.keys)
                if (k.button == control) found.push_back(k.key);
            return found;
        };
        if (axis.axis == "Horizontal") {
            axis.negative = keysOf("Left");
            axis.positive = keysOf("Right");
        } else if (axis.axis == "Vertical") {
            axis.negative = keysOf("Back");
            axis.positive = keysOf("Forward");
        }
    }
    return bound;
}

} // namespace platform
