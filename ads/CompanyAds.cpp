/*
 * Shows one of several pictures on its own Image and opens the store link of the same index when
 * pressed. start() picks a random picture, update() moves on to the next if rotation is on, and
 * GameCounter ties both to the link, so GameImages and GameLinks must keep the same order. A
 * full-screen one can hide after a press and return after a delay.
 */
#include "ads/CompanyAds.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

using namespace platform;

const HandlerTable* CompanyAds::handlers() const {
    static const auto table = HandlerTable::of<CompanyAds>({
        {"GoToStoreButton", &CompanyAds::GoToStoreButton},
        {"ShowAdButtonAgain", &CompanyAds::ShowAdButtonAgain},
    });
    return &table;
}

void CompanyAds::start() {
    if (FullScreenAd) IsAdCloseOnClick = true;
    if (rotates()) {
        delay = AutoSmallOrFullAdDelay;
    } else if (AdChangeOnNextSceneLoad) {
        // Overrides the full-screen setting above: a picture chosen once per scene load stays
        // visible after a press.
        IsAdCloseOnClick = false;
    } else {
        return; // the picture the scene gave it stays
    }
    const int count = static_cast<int>(GameImages.size());
    if (count == 0) {
        log::warning("CompanyAds on \"" + gameObject().name() + "\": no pictures to show");
        return;
    }
    GameCounter = engine().random().range(0, count);
    // Folds a result equal to the count back to 0: with 3 pictures the valid indexes are 0 to 2.
    if (GameCounter >= count) GameCounter = 0;
    ShowGameImage();
}

void CompanyAds::update() {
    // The empty test also keeps the remainder below from dividing by zero.
    if (!rotates() || GameImages.empty()) return;
    // A fixed step per frame, unscaled: the pictures keep changing while play is paused.
    delay -= engine().time().fixedDeltaTime();
    if (delay > 0.0f) return;
    // Wraps at the end: with 3 pictures, index 2 is followed by (2 + 1) % 3 = 0.
    GameCounter = (GameCounter + 1) % static_cast<int>(GameImages.size());
    ShowGameImage();
    delay = AutoSmallOrFullAdDelay;
}

void CompanyAds::ShowGameImage() {
    Image* image = gameObject().getComponent<Image>();
    if (image && GameCounter >= 0 && GameCounter < static_cast<int>(GameImages.size()))
        image->sprite = GameImages[static_cast<std::size_t>(GameCounter)];
}

void CompanyAds::GoToStoreButton() {
    // Checked against the links themselves, as that list may be shorter than the pictures.
    if (GameCounter >= 0 && GameCounter < static_cast<int>(GameLinks.size())) {
        if (Device* device = engine().service<Device>())
            device->openUrl(GameLinks[static_cast<std::size_t>(GameCounter)]);
    } else {
        log::warning("CompanyAds on \"" + gameObject().name() + "\": no store link for game " +
                     std::to_string(GameCounter));
    }
    // Runs whether or not a link was found.
    if (FullScreenAd && IsAdCloseOnClick) {
        SetShown(false);
        invoke("ShowAdButtonAgain", kHiddenAfterPressSeconds);
    }
}

void CompanyAds::ShowAdButtonAgain() {
    SetShown(true);
}

void CompanyAds::SetShown(bool shown) {
    // Only these two components are switched, and update() does not look at them, so rotation goes
    // on while hidden.
    if (Image* image = gameObject().getComponent<Image>()) image->setEnabled(shown);
    if (Button* button = gameObject().getComponent<Button>()) button->setEnabled(shown);
}
