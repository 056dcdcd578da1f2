/*
 * Turns the raw entries of a PreferenceStore into typed settings and back. On construction each
 * value passes through a reader that puts the default in place of a missing, mistyped or
 * out-of-range entry, and the results are kept in values_ and bindings_. A later change is
 * clamped, compared with values_, written to the store entry by entry and then adopted. Bindings
 * are kept as differences from the table of standard inputs, which inputFor falls back to. Each
 * effective change raises revision_ so that readers can notice it.
 */
#include "platform/prefs/DeviceSettings.h"

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform {

namespace {

// These limits serve loading and changing in different ways: a saved width of 300 reads as the
// default 1280, while change() brings 300 to the nearest allowed width, 320.
constexpr int kMinWidth = 320;
constexpr int kMaxWidth = 7680;
constexpr int kMinHeight = 240;
constexpr int kMaxHeight = 4320;

// Messages are built by appending: GCC 12 at -O3 misreads "literal" + string as an overlapping copy.
std::string inQuotes(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 2);
    result.append(1, '"').append(text).append(1, '"');
    return result;
}

// std::to_string prints floats with six decimals, so a field of view of 45 is reported as
// "45.000000, outside 50.000000..100.000000".
template <class Number>
std::string outside(Number value, Number min, Number max) {
    std::string text = std::to_string(value);
    text.append(", outside ").append(std::to_string(min)).append("..").append(std::to_string(max));
    return text;
}

// Reports and nothing more: the caller returns the default itself, and the stored entry stays as
// it is, so the same warning comes back at the next start until the setting changes.
void fallBack(std::string_view key, std::string_view found, std::string_view used) {
    std::string message = "settings: ";
    message.append(inQuotes(key)).append(" holds ").append(found).append("; using the default ").append(used);
    log::warning(message);
}

// A key holding another type reads as the fallback whatever it is: two fallbacks tell.
bool holdsInt(const PreferenceStore& store, std::string_view key) {
    // A genuine INT_MIN equals the first fallback but differs from the second, so it still counts
    // as an int. An absent key fails both tests too, which is why readInt asks hasKey first.
    return store.getInt(key, INT_MIN) != INT_MIN || store.getInt(key, INT_MAX) != INT_MAX;
}

// An absent key gives the fallback silently; a wrong type or range gives it with a warning.
// zeroAllowed admits 0 even below min: with 30..240, a saved 0 passes, 30 passes and 20 is
// refused.
int readInt(const PreferenceStore& store, std::string_view key, int fallback, int min, int max,
            bool zeroAllowed = false) {
    if (!store.hasKey(key)) return fallback;
    if (!holdsInt(store, key)) {
        fallBack(key, "a value that is not a whole number", std::to_string(fallback));
        return fallback;
    }
    const int value = store.getInt(key);
    if ((value < min || value > max) && !(zeroAllowed && value == 0)) {
        fallBack(key, outside(value, min, max), std::to_string(fallback));
        return fallback;
    }
    return value;
}

// Flags are stored as ints, so a saved 2 is out of range and gives the fallback with a warning
// instead of counting as true.
bool readBool(const PreferenceStore& store, std::string_view key, bool fallback) {
    return readInt(store, key, fallback ? 1 : 0, 0, 1) == 1;
}

float readFloat(const PreferenceStore& store, std::string_view key, float fallback, float min, float max) {
    if (!store.hasKey(key)) return fallback;
    // The store does not convert between types, so NaN comes back for an entry of another type, an
    // int included. A NaN that was really saved takes the same path.
    const float value = store.getFloat(key, NAN);
    if (std::isnan(value)) {
        fallBack(key, "a value that is not a number", std::to_string(fallback));
        return fallback;
    }
    if (!(value >= min && value <= max)) {
        fallBack(key, outside(value, min, max), std::to_string(fallback));
        return fallback;
    }
    return value;
}

// Finds the saved name among N choices and returns its index. The match is exact, so "High" is not
// "high". The fallback passed to getString matches no choice, which lets the warning tell an entry
// of another type from an unknown name.
template <std::size_t N, class NameOf>
int readChoice(const PreferenceStore& store, std::string_view key, int fallback, NameOf nameOf) {
    if (!store.hasKey(key)) return fallback;
    const std::string saved = store.getString(key, "\x01");
    for (int i = 0; i < static_cast<int>(N); ++i)
        if (saved == nameOf(i)) return i;
    fallBack(key,
             saved == "\x01" ? std::string("a value that is not a name")
                             : inQuotes(saved).append(", no such choice"),
             inQuotes(nameOf(fallback)));
    return fallback;
}

// The index is not checked here: it must come from a loop over the table, from the defaults or
// from clamped().
std::string_view colourName(int index) {
    return kCrosshairColours[static_cast<std::size_t>(index)].name;
}

std::string bindingKey(std::string_view control) {
    std::string key(DeviceSettings::kBindingPrefix);
    return key.append(control);
}

DeviceSettings::Values clamped(DeviceSettings::Values v) {
    v.windowWidth = std::clamp(v.windowWidth, kMinWidth, kMaxWidth);
    v.windowHeight = std::clamp(v.windowHeight, kMinHeight, kMaxHeight);
    // std::clamp would let NaN through, and since NaN never equals itself, change() would then see
    // a difference at every call. Infinite values take the default as well instead of a limit.
    v.fieldOfView = std::isfinite(v.fieldOfView) ? std::clamp(v.fieldOfView, DeviceSettings::kMinFieldOfView,
                                                              DeviceSettings::kMaxFieldOfView)
                                                 : DeviceSettings::Values{}.fieldOfView;
    // Zero means no cap and has to skip the clamp, which would turn it into 30. Other values are
    // clamped: 10 becomes 30 and 500 becomes 240.
    if (v.frameCap != 0)
        v.frameCap = std::clamp(v.frameCap, DeviceSettings::kMinFrameCap, DeviceSettings::kMaxFrameCap);
    // Keeps colourName within its table: with six colours the last index is 5.
    v.crosshairColour = std::clamp(v.crosshairColour, 0, static_cast<int>(kCrosshairColours.size()) - 1);
    return v;
}

} // namespace

