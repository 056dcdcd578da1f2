#pragma once
/// The player's settings of this device beyond the game's own keys: the window, the view, the
/// graphics, the crosshair, the touch layout, the look and the key bindings. Each lives in the
/// preference store under a key of its own, all starting with "zs." so none can meet a key of
/// the game; the table below is the one place that names them with their defaults and ranges.
///
/// | key | type | default | allowed |
/// |---|---|---|---|
/// | "zs.window.width" / "zs.window.height" | int | 1280 / 720 | 320..7680 / 240..4320 |
/// | "zs.window.fullscreen" | int | 0 | 0, 1 |
/// | "zs.view.fov" | float | 65 | 50..100 (vertical degrees) |
/// | "zs.graphics.preset" | string | "high" | "low", "medium", "high" |
/// | "zs.frame.cap" | int | 0 (none) | 0, 30..240 frames a second |
/// | "zs.frame.vsync" | int | 1 | 0, 1 |
/// | "zs.crosshair.colour" | string | "white" | a name of kCrosshairColours |
/// | "zs.crosshair.dot" | int | 0 | 0, 1 |
/// | "zs.touch.leftHanded" | int | 0 | 0, 1 |
/// | "zs.look.invertY" | int | 0 | 0, 1 |
/// | "zs.bind." + control | string | absent: the desktop's standard keys | an input's name |
///
/// A saved value of the wrong type or outside its range reads as its default, with one warning
/// naming the key; the stored value is left as it is until the player changes that setting.
/// A binding's name is checked by the desktop's input layer, which knows the key names.
///
/// One per engine, provided by platform::provideGameServices; the window, the renderer, the
/// camera and the controls read `values()` and follow `revision()`, the settings panels
/// `change` them.
///
/// Limits: main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class PreferenceStore;

enum class GraphicsPreset { Low, Medium, High };

/// What a graphics preset draws.
struct GraphicsDetail {
    bool shadows = true;
    /// Metres: nothing farther is drawn, and the fog is thick by then.
    float drawDistance = 90.0f;
    /// How many of the effects' marks, bursts and casings are shown, as a share of all.
    float particleShare = 1.0f;

    static GraphicsDetail of(GraphicsPreset preset);
};

struct CrosshairColour {
    std::string_view name;
    float r, g, b;
};
inline constexpr std::array<CrosshairColour, 6> kCrosshairColours = {{
    {"white", 1.0f, 1.0f, 1.0f},
    {"green", 0.3f, 1.0f, 0.35f},
    {"red", 1.0f, 0.25f, 0.2f},
    {"yellow", 1.0f, 0.9f, 0.2f},
    {"cyan", 0.25f, 0.95f, 1.0f},
    {"magenta", 1.0f, 0.35f, 0.95f},
}};

/// A control the player may bind to another key or mouse button, with the name of the input
/// that the standard map gives it first (the controls panel shows it until rebound).
struct RebindableControl {
    std::string_view control;
    std::string_view standardInput;
};
/// In the order the controls panel lists them.
const std::vector<RebindableControl>& rebindableControls();

class DeviceSettings {
public:
    struct Values {
        int windowWidth = 1280;
        int windowHeight = 720;
        bool fullscreen = false;
        float fieldOfView = 65.0f;
        GraphicsPreset graphics = GraphicsPreset::High;
        /// Frames a second at most; 0 for no cap.
        int frameCap = 0;
        bool vsync = true;
        /// Index into kCrosshairColours.
        int crosshairColour = 0;
        bool centreDot = false;
        bool leftHanded = false;
        bool invertY = false;

        bool operator==(const Values&) const = default;
    };

    static constexpr std::string_view kWindowWidth = "zs.window.width";
    static constexpr std::string_view kWindowHeight = "zs.window.height";
    static constexpr std::string_view kFullscreen = "zs.window.fullscreen";
    static constexpr std::string_view kFieldOfView = "zs.view.fov";
    static constexpr std::string_view kGraphicsPreset = "zs.graphics.preset";
    static constexpr std::string_view kFrameCap = "zs.frame.cap";
    static constexpr std::string_view kVsync = "zs.frame.vsync";
    static constexpr std::string_view kCrosshairColour = "zs.crosshair.colour";
    static constexpr std::string_view kCentreDot = "zs.crosshair.dot";
    static constexpr std::string_view kLeftHanded = "zs.touch.leftHanded";
    static constexpr std::string_view kInvertY = "zs.look.invertY";
    static constexpr std::string_view kBindingPrefix = "zs.bind.";

    static constexpr float kMinFieldOfView = 50.0f;
    static constexpr float kMaxFieldOfView = 100.0f;
    static constexpr int kMinFrameCap = 30;
    static constexpr int kMaxFrameCap = 240;

    static constexpr std::array<std::string_view, 3> kPresetNames = {"low", "medium", "high"};

    /// Reads every setting from the store (warning about broken ones).
    explicit DeviceSettings(PreferenceStore& store);

    const Values& values() const { return values_; }
    GraphicsDetail graphics() const { return GraphicsDetail::of(values_.graphics); }
    /// Changes with every change of a value or a binding, so readers apply only what changed.
    std::uint64_t revision() const { return revision_; }

    /// Writes what differs from the current values to the store. Values outside their ranges are
    /// brought inside first (the panels offer only allowed ones).
    void change(const Values& values);
    /// Everything back to the defaults: the settings' keys and bindings are removed.
    void resetAll();

    // ---- Bindings ----
    /// The saved input for the control, empty while it keeps the standard keys.
    std::string binding(std::string_view control) const;
    const std::map<std::string, std::string, std::less<>>& bindings() const { return bindings_; }
    /// The input the control answers to: its binding, else its standard input's name.
    std::string inputFor(std::string_view control) const;
    /// Binds the control to the named input (saved); an empty name gives it back its standard
    /// keys. A control that had that input takes this control's former one, so no input drives
    /// two controls.
    void rebind(std::string_view control, std::string_view input);

    /// The controls panel waits for the next key or mouse button to bind `control` to; the
    /// desktop's input layer takes it instead of using it as a control, and calls `rebind`.
    void awaitInputFor(std::string_view control) { awaiting_ = std::string(control); }
    void stopAwaiting() { awaiting_.clear(); }
    const std::string& awaitedControl() const { return awaiting_; }

    static std::string_view presetName(GraphicsPreset preset);

private:
    void load();
    void write(const Values& values);
    void store(std::string_view control, std::string_view input);

    PreferenceStore& store_;
    Values values_;
    std::map<std::string, std::string, std::less<>> bindings_;
    std::string awaiting_;
    std::uint64_t revision_ = 1;
};

} // namespace platform
