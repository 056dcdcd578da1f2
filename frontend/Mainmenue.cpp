/*
 * Runs a small menu whose play handler checks that the first level exists, shows the loading image
 * and starts the loading sequence, while the back key opens a quit panel answered by yes or no.
 */
#include "frontend/Mainmenue.h"

#include "frontend/LoadingProgress.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/input/TouchControls.h"

using namespace platform;

const HandlerTable* Mainmenue::handlers() const {
    // Built on the first call and shared by all instances, so the returned pointer stays valid
    // after the call.
    static const auto table = HandlerTable::of<Mainmenue>({
        {"PlayFunc", &Mainmenue::PlayFunc},
        {"QuitNo", &Mainmenue::QuitNo},
        {"QuitYes", &Mainmenue::QuitYes},
        {"AsynchronousLoad", &Mainmenue::AsynchronousLoad},
    });
    return &table;
}

void Mainmenue::update() {
    const TouchControls* controls = engine().service<TouchControls>();
    // Back only opens the panel; pressing it again does not close it, QuitNo does.
    if (controls && controls->backPressed() && QuitPanel) QuitPanel->setActive(true);
}

// Build indices start at 0, so an index equal to the scene count is already out of range: with two
// scenes, 2 is refused.
void Mainmenue::PlayFunc() {
    // Without a first level in the build the menu stays, rather than hang on its loading bar.
    if (kFirstLevel >= engine().scenes().sceneCount()) {
        log::warning("Mainmenue: no level with build index " + std::to_string(kFirstLevel) +
                     " in the build list; the menu stays");
        return;
    }
    if (LoadingImage) LoadingImage->setActive(true);
    startSequence("AsynchronousLoad", AsynchronousLoad(kFirstLevel));
}

void Mainmenue::QuitNo() {
    if (QuitPanel) QuitPanel->setActive(false);
}

void Mainmenue::QuitYes() {
    // Without a device service the engine itself is asked to quit.
    if (Device* device = engine().service<Device>())
        device->quit();
    else
        engine().requestQuit();
}

Sequence Mainmenue::AsynchronousLoad(int scene) {
    co_await frontend::LoadWithProgress(engine(), scene, Sliderbar, LoadingText);
}