// High leaves the switch for the final return, which also answers for a value that is none of the
// enumerators.
GraphicsDetail GraphicsDetail::of(GraphicsPreset preset) {
    switch (preset) {
    case GraphicsPreset::Low:
        return {.shadows = false, .drawDistance = 40.0f, .particleShare = 0.25f};
    case GraphicsPreset::Medium:
        return {.shadows = true, .drawDistance = 65.0f, .particleShare = 0.5f};
    case GraphicsPreset::High:
        break;
    }
    return {.shadows = true, .drawDistance = 90.0f, .particleShare = 1.0f};
}

// Built once, at the first call. Loading, resetting, rebinding and the fallback to standard inputs
// all walk this list, so a control missing from it is neither loaded nor reset.
const std::vector<RebindableControl>& rebindableControls() {
    static const std::vector<RebindableControl> controls = {
        {"Forward", "W"},
        {"Back", "S"},
        {"Left", "A"},
        {"Right", "D"},
        {"Fire", "Mouse Left"},
        {"Zoom", "Mouse Right"},
        {"Reload", "R"},
        {"Jump", "Space"},
        {"Crouch", "C"},
        {"Sprint", "Left Shift"},
        {"Use", "F"},
        {"Throw Grenade", "G"},
        {"Melee Attack", "V"},
        {"Bullet Time", "L"},
        {"Pause", "P"},
        {"Select Weapon 1", "1"},
        {"Select Weapon 2", "2"},
        {"Select Weapon 3", "3"},
        {"Select Weapon 4", "4"},
        {"Select Weapon 5", "5"},
        {"Select Weapon 6", "6"},
        {"Select Weapon 7", "7"},
    };
    return controls;
}

// Relies on kPresetNames being in the order of the enumerators; load() makes the reverse step by
// casting an index into that table.
std::string_view DeviceSettings::presetName(GraphicsPreset preset) {
    return kPresetNames[static_cast<std::size_t>(preset)];
}

DeviceSettings::DeviceSettings(PreferenceStore& store) : store_(store) {
    load();
}

// Reads without writing: defaults put in place of bad entries stay in memory, and the revision is
// not raised.
void DeviceSettings::load() {
    const Values d{};
    Values v;
    v.windowWidth = readInt(store_, kWindowWidth, d.windowWidth, kMinWidth, kMaxWidth);
    v.windowHeight = readInt(store_, kWindowHeight, d.windowHeight, kMinHeight, kMaxHeight);
    v.fullscreen = readBool(store_, kFullscreen, d.fullscreen);
    v.fieldOfView = readFloat(store_, kFieldOfView, d.fieldOfView, kMinFieldOfView, kMaxFieldOfView);
    v.graphics = static_cast<GraphicsPreset>(
        readChoice<kPresetNames.size()>(store_, kGraphicsPreset, static_cast<int>(d.graphics),
                                        [](int i) { return kPresetNames[static_cast<std::size_t>(i)]; }));
    v.frameCap = readInt(store_, kFrameCap, d.frameCap, kMinFrameCap, kMaxFrameCap, true);
    v.vsync = readBool(store_, kVsync, d.vsync);
    v.crosshairColour =
        readChoice<kCrosshairColours.size()>(store_, kCrosshairColour, d.crosshairColour, colourName);
    v.centreDot = readBool(store_, kCentreDot, d.centreDot);
    v.leftHanded = readBool(store_, kLeftHanded, d.leftHanded);
    v.invertY = readBool(store_, kInvertY, d.invertY);
    values_ = v;

    for (const RebindableControl& rebindable : rebindableControls()) {
        const std::string key = bindingKey(rebindable.control);
        if (!store_.hasKey(key)) continue;
        const std::string input = store_.getString(key);
        if (input.empty()) {
            fallBack(key, "no input's name", inQuotes(rebindable.standardInput));
            continue;
        }
        bindings_[std::string(rebindable.control)] = input;
    }
}

