/*
 * Runs one simulated ad from its first frame to its removal. Each update takes the unscaled frame
 * time off the remaining length and refreshes the countdown; at zero a video becomes complete, and
 * a view that ends by itself closes. Button presses and automatic endings meet in end(), which
 * reports through the callbacks, while remove() leaves silently. Both set closed_, so whichever
 * comes first wins and the other does nothing. The cover taken in awake() is given back once,
 * tracked by covering_.
 */
#include "platform/ads/AdView.h"

#include "platform/ads/AdScreenCover.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace platform {

namespace {

constexpr float kEndTolerance = 1e-4f;

} // namespace

// A negative length becomes 0, and a view of length 0 never counts down. remaining_ is set from
// length_, so length_ must stay declared before it.
AdView::AdView(Kind kind, AdOutcome outcome, float seconds, Callbacks callbacks)
    : kind_(kind), outcome_(outcome), length_(std::max(seconds, 0.0f)), remaining_(length_),
      callbacks_(std::move(callbacks)) {}

const HandlerTable* AdView::handlers() const {
    static const auto table = HandlerTable::of<AdView>({
        {"Click", &AdView::Click},
        {"Skip", &AdView::Skip},
        {"Close", &AdView::Close},
    });
    return &table;
}

void AdView::awake() {
    if (!coversScreen()) return;
    if (AdScreenCover* cover = engine().service<AdScreenCover>()) {
        cover->cover();
        covering_ = true;
    }
}

void AdView::update() {
    if (closed_) return;
    if (firstFrame_) {
        firstFrame_ = false;
        if (outcome_ == AdOutcome::Skipped && coversScreen()) {
            Skip();
            return;
        }
    }
    // Also keeps a complete video, which may stay open until it is closed, from reaching its end a
    // second time.
    if (remaining_ <= 0.0f) return;
    // Unscaled: the game behind the ad stands still, the ad does not. A length of whole frames
    // ends on its last frame, whatever the float error of the frames added up.
    remaining_ -= engine().time().unscaledDeltaTime();
    if (remaining_ < kEndTolerance) remaining_ = 0.0f;
    showCountdown();
    if (remaining_ == 0.0f) reachEnd();
}

void AdView::showCountdown() {
    if (Text* text = countdownText.get(); text && !complete_)
        text->text = countdownLabel + std::to_string(static_cast<int>(std::ceil(remaining_))) + " s";
    // With 6 s left of 15 the bar is at 1 - 6 / 15 = 0.6; the length check avoids dividing by
    // zero.
    if (Image* bar = progressBar.get(); bar && length_ > 0.0f)
        bar->setFillAmount(1.0f - remaining_ / length_);
}

void AdView::reachEnd() {
    if (kind_ == Kind::Video) {
        complete_ = true;
        if (Text* text = countdownText.get()) text->text = completeLabel;
        if (GameObject* skip = skipButton.get()) skip->setActive(false);
        if (GameObject* close = closeButton.get()) close->setActive(true);
        if (callbacks_.completed) callbacks_.completed();
    }
    if (kind_ == Kind::Splash || (outcome_ == AdOutcome::Finished && coversScreen())) Close();
}

void AdView::Click() {
    if (!closed_ && callbacks_.clicked) callbacks_.clicked();
}

void AdView::Skip() {
    end(complete_);
}

void AdView::Close() {
    end(complete_);
}

void AdView::end(bool completed) {
    if (closed_) return;
    // Set before the callback runs, so a callback that calls Close() or remove() on this view has
    // no further effect.
    closed_ = true;
    releaseCover();
    if (callbacks_.closed) callbacks_.closed(completed);
    // Last: between frames the view goes at once, and this component with it.
    engine().destroy(gameObject());
}

void AdView::remove() {
    if (closed_) return;
    closed_ = true;
    releaseCover();
    engine().destroy(gameObject());
}

void AdView::onDestroy() {
    releaseCover();
}

void AdView::releaseCover() {
    if (!covering_) return;
    covering_ = false;
    if (AdScreenCover* cover = engine().service<AdScreenCover>()) cover->uncover();
}

} // namespace platform
