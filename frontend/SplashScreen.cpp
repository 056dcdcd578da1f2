/*
 * Start queues the scene change by name through invoke, so that string must match a key in the
 * handler table, which is static because its address is returned.
 */
#include "frontend/SplashScreen.h"

#include "frontend/MainMenue.h"
#include "platform/core/Engine.h"

using namespace platform;

const HandlerTable* SplashScreen::handlers() const {
    static const auto table = HandlerTable::of<SplashScreen>({
        {"LoadMainMenue", &SplashScreen::LoadMainMenue},
    });
    return &table;
}

void SplashScreen::start() {
    invoke("LoadMainMenue", kSplashSeconds);
}

void SplashScreen::LoadMainMenue() {
    engine().scenes().loadScene(MainMenue::kSceneName);
    engine().time().setTimeScale(1.0f);
}