// Must run before values_ is replaced, since it compares with it. Writing differences alone keeps
// a refused entry in the store: a saved width of 100 reads as 1280 and stays 100 while the player
// changes just vsync.
void DeviceSettings::write(const Values& v) {
    const Values& old = values_;
    if (v.windowWidth != old.windowWidth) store_.setInt(kWindowWidth, v.windowWidth);
    if (v.windowHeight != old.windowHeight) store_.setInt(kWindowHeight, v.windowHeight);
    if (v.fullscreen != old.fullscreen) store_.setInt(kFullscreen, v.fullscreen ? 1 : 0);
    if (v.fieldOfView != old.fieldOfView) store_.setFloat(kFieldOfView, v.fieldOfView);
    if (v.graphics != old.graphics) store_.setString(kGraphicsPreset, presetName(v.graphics));
    if (v.frameCap != old.frameCap) store_.setInt(kFrameCap, v.frameCap);
    if (v.vsync != old.vsync) store_.setInt(kVsync, v.vsync ? 1 : 0);
    if (v.crosshairColour != old.crosshairColour)
        store_.setString(kCrosshairColour, colourName(v.crosshairColour));
    if (v.centreDot != old.centreDot) store_.setInt(kCentreDot, v.centreDot ? 1 : 0);
    if (v.leftHanded != old.leftHanded) store_.setInt(kLeftHanded, v.leftHanded ? 1 : 0);
    if (v.invertY != old.invertY) store_.setInt(kInvertY, v.invertY ? 1 : 0);
}

// Compares after clamping, so asking for a field of view of 200 when it is already 100 writes
// nothing and leaves the revision alone.
void DeviceSettings::change(const Values& values) {
    const Values next = clamped(values);
    if (next == values_) return;
    write(next);
    values_ = next;
    ++revision_;
}

// Deletes the keys instead of writing defaults, so the next load finds them absent. The revision
// rises even if everything was at its default already.
void DeviceSettings::resetAll() {
    for (std::string_view key : {kWindowWidth, kWindowHeight, kFullscreen, kFieldOfView, kGraphicsPreset,
                                 kFrameCap, kVsync, kCrosshairColour, kCentreDot, kLeftHanded, kInvertY})
        store_.deleteKey(key);
    for (const RebindableControl& rebindable : rebindableControls())
        store_.deleteKey(bindingKey(rebindable.control));
    values_ = Values{};
    bindings_.clear();
    awaiting_.clear();
    ++revision_;
}

std::string DeviceSettings::binding(std::string_view control) const {
    const auto found = bindings_.find(control);
    return found == bindings_.end() ? std::string() : found->second;
}

std::string DeviceSettings::inputFor(std::string_view control) const {
    if (std::string bound = binding(control); !bound.empty()) return bound;
    for (const RebindableControl& rebindable : rebindableControls())
        if (rebindable.control == control) return std::string(rebindable.standardInput);
    return {};
}

// Swaps inputs where needed: with Jump on "Space" and Crouch on "C", binding Jump to "C" stores
// "Space" for Crouch and then "C" for Jump. The revision rises once for both.
void DeviceSettings::rebind(std::string_view controlName, std::string_view inputName) {
    // Copies first: either may be the awaited control's name, which the wait's end clears.
    const std::string control(controlName);
    const std::string input(inputName);
    awaiting_.clear();
    if (input.empty()) {
        // A control without a saved binding is on its standard input already, so nothing changes
        // and the revision stays.
        if (bindings_.erase(std::string(control)) == 0) return;
        store_.deleteKey(bindingKey(control));
        ++revision_;
        return;
    }
    // Read before anything is stored, because the swap below hands this former input to the other
    // control.
    const std::string previous = inputFor(control);
    if (previous == input) return;
    // One input drives one control: the control that had it takes this one's old input.
    for (const RebindableControl& other : rebindableControls())
        if (other.control != control && inputFor(other.control) == input) store(other.control, previous);
    store(control, input);
    ++revision_;
}

// Updates the map and the preference store together, so that binding() and the next load agree.
// Raising the revision is left to rebind.
void DeviceSettings::store(std::string_view control, std::string_view input) {
    bindings_[std::string(control)] = std::string(input);
    store_.setString(bindingKey(control), input);
}

} // namespace platform
