#pragma once
/// Every service the game reaches through its engine, provided in one call by the game window,
/// the headless runner, the tests and the benchmarks alike, so they all run the same frame:
///
///     platform::GameServices services = platform::provideGameServices(engine);
///     services.script.press("Fire");
///
/// The order of provision is the order of the frame's hooks: controls are read first, then
/// physics and navigation step, then the UI, the mixer, the ad networks (which deliver their
/// events at the input step) and the preference store's scene hooks.
///
/// Limits: call once per engine, while setting it up. Headless by default: the null audio device
/// and no window; the window layer adds its own control source to `controls`.

#include "platform/ads/AdSimulation.h"
#include "platform/audio/AudioSetup.h"
#include "platform/prefs/PreferenceStore.h"

namespace platform {

class AdScreenCover;
class AudioMixer;
class BannerNetwork;
class Device;
class DeviceSettings;
class Engine;
class NavigationWorld;
class PhysicsWorld;
class ScriptedControls;
class SplashNetwork;
class TouchControls;
class UiSystem;
class VideoNetwork;

struct ServiceOptions {
    /// Where the saved preferences live; an empty file keeps them in memory only.
    PreferenceStore::Options preferences;
    AudioDeviceKind audio = AudioDeviceKind::Null;
    /// How the simulated ad networks behave; each network gets its own copy, changed later with
    /// its `setSimulation`.
    AdSimulation ads{};
};

/// What provideGameServices gave the engine, for the caller that sets the game up or tests it.
struct GameServices {
    PreferenceStore& preferences;
    Device& device;
    TouchControls& controls;
    /// Buttons and axes set by code: a bot, a test, a replay.
    ScriptedControls& script;
    PhysicsWorld& physics;
    NavigationWorld& navigation;
    UiSystem& ui;
    AudioMixer& audio;
    /// Pauses and mutes the game while a full-screen ad covers it.
    AdScreenCover& adCover;
    BannerNetwork& bannerNetwork;
    VideoNetwork& videoNetwork;
    SplashNetwork& splashNetwork;
    /// The player's settings of this device (window, view, graphics, crosshair, touch layout,
    /// bindings), read from the preferences.
    DeviceSettings& settings;
};

GameServices provideGameServices(Engine& engine, ServiceOptions options = {});

} // namespace platform
