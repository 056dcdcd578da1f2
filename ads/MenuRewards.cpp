/*
 * Finds the menu that ads pay into and forwards rewards, balance refreshes and error notices to
 * it.
 */
#include "ads/MenuRewards.h"

#include "ads/RewardedMenu.h"
#include "platform/core/Engine.h"

RewardedMenu* liveMainMenu(platform::Engine& engine, const platform::Ref<RewardedMenu>& referenced) {
    // The search runs only when the reference no longer yields a menu.
    if (RewardedMenu* menu = referenced.get()) return menu;
    return engine.findObjectOfType<RewardedMenu>();
}

void payRewardedVideo(RewardedMenu& menu) {
    menu.AddRewardCoins(kRewardedVideoCoins);
    menu.CoinsTextFunc();
}

void refreshCoins(RewardedMenu& menu) {
    menu.CoinsTextFunc();
}

void showNetworkError(RewardedMenu& menu) {
    menu.ShowNetworkError();
}
