#pragma once
/// Joins the preference store to the engine's life: the file is brought up to date at every
/// scene load and when the app goes to the background (without blocking the frame), and is
/// written through before the app quits.

#include "platform/core/Engine.h"
#include "platform/core/EngineHooks.h"
#include "platform/prefs/PreferenceStore.h"

#include <memory>

namespace platform {

class PrefsHooks : public EngineHooks {
public:
    explicit PrefsHooks(PreferenceStore& store) : store_(store) {}
    void sceneLoaded(Engine&) override { store_.save(); }
    void enteredBackground(Engine&) override { store_.save(); }
    void quitting(Engine&) override { store_.waitForWrites(); }

private:
    PreferenceStore& store_;
};

/// Gives the engine its preference store, reached by components as
/// `engine().service<PreferenceStore>()`.
inline PreferenceStore& providePreferences(Engine& engine, PreferenceStore::Options options) {
    PreferenceStore& store = engine.provide(std::make_unique<PreferenceStore>(std::move(options)));
    engine.provide(std::make_unique<PrefsHooks>(store));
    return store;
}

} // namespace platform
