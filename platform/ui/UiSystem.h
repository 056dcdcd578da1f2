#pragma once
/// The UI of an engine: lists the widgets and HUD elements that are shown, maps the layout's
/// reference resolution to the real screen, hands presses to the widget under the pointer, and
/// lets tests and bots use widgets by their object's name.
///
///     auto& ui = engine.provide(std::make_unique<platform::UiSystem>(engine));
///     ui.click("PlayButton");          // the handler runs now
///     ui.setSlider("MusicSlider", 0.5f);
///
/// Pointers (fingers, the mouse) arrive in screen pixels from the window layer, which offers
/// each press to the UI first (TouchControls' overlay does): `pointerDown` answers at once whether
/// the UI took it, and the press, drags and release are carried out at the input step of the next
/// frame, so button handlers always run inside a frame, where removals and loads are safe.
///
/// Drawing order (also the order of `widgetsInDrawOrder`, `hudTextures`, `hudTexts`): scene roots
/// in the order their first UI element joined, then depth first through each root, components in
/// order before children; roots kept on top (`keepOnTop`) come after all others. HUD elements are
/// drawn before widgets, so panels cover the crosshair.
///
/// Screen: the Device service's screen size when there is one, else the reference resolution.
///
/// Limits: main thread only; one screen-wide layout (no nested layout, no sorting layers); the
/// widget lists are rebuilt on every call (tens to a few hundred widgets are cheap, see
/// bench/UiBench.cpp).

#include "platform/core/EngineHooks.h"
#include "platform/core/Reference.h"
#include "platform/core/Vector.h"
#include "platform/ui/PointerId.h"
#include "platform/ui/Rect.h"
#include "platform/ui/ScreenMapping.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Engine;
class GameObject;
class HudTextElement;
class HudTextureElement;
class Selectable;
class UiElement;
class Widget;

class UiSystem : public EngineHooks {
public:
    static constexpr Vector2 kDefaultReferenceResolution{1280.0f, 720.0f};

    /// Lists the UI elements already shown in the engine's scene.
    explicit UiSystem(Engine& engine, Vector2 referenceResolution = kDefaultReferenceResolution);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // ---- Screen ----
    Vector2 referenceResolution() const { return reference_; }
    /// Sizes that are not positive and finite are refused with a warning.
    void setReferenceResolution(Vector2 resolution);
    Vector2 screenSize() const;
    ScreenMapping mapping() const;
    /// The widget's rectangle in screen pixels (mirrored when it follows the handedness and the
    /// player plays left-handed).
    Rect screenRect(const Widget& widget) const;
    /// The player's "zs.touch.leftHanded" setting (DeviceSettings), false without settings.
    static bool leftHanded(const Engine& engine);
    /// The engine's UiSystem mapping, or the default layout on the Device's screen when there
    /// is no UiSystem (on-screen touch controls use it).
    static ScreenMapping mappingFor(const Engine& engine);

    // ---- What is shown ----
    /// The root's widgets are drawn over every other root's and take presses first, whatever
    /// joins the UI later (an ad network's view over the next scene's panels), for as long as the
    /// root exists. Roots kept on top keep their own order among themselves.
    void keepOnTop(GameObject& root);
    std::vector<Widget*> widgetsInDrawOrder() const;
    std::vector<HudTextureElement*> hudTextures() const;
    std::vector<HudTextElement*> hudTexts() const;
    /// The topmost shown widget that stops presses under the point, or null.
    Widget* widgetAt(Vector2 screenPoint) const;

    // ---- Pointers, in screen pixels ----
    /// True when the press landed on a widget that stops presses: it is the UI's until it goes
    /// up (a press on an image or a switched-off button is swallowed). A second press of the same
    /// id without a release cancels the first.
    bool pointerDown(PointerId pointer, Vector2 screenPoint);
    /// True when the UI holds that pointer.
    bool pointerMove(PointerId pointer, Vector2 screenPoint);
    bool pointerUp(PointerId pointer, Vector2 screenPoint);
    /// The press ends without a click (the pointer was taken for something else, the app left
    /// the screen).
    void pointerCancel(PointerId pointer);
    bool holdsPointer(PointerId pointer) const;

    // ---- Focus: keys and pads stepping between a menu's widgets ----
    enum class FocusMove { Up, Down, Left, Right };
    /// A menu is up: a shown widget that stops presses covers the screen's centre (a menu's
    /// backdrop, a panel's dimmed level). In play the centre is the crosshair's and nothing
    /// covers it, so the keys move the player, not the focus.
    bool menuShown() const;
    /// What the keys can reach: shown, interactable buttons, toggles and sliders that nothing
    /// covers at their centre, in drawing order.
    std::vector<Selectable*> focusable() const;
    /// The widget the keys act on, drawn marked; null when none (or it is no longer reachable).
    Selectable* focused() const;
    /// To the nearest reachable widget that way; with none focused, to the top-left one.
    void moveFocus(FocusMove move);
    /// Clicks the focused button or flips the focused toggle; false when there is none.
    bool submitFocused();
    /// Moves the focused slider a tenth of its range that way; false when no slider is focused.
    bool nudgeFocusedSlider(float direction);
    /// A press of a finger or the mouse ends the keys' focus.
    void clearFocus() { focused_ = {}; }

    // ---- Tests and bots: widgets by their object's name ----
    // Each acts at once (inside a frame script it acts inside the frame) on the first active
    // object of that name, through the widget on it, as if the player had used it, but without
    // asking whether something covers it. Returns false with a warning that says why when the
    // object is missing or hidden (naming the hidden panel), has no such widget, or the widget is
    // disabled or not interactable.

    /// Clicks its Button, or flips its Toggle.
    bool click(std::string_view objectName);
    /// Moves its Slider to the value (constrained like the player's drag).
    bool setSlider(std::string_view objectName, float value);
    /// Sets its Toggle (the handler runs when it changes).
    bool setToggle(std::string_view objectName, bool isOn);

    /// Carries out the pointer events that came in since the last frame.
    void pollInput(Engine& engine) override;

private:
    friend class UiElement;

    enum class PointerPhase { Press, Drag, Release, Cancel };
    struct PointerEvent {
        PointerPhase phase;
        Ref<Widget> widget;
        Vector2 point;
    };
    struct Capture {
        PointerId pointer;
        Ref<Widget> widget;
    };

    void attach(UiElement& element);
    void detach(UiElement& element);

    std::vector<UiElement*> elementsInDrawOrder() const;
    std::vector<GameObject*> rootsInDrawOrder() const;
    Capture* captureOf(PointerId pointer);
    GameObject* findShownObject(std::string_view objectName, std::string_view action) const;
    Widget* topmostAt(const std::vector<Widget*>& widgets, Vector2 screenPoint) const;
    template <class T>
    T* usable(GameObject& object, std::string_view action) const;

    Engine& engine_;
    Vector2 reference_;
    std::uint64_t nextSerial_ = 1;
    std::vector<Ref<UiElement>> elements_;
    std::vector<Ref<GameObject>> onTop_;
    std::vector<Capture> captures_;
    std::vector<PointerEvent> pending_;
    Ref<Selectable> focused_;
};

} // namespace platform
