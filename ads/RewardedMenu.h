#pragma once
// The menu the ads pay into: its coin balance, the texts that show it and the panel that tells the
// player no video could be shown. The main menu is one; the ads name only this side of it, so the
// front end may call the ad manager without the two naming each other.

#include "platform/core/Component.h"

class RewardedMenu : public platform::Component {
public:
    /// Adds coins to the balance the menu shows and saves.
    virtual void AddRewardCoins(int coins) = 0;
    /// Shows the balance again and saves it ("PlayerCoins").
    virtual void CoinsTextFunc() = 0;
    /// Tells the player that no video could be shown.
    virtual void ShowNetworkError() = 0;
};
