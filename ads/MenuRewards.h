#pragma once
// Where the ads pay: the main menu's coin balance. The ad manager outlives every scene, so the
// menu it was given may be long gone when a video ends; the reward then goes to the menu loaded
// now, and while a level is loaded there is none and nothing is paid.

#include "platform/core/Reference.h"

class RewardedMenu;

namespace platform {
class Engine;
}

/// Coins for a rewarded video played to its end, on every network.
inline constexpr int kRewardedVideoCoins = 100;

/// The menu to pay: the referenced one while it lives, else the main menu loaded now, else null.
RewardedMenu* liveMainMenu(platform::Engine& engine, const platform::Ref<RewardedMenu>& referenced);

/// Adds the reward to the balance, shows it and saves it ("PlayerCoins").
void payRewardedVideo(RewardedMenu& menu);
/// Shows the balance again, unchanged, and saves it.
void refreshCoins(RewardedMenu& menu);
/// Tells the player that no video could be shown.
void showNetworkError(RewardedMenu& menu);
