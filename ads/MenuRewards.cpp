// Until the main menu is written there is no menu to pay: every reward finds none.

#include "ads/MenuRewards.h"

MainMenue* liveMainMenu(platform::Engine& /*engine*/, const platform::Ref<MainMenue>& /*referenced*/) {
    return nullptr;
}

void payRewardedVideo(MainMenue& /*menu*/) {}

void refreshCoins(MainMenue& /*menu*/) {}

void showNetworkError(MainMenue& /*menu*/) {}
