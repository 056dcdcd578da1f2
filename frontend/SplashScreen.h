#pragma once
// The splash scene's only behaviour: two seconds of game time after it starts, the main menu
// loads (a plain load) and time runs at its normal pace again.

#include "platform/core/Component.h"

class SplashScreen : public platform::Component {
public:
    static constexpr double kSplashSeconds = 2.0;

    const platform::HandlerTable* handlers() const override;

    void LoadMainMenue();

protected:
    void start() override;
};
