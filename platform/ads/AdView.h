#pragma once
/// A simulated ad on the screen, made of platform/ui widgets: the banner strip, the full-screen
/// interstitial, the video with its countdown, the offer wall and the splash ad at launch (see
/// AdViews.h for what each shows and how its objects are named). The component sits on the
/// view's root object; the view's buttons call its handlers "Click" (the ad itself), "Skip" and
/// "Close", so a player presses them in the window and a bot or a test by name:
///
///     services.ui.click("Video Ad Skip");
///
/// A video counts down its length in unscaled seconds (the game behind it is paused); at the end
/// it is complete, its skip button goes and its close button comes. A full-screen view covers the
/// screen (AdScreenCover) from the moment it is made until it closes or is removed. With an
/// automatic outcome (AdSimulation::outcome) the view ends itself: skipped on its first frame, or
/// closed at the end of its length. The splash ad always closes itself at the end of its length.
///
/// What the ad object behind the view hears comes through the callbacks, at the moment of the
/// press; the network turns them into the ad object's events, delivered a frame later.
///
/// Limits: main thread only; one view per ad shown; views survive scene loads and stay on top of
/// every scene's panels.

#include "platform/ads/AdSimulation.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reference.h"

#include <functional>
#include <string>

namespace platform {

class Image;
class Text;

class AdView : public Component {
public:
    enum class Kind { Banner, Interstitial, Video, OfferWall, Splash };

    struct Callbacks {
        /// The player pressed the ad itself (never opens anything: the ads are simulated).
        std::function<void()> clicked;
        /// A video played to its end.
        std::function<void()> completed;
        /// The view closed: `completed` tells a finished video from a skipped one.
        std::function<void(bool completed)> closed;
    };

    /// `seconds`: the video's length, how long a view that closes by itself stays, or 0 for none.
    AdView(Kind kind, AdOutcome outcome, float seconds, Callbacks callbacks);
    AdView(const AdView&) = delete;
    AdView& operator=(const AdView&) = delete;

    Kind kind() const { return kind_; }
    bool coversScreen() const { return kind_ != Kind::Banner && kind_ != Kind::Splash; }
    /// A video has played to its end.
    bool complete() const { return complete_; }
    float remainingSeconds() const { return remaining_; }
    bool closed() const { return closed_; }

    // The view's buttons.
    void Click();
    /// Ends the ad now; a video skipped before its end is not complete.
    void Skip();
    void Close();

    /// Takes the view off the screen without a word to anyone (the ad object was destroyed).
    void remove();

    /// Parts that the countdown updates; any of them may be missing.
    Ref<Text> countdownText;
    Ref<Image> progressBar;
    Ref<GameObject> skipButton;
    Ref<GameObject> closeButton;
    /// The countdown reads `countdownLabel` followed by the whole seconds left ("Reward in 12 s"),
    /// then `completeLabel` once the video is complete.
    std::string countdownLabel;
    std::string completeLabel;

    const HandlerTable* handlers() const override;

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    void runCountdown(float seconds);
    void reachEnd();
    void end(bool completed);
    void releaseCover();
    void showCountdown();

    Kind kind_;
    AdOutcome outcome_;
    float length_;
    float remaining_;
    Callbacks callbacks_;
    bool complete_ = false;
    bool closed_ = false;
    bool covering_ = false;
    bool firstFrame_ = true;
};

} // namespace platform
