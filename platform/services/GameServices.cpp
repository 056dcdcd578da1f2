/*
 * Builds the game's services, passing ownership to the engine, or to TouchControls for the
 * scripted source, and returns references to them in one struct. Later services are constructed
 * from earlier ones, so the order of the statements follows their dependencies as well as the
 * frame's hooks: settings need the preference store, the ad networks need the screen cover.
 */
#include "platform/services/GameServices.h"

#include "platform/ads/AdScreenCover.h"
#include "platform/ads/BannerNetwork.h"
#include "platform/ads/SplashNetwork.h"
#include "platform/ads/VideoNetwork.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/input/ScriptedControls.h"
#include "platform/input/TouchControls.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/DeviceSettings.h"
#include "platform/prefs/PrefsHooks.h"
#include "platform/ui/UiSystem.h"

#include <memory>
#include <utility>

namespace platform {

GameServices provideGameServices(Engine& engine, ServiceOptions options) {
    // Only `options.preferences` is moved from; `options.audio` and `options.ads` are still intact
    // below.
    PreferenceStore& preferences = providePreferences(engine, std::move(options.preferences));
    DeviceSettings& settings = engine.provide(std::make_unique<DeviceSettings>(preferences));
    Device& device = engine.provide(std::make_unique<Device>(engine));
    TouchControls& controls = engine.provide(std::make_unique<TouchControls>(engine));
    ScriptedControls& script = controls.addSource(std::make_unique<ScriptedControls>());
    PhysicsWorld& physics = engine.provide(std::make_unique<PhysicsWorld>(engine));
    NavigationWorld& navigation = engine.provide(std::make_unique<NavigationWorld>());
    UiSystem& ui = engine.provide(std::make_unique<UiSystem>(engine));
    AudioMixer& audio = provideAudio(engine, options.audio);
    AdScreenCover& adCover = engine.provide(std::make_unique<AdScreenCover>(engine));
    BannerNetwork& bannerNetwork =
        engine.provide(std::make_unique<BannerNetwork>(engine, adCover, options.ads));
    VideoNetwork& videoNetwork = engine.provide(std::make_unique<VideoNetwork>(engine, adCover, options.ads));
    SplashNetwork& splashNetwork =
        engine.provide(std::make_unique<SplashNetwork>(engine, adCover, options.ads));
    // Filled by position in the order GameServices declares its members, not the order of
    // creation: `settings`, made second, comes last.
    return {preferences, device,  controls,      script,       physics,       navigation, ui,
            audio,       adCover, bannerNetwork, videoNetwork, splashNetwork, settings};
}

} // namespace platform
