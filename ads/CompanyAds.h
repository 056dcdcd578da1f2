#pragma once
// One of our other games advertised inside this one: a picture with a button on the same object.
// As a small banner or a full-screen card it changes picture on a timer; without rotation it may
// pick a picture at random each time its scene starts. A press opens the shown game's store page;
// the full-screen card then hides itself for the rest of the scene (it comes back after 50000 s of
// game time, which no scene lasts).
//
// `GameLinks` is indexed with the picture's index: both lists have the same length and order.

#include "platform/core/Component.h"

#include <string>
#include <vector>

class CompanyAds : public platform::Component {
public:
    using Sprite = std::string; // a picture, by name

    /// How long the full-screen card stays hidden after a press, in game seconds.
    static constexpr double kHiddenAfterPressSeconds = 50000.0;

    bool AutoSmallAd = true;
    bool FullScreenAd = false;
    bool AdChangeOnNextSceneLoad = false;
    bool IsAdCloseOnClick = false;
    std::vector<Sprite> GameImages;
    std::vector<std::string> GameLinks;
    int GameCounter = 0;
    float AutoSmallOrFullAdDelay = 30.0f;
    float delay = 0.0f;

    void GoToStoreButton();
    void ShowAdButtonAgain();

    const platform::HandlerTable* handlers() const override;

protected:
    void start() override;
    void update() override;

private:
    bool rotates() const { return AutoSmallAd || FullScreenAd; }
    void ShowGameImage();
    void SetShown(bool shown);
};
