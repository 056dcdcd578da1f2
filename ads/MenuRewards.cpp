#include "ads/MenuRewards.h"

#include "frontend/MainMenue.h"
#include "platform/core/Engine.h"

MainMenue* liveMainMenu(platform::Engine& engine, const platform::Ref<MainMenue>& referenced) {
    if (MainMenue* menu = referenced.get()) return menu;
    return engine.findObjectOfType<MainMenue>();
}

void payRewardedVideo(MainMenue& menu) {
    menu.Coins += kRewardedVideoCoins;
    menu.CoinsTextFunc();
}

void refreshCoins(MainMenue& menu) {
    menu.CoinsTextFunc();
}

void showNetworkError(MainMenue& menu) {
    if (platform::GameObject* panel = menu.NetworkError.get()) panel->setActive(true);
}
