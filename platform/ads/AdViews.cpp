/*
 * Assembles the object trees of the simulated ads. Each builder makes its root through root(),
 * which carries the backdrop image and the AdView, then hangs words and buttons beneath it.
 * Buttons reach the AdView by handler name, so the names given here must match the table in
 * AdView::handlers(). The simulation's outcome and length are passed to the interstitial, the
 * video and the offer wall, while the banner and the splash take PlayerChooses whatever the
 * simulation says. Callers get a reference to a component on an engine object, which is destroyed
 * when the view ends.
 */
#include "platform/ads/AdViews.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <utility>

namespace platform {

namespace {

constexpr Color kCardColour{0.06f, 0.06f, 0.09f, 0.97f};
constexpr Color kVideoColour{0.02f, 0.02f, 0.03f, 1.0f};
constexpr Color kStripColour{0.16f, 0.16f, 0.2f, 1.0f};
constexpr Color kProgressColour{0.95f, 0.75f, 0.2f, 1.0f};
constexpr Vector2 kCornerButton{88.0f, 72.0f};
constexpr Vector2 kActionButton{360.0f, 80.0f};

// A part of a view, named after it ("Video Ad" + " Skip").
GameObject& part(Engine& engine, GameObject& root, const std::string& suffix) {
    // Parts take the root's name as their prefix, so renaming a root renames its parts and breaks
    // callers that press them by name.
    return engine.createObject(root.name() + " " + suffix, &root.transform());
}

Text& text(Engine& engine, GameObject& root, const std::string& suffix, const std::string& words, UiRect rect,
           int fontSize) {
    Text& made = part(engine, root, suffix).addComponent<Text>();
    made.text = words;
    made.rect = rect;
    made.fontSize = fontSize;
    made.alignment = TextAlignment::MiddleCenter;
    return made;
}

// The caption is a child object with a Text of its own, named after the button ("Video Ad Skip
// Label"), and it is centred in the same rect as the button.
GameObject& button(Engine& engine, GameObject& root, const std::string& suffix, const std::string& label,
                   UiRect rect, AdView& view, const char* handler) {
    GameObject& object = part(engine, root, suffix);
    Button& made = object.addComponent<Button>();
    made.rect = rect;
    // The handler is found by its name in text, so a misspelt one still compiles.
    made.onClick.add(HandlerBinding::call(view, handler));
    Text& caption = engine.createObject(object.name() + " Label", &object.transform()).addComponent<Text>();
    caption.text = label;
    caption.rect = rect;
    caption.alignment = TextAlignment::MiddleCenter;
    return object;
}

// The anchor and the pivot are both the top right corner, x = 1 and y = 0. The inset's x is
// negated because moving inwards from there goes left: with an inset of 16, a button 88 wide spans
// from 104 to 16 units left of the screen's edge.
UiRect topRight(Vector2 inset, Vector2 size) {
    return UiRect::anchored({1.0f, 0.0f}, {-inset.x, inset.y}, size, {1.0f, 0.0f});
}

// The root of a view: it outlives scene loads and is drawn over them.
AdView& root(Engine& engine, const std::string& name, UiRect rect, Color colour, AdView::Kind kind,
             AdOutcome outcome, float seconds, AdView::Callbacks callbacks) {
    GameObject& object = engine.createObject(name);
    engine.scenes().dontDestroyOnLoad(object);
    // Without a UI service the view is still built, only not raised above the others.
    if (UiSystem* ui = engine.service<UiSystem>()) ui->keepOnTop(object);
    Image& backdrop = object.addComponent<Image>();
    backdrop.rect = rect;
    backdrop.color = colour;
    return object.addComponent<AdView>(kind, outcome, seconds, std::move(callbacks));
}

} // namespace

AdView& buildBannerView(Engine& engine, const UiRect& strip, const AdCopy& copy,
                        AdView::Callbacks callbacks) {
    Engine::BuildScope scope(engine);
    // With a length of 0 and PlayerChooses the strip neither counts down nor closes itself, and it
    // has no close button: it stays until its owner removes it.
    AdView& view = root(engine, "Banner Ad", strip, kStripColour, AdView::Kind::Banner,
                        AdOutcome::PlayerChooses, 0.0f, std::move(callbacks));
    GameObject& object = view.gameObject();
    GameObject& press = part(engine, object, "Button");
    Button& strip_button = press.addComponent<Button>();
    strip_button.rect = strip;
    strip_button.onClick.add(HandlerBinding::call(view, "Click"));
    // The words belong to the strip's button (a button with no words of its own shows its name),
    // the headline over the line, small enough that both fit the 50 px strip.
    Text& words = text(engine, object, "Text", copy.headline + "\n" + copy.line, strip, 14);
    // Made under the root first so that it is named "Banner Ad Text" and not "Banner Ad Button
    // Text", then moved.
    words.transform().setParent(&press.transform(), false);
    return view;
}

AdView& buildInterstitialView(Engine& engine, const AdCopy& copy, const AdSimulation& simulation,
                              AdView::Callbacks callbacks) {
    Engine::BuildScope scope(engine);
    // The length only matters here when the outcome is Finished. With PlayerChooses the time still
    // runs out, but an interstitial that reaches its end that way stays open.
    AdView& view =
        root(engine, "Interstitial Ad", UiRect::fullScreen(), kCardColour, AdView::Kind::Interstitial,
             simulation.outcome, simulation.videoSeconds, std::move(callbacks));
    GameObject& object = view.gameObject();
    // y grows downwards, so -90 puts the words above the centre and 120 puts the button below it.
    // The words span -170 to -10 and the button 80 to 160, so they do not overlap.
    text(engine, object, "Text", copy.headline + "\n" + copy.line, UiRect::centered({0, -90}, {960, 160}),
         36);
    // A press reports a click and leaves the view open; closing is a separate step.
    button(engine, object, "Button", "Play now", UiRect::centered({0, 120}, kActionButton), view, "Click");
    button(engine, object, "Close", "X", topRight({16, 16}, kCornerButton), view, "Close");
    return view;
}

AdView& buildVideoView(Engine& engine, const AdCopy& copy, bool rewarded, const AdSimulation& simulation,
                       AdView::Callbacks callbacks) {
    Engine::BuildScope scope(engine);
    AdView& view = root(engine, "Video Ad", UiRect::fullScreen(), kVideoColour, AdView::Kind::Video,
                        simulation.outcome, simulation.videoSeconds, std::move(callbacks));
    GameObject& object = view.gameObject();
    text(engine, object, "Text", copy.headline + "\n" + copy.line, UiRect::centered({0, -90}, {960, 160}),
         36);
    // The trailing space separates the label from the number that the view appends. Seconds are
    // rounded up, so a rewarded video with 11.2 s left reads "Reward in 12 s".
    view.countdownLabel = rewarded ? "Reward in " : "Video ends in ";
    view.completeLabel = rewarded ? "Reward earned" : "Video finished";
    // Empty until the view's first counted frame writes the label into it.
    view.countdownText =
        text(engine, object, "Countdown", "", UiRect::anchored({0, 0}, {24, 24}, {420, 48}, {0, 0}), 28);
    Image& bar = part(engine, object, "Progress").addComponent<Image>();
    // The anchors run from x = 0 to x = 1 at y = 1, so the bar follows the screen's width along
    // the bottom edge. The pivot at its own bottom makes the 12 units of height rise from that
    // edge.
    bar.rect = UiRect{{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {}, {0.0f, 12.0f}};
    bar.color = kProgressColour;
    bar.setFillAmount(0.0f);
    view.progressBar = bar;
    button(engine, object, "Button", "Install", UiRect::centered({0, 120}, kActionButton), view, "Click");
    // Skip and Close share the top right corner, so only one of them may be active at a time.
    // AdView::reachEnd() swaps them when the video is complete.
    view.skipButton = button(engine, object, "Skip", "Skip", topRight({16, 16}, {140, 72}), view, "Skip");
    GameObject& close =
        button(engine, object, "Close", "X", topRight({16, 16}, kCornerButton), view, "Close");
    // Close() before the end would end the video as not completed, just as Skip() does, so the
    // button waits for reachEnd().
    close.setActive(false);
    view.closeButton = close;
    return view;
}

AdView& buildOfferWallView(Engine& engine, const AdCopy& copy, const std::vector<std::string>& offers,
                           const AdSimulation& simulation, AdView::Callbacks callbacks) {
    Engine::BuildScope scope(engine);
    AdView& view = root(engine, "Offer Wall", UiRect::fullScreen(), kCardColour, AdView::Kind::OfferWall,
                        simulation.outcome, simulation.videoSeconds, std::move(callbacks));
    GameObject& object = view.gameObject();
    text(engine, object, "Text", copy.headline + "\n" + copy.line, UiRect::centered({0, -250}, {960, 120}),
         32);
    // Offers stack downwards with 100 between their centres: -120, -20, 80 and so on, each 80
    // high, which leaves gaps of 20. In the 720 high reference layout the bottom edge is at 360. A
    // fifth offer, centred at 280, ends at 320, so there is room for five.
    float y = -120.0f;
    // Each offer calls the same Click handler, so the view's owner hears that an offer was pressed
    // but not which one. An empty list leaves just the words and the close button.
    for (std::size_t i = 0; i < offers.size(); ++i, y += 100.0f)
        button(engine, object, "Offer " + std::to_string(i + 1), offers[i],
               UiRect::centered({0, y}, {640, 80}), view, "Click");
    button(engine, object, "Close", "X", topRight({16, 16}, kCornerButton), view, "Close");
    return view;
}

AdView& buildSplashView(Engine& engine, const AdCopy& copy, Color theme, float seconds,
                        AdView::Callbacks callbacks) {
    Engine::BuildScope scope(engine);
    // PlayerChooses does not keep the splash open, because AdView closes that kind at the end of
    // its length whatever the outcome. With 0 seconds there is no countdown, and it waits for its
    // close button.
    AdView& view = root(engine, "Splash Ad", UiRect::fullScreen(), theme, AdView::Kind::Splash,
                        AdOutcome::PlayerChooses, seconds, std::move(callbacks));
    GameObject& object = view.gameObject();
    text(engine, object, "Text", copy.headline + "\n" + copy.line, UiRect::centered({0, -60}, {960, 160}),
         40);
    button(engine, object, "Button", "Play now", UiRect::centered({0, 140}, kActionButton), view, "Click");
    button(engine, object, "Close", "X", topRight({16, 16}, kCornerButton), view, "Close");
    return view;
}

} // namespace platform
