/*
 * Keeps the list of enabled UI elements and derives draw order, hit tests, directional focus and
 * pointer delivery from it. The order is rebuilt from the scene hierarchy on each request, and hit
 * testing walks it backwards, so what is drawn last is hit first. Pointer calls only queue events
 * for the widget captured at the press; pollInput delivers them later, in order, and that is when
 * widgets react. Submitting the focus and the by-name click and set calls skip the queue and act
 * at once.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/prefs/DeviceSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/HudTextElement.h"
#include "platform/ui/HudTextureElement.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/Widget.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

bool isUsableSize(Vector2 size) {
    return std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0.0f && size.y > 0.0f;
}

// Keeps the input order, so the filtered lists are still in draw order. Subclasses of T count too.
template <class T>
std::vector<T*> onlyOf(const std::vector<UiElement*>& elements) {
    std::vector<T*> found;
    for (UiElement* element : elements)
        if (auto* typed = dynamic_cast<T*>(element)) found.push_back(typed);
    return found;
}

std::string quoted(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 2);
    result.append(1, '"').append(text).append(1, '"');
    return result;
}

// Depth first, including inactive objects: the first object of that name under `object`.
GameObject* findInHierarchy(GameObject& object, std::string_view name) {
    if (object.name() == name) return &object;
    Transform& transform = object.transform();
    for (std::size_t i = 0; i < transform.childCount(); ++i)
        if (GameObject* found = findInHierarchy(transform.child(i).gameObject(), name)) return found;
    return nullptr;
}

// The object itself or its nearest parent whose own active flag is off.
GameObject* hiddenPart(GameObject& object) {
    for (GameObject* part = &object; part; part = part->transform().parentObject())
        if (!part->activeSelf()) return part;
    return nullptr;
}

// Any type other than Button and Slider comes out as "toggle", so a further kind used with
// usable() needs its own branch.
template <class T>
constexpr const char* kindName() {
    if constexpr (std::is_same_v<T, Button>)
        return "button";
    else if constexpr (std::is_same_v<T, Slider>)
        return "slider";
    else
        return "toggle";
}

} // namespace

UiSystem::UiSystem(Engine& engine, Vector2 referenceResolution)
    : engine_(engine), reference_(kDefaultReferenceResolution) {
    // reference_ already holds the default here, so a refused size still leaves a usable one.
    setReferenceResolution(referenceResolution);
    for (UiElement* element : engine.findObjectsOfType<UiElement>())
        if (element->isActiveAndEnabled()) attach(*element);
}

// Elements can outlive the system. Clearing their flag lets a later UiSystem attach them, since
// attach skips listed ones.
UiSystem::~UiSystem() {
    for (const Ref<UiElement>& element : elements_)
        if (element) element->listed_ = false;
}

// ---- Screen ----

void UiSystem::setReferenceResolution(Vector2 resolution) {
    if (!isUsableSize(resolution)) {
        log::warning("UiSystem: reference resolution " + std::to_string(resolution.x) + "x" +
                     std::to_string(resolution.y) + " refused");
        return;
    }
    reference_ = resolution;
}

// Without a Device the screen is taken to be the reference size, which gives scale 1.
Vector2 UiSystem::screenSize() const {
    if (const Device* device = engine_.service<Device>())
        return {static_cast<float>(device->screenWidth()), static_cast<float>(device->screenHeight())};
    return reference_;
}

ScreenMapping UiSystem::mapping() const {
    return ScreenMapping(reference_, screenSize());
}

Rect UiSystem::screenRect(const Widget& widget) const {
    // The stored rect is left untouched and mirrored on each call, so a change of the handedness
    // setting shows at the next call.
    if (widget.followsHandedness && leftHanded(engine_)) return mapping().place(widget.rect.mirroredX());
    return mapping().place(widget.rect);
}

bool UiSystem::leftHanded(const Engine& engine) {
    const DeviceSettings* settings = engine.service<DeviceSettings>();
    return settings && settings->values().leftHanded;
}

// Works without a UiSystem: the default reference resolution is then mapped to the Device's
// screen, or to itself at scale 1 when there is no Device either.
ScreenMapping UiSystem::mappingFor(const Engine& engine) {
    if (const UiSystem* ui = engine.service<UiSystem>()) return ui->mapping();
    Vector2 screen = kDefaultReferenceResolution;
    if (const Device* device = engine.service<Device>())
        screen = {static_cast<float>(device->screenWidth()), static_cast<float>(device->screenHeight())};
    return ScreenMapping(kDefaultReferenceResolution, screen);
}

// ---- The list of shown elements ----

void UiSystem::attach(UiElement& element) {
    if (element.listed_) return;
    element.listed_ = true;
    // 0 marks an element without a serial. One that has been given is kept, so hiding and showing
    // an element does not change its age in the draw order.
    if (element.uiSerial_ == 0) element.uiSerial_ = nextSerial_++;
    elements_.emplace_back(element);
}

void UiSystem::detach(UiElement& element) {
    element.listed_ = false;
    // Entries whose element is gone are swept out in the same pass.
    std::erase_if(elements_,
                  [&](const Ref<UiElement>& listed) { return !listed || listed.get() == &element; });
}

void UiSystem::keepOnTop(GameObject& root) {
    // Dropping an earlier entry keeps each root in the list once. The order inside onTop_ has no
    // effect: rootsInDrawOrder only tests membership, so several kept roots still sort by serial
    // among themselves.
    std::erase_if(onTop_, [&](const Ref<GameObject>& kept) { return !kept || kept.get() == &root; });
    onTop_.emplace_back(root);
}

// Collects the distinct roots of the listed elements. A root takes the smallest serial among its
// listed elements, so elements that join later do not push it forward.
std::vector<GameObject*> UiSystem::rootsInDrawOrder() const {
    struct Root {
        GameObject* object;
        std::uint64_t serial;
        bool onTop;
    };
    std::vector<Root> roots;
    for (const Ref<UiElement>& listed : elements_) {
        UiElement* element = listed.get();
        if (!element) continue;
        GameObject* root = &element->transform().root().gameObject();
        auto known =
            std::find_if(roots.begin(), roots.end(), [&](const Root& r) { return r.object == root; });
        if (known == roots.end()) {
            const bool onTop = std::any_of(onTop_.begin(), onTop_.end(),
                                           [&](const Ref<GameObject>& kept) { return kept.get() == root; });
            roots.push_back({root, element->uiSerial_, onTop});
        } else {
            known->serial = std::min(known->serial, element->uiSerial_);
        }
    }
    std::sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        // Roots kept on top go last and so are drawn over the others: serials 3 (on top), 5 and 9
        // come out as 5, 9, 3.
        return a.onTop != b.onTop ? b.onTop : a.serial < b.serial;
    });
    std::vector<GameObject*> ordered;
    ordered.reserve(roots.size());
    for (const Root& root : roots)
        ordered.push_back(root.object);
    return ordered;
}

// Walks each root depth first with its own stack. An object's elements come before those of its
// children, so children are drawn over their parent, and an inactive object is skipped with
// everything below it.
std::vector<UiElement*> UiSystem::elementsInDrawOrder() const {
    std::vector<UiElement*> ordered;
    ordered.reserve(elements_.size());
    std::vector<GameObject*> stack;
    for (GameObject* root : rootsInDrawOrder()) {
        stack.push_back(root);
        while (!stack.empty()) {
            GameObject* object = stack.back();
            stack.pop_back();
            if (!object->activeInHierarchy()) continue;
            // A disabled component is still on its object, so listed_ is what leaves it out.
            for (const auto& component : object->components())
                if (auto* element = dynamic_cast<UiElement*>(component.get()); element && element->listed_)
                    ordered.push_back(element);
            Transform& transform = object->transform();
            // Pushed last child first, so that child 0 is popped first and siblings come out in
            // their own order.
            for (std::size_t i = transform.childCount(); i-- > 0;)
                stack.push_back(&transform.child(i).gameObject());
        }
    }
    return ordered;
}

std::vector<Widget*> UiSystem::widgetsInDrawOrder() const {
    return onlyOf<Widget>(elementsInDrawOrder());
}

std::vector<HudTextureElement*> UiSystem::hudTextures() const {
    return onlyOf<HudTextureElement>(elementsInDrawOrder());
}

std::vector<HudTextElement*> UiSystem::hudTexts() const {
    return onlyOf<HudTextElement>(elementsInDrawOrder());
}

Widget* UiSystem::widgetAt(Vector2 screenPoint) const {
    return topmostAt(widgetsInDrawOrder(), screenPoint);
}

// Goes from the last drawn widget to the first. One with raycastTarget off is passed over, so the
// point reaches what lies beneath it. The list comes from the caller, which lets focusable() test
// many points against one walk of the scene.
Widget* UiSystem::topmostAt(const std::vector<Widget*>& widgets, Vector2 screenPoint) const {
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if ((*it)->raycastTarget && screenRect(**it).contains(screenPoint)) return *it;
    return nullptr;
}

// ---- Focus ----

namespace {

// Focus is limited to the kinds that submitFocused or nudgeFocusedSlider can act on.
bool focusKind(const Widget& widget) {
    return dynamic_cast<const Button*>(&widget) || dynamic_cast<const Toggle*>(&widget) ||
           dynamic_cast<const Slider*>(&widget);
}

// Climbs from the object through its parents, counting the object itself.
bool sameOrInside(const GameObject& object, const GameObject& owner) {
    for (const Transform* at = &object.transform(); at; at = at->parent())
        if (&at->gameObject() == &owner) return true;
    return false;
}

} // namespace

// Judges by the middle of the screen: a raycast target there counts, even one that does not take
// presses.
bool UiSystem::menuShown() const {
    return widgetAt(screenSize() * 0.5f) != nullptr;
}

std::vector<Selectable*> UiSystem::focusable() const {
    std::vector<Selectable*> found;
    const std::vector<Widget*> widgets = widgetsInDrawOrder();
    for (Widget* widget : widgets) {
        auto* selectable = dynamic_cast<Selectable*>(widget);
        if (!selectable || !selectable->interactable || !focusKind(*selectable)) continue;
        // Leaves out covered widgets. The topmost hit at the centre must be on the widget's own
        // object or on one below it, so a child picture lying over a button does not make the
        // button unreachable.
        const Widget* top = topmostAt(widgets, screenRect(*selectable).center());
        if (top && sameOrInside(top->gameObject(), selectable->gameObject())) found.push_back(selectable);
    }
    return found;
}

// Checked on each call, because the widget may have been hidden, disabled or removed since it got
// the focus.
Selectable* UiSystem::focused() const {
    Selectable* widget = focused_.get();
    if (!widget || !widget->isActiveAndEnabled() || !widget->interactable) return nullptr;
    return widget;
}

void UiSystem::moveFocus(FocusMove move) {
    const std::vector<Selectable*> candidates = focusable();
    if (candidates.empty()) {
        focused_ = {};
        return;
    }
    Selectable* from = focused();
    // With no focus yet, or one that is no longer reachable, a move in any direction only picks
    // the starting widget.
    if (!from || std::find(candidates.begin(), candidates.end(), from) == candidates.end()) {
        // The first reachable widget reading from the top left.
        const auto reading = [&](Selectable* w) {
            const Rect r = screenRect(*w);
            // Tops are rounded to bands of 8 pixels so that slightly uneven rows still read left
            // to right: tops of 100 and 103 both give 13, and then the left edge decides.
            return std::pair(std::round(r.yMin() / 8.0f), r.xMin());
        };
        focused_ = **std::min_element(candidates.begin(), candidates.end(),
                                      [&](Selectable* a, Selectable* b) { return reading(a) < reading(b); });
        return;
    }
    const Vector2 origin = screenRect(*from).center();
    // Screen y grows downwards, so up is negative.
    const Vector2 way = move == FocusMove::Up     ? Vector2{0, -1}
                        : move == FocusMove::Down ? Vector2{0, 1}
                        : move == FocusMove::Left ? Vector2{-1, 0}
                                                  : Vector2{1, 0};
    Selectable* best = nullptr;
    float bestScore = 0.0f;
    for (Selectable* candidate : candidates) {
        if (candidate == from) continue;
        const Vector2 offset = screenRect(*candidate).center() - origin;
        // The dot product is the distance ahead in the chosen direction. Widgets behind, level or
        // no more than one pixel ahead are skipped.
        const float along = offset.x * way.x + offset.y * way.y;
        if (along <= 1.0f) continue;
        // The cross product is the distance to the side. Moving right, an offset of (100, 60)
        // scores 100 + 2 * 60 = 220 and loses to (200, 0), which scores 200.
        const float across = std::fabs(offset.x * way.y - offset.y * way.x);
        // Straight ahead wins over nearer but far off to the side.
        const float score = along + 2.0f * across;
        // On equal scores the candidate drawn earlier stays.
        if (!best || score < bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    // With nothing ahead the focus stays where it is.
    if (best) focused_ = *best;
}

bool UiSystem::submitFocused() {
    Selectable* widget = focused();
    if (!widget) return false;
    if (auto* button = dynamic_cast<Button*>(widget)) {
        button->click();
        return true;
    }
    if (auto* toggle = dynamic_cast<Toggle*>(widget)) {
        toggle->setIsOn(!toggle->isOn());
        return true;
    }
    // A focused slider ends here: it has nothing to submit and is changed through
    // nudgeFocusedSlider.
    return false;
}

bool UiSystem::nudgeFocusedSlider(float direction) {
    // A null focus stays null through the cast, so having no focus and having another kind focused
    // both return false.
    auto* slider = dynamic_cast<Slider*>(focused());
    if (!slider) return false;
    // One step is a tenth of the range: 1 in a range of 0 to 10. A direction of 0 steps down, and
    // setNormalizedValue clamps at the ends.
    slider->setNormalizedValue(slider->normalizedValue() + (direction > 0 ? 0.1f : -0.1f));
    return true;
}

// ---- Pointers ----

UiSystem::Capture* UiSystem::captureOf(PointerId pointer) {
    auto found = std::find_if(captures_.begin(), captures_.end(),
                              [&](const Capture& c) { return c.pointer == pointer; });
    // The result points into captures_, so it must not be used after an entry is added or erased.
    return found == captures_.end() ? nullptr : &*found;
}

bool UiSystem::holdsPointer(PointerId pointer) const {
    return std::any_of(captures_.begin(), captures_.end(),
                       [&](const Capture& c) { return c.pointer == pointer; });
}

void UiSystem::pointerCancel(PointerId pointer) {
    Capture* earlier = captureOf(pointer);
    if (!earlier) return;
    // Queued behind the press it ends, so the widget sees both in order. This must come before the
    // erase, which invalidates `earlier`.
    pending_.push_back({PointerPhase::Cancel, earlier->widget, {}});
    std::erase_if(captures_, [&](const Capture& c) { return c.pointer == pointer; });
}

// The result says whether the UI stops the press, not whether a widget will react: a greyed button
// returns true but gets no capture and no event.
bool UiSystem::pointerDown(PointerId pointer, Vector2 screenPoint) {
    // A second down from a pointer whose up never arrived cancels the old press, which keeps one
    // capture per pointer.
    pointerCancel(pointer);
    clearFocus();
    Widget* hit = widgetAt(screenPoint);
    if (!hit) return false;
    if (hit->takesPointer()) {
        captures_.push_back({pointer, Ref<Widget>(hit)});
        pending_.push_back({PointerPhase::Press, Ref<Widget>(hit), screenPoint});
    }
    return true;
}

// Drags go to the widget that was pressed, without a new hit test, so a slider keeps following a
// finger that has slid off it.
bool UiSystem::pointerMove(PointerId pointer, Vector2 screenPoint) {
    Capture* held = captureOf(pointer);
    if (!held) return false;
    pending_.push_back({PointerPhase::Drag, held->widget, screenPoint});
    return true;
}

bool UiSystem::pointerUp(PointerId pointer, Vector2 screenPoint) {
    Capture* held = captureOf(pointer);
    if (!held) return false;
    // Goes to the pressed widget wherever the pointer came up; Selectable::pointerReleased decides
    // whether that is a click. `held` is dead after the erase below.
    pending_.push_back({PointerPhase::Release, held->widget, screenPoint});
    std::erase_if(captures_, [&](const Capture& c) { return c.pointer == pointer; });
    return true;
}

void UiSystem::pollInput(Engine& /*engine*/) {
    // A widget removed while held leaves an empty reference; dropping it makes holdsPointer false
    // for that pointer.
    std::erase_if(captures_, [](const Capture& c) { return !c.widget; });
    std::vector<PointerEvent> events;
    // Taking the whole queue first means events queued by a handler wait for the next call and
    // cannot disturb this loop.
    events.swap(pending_);
    for (const PointerEvent& event : events) {
        // Handlers run here may hide or remove any widget, so each event looks its widget up anew.
        Widget* widget = event.widget.get();
        // Events for a hidden widget are dropped, even Release and Cancel. Selectable copes by
        // clearing its press count in onDisable.
        if (!widget || !widget->isActiveAndEnabled()) continue;
        // Placed at delivery, so the point is compared with where the widget is now, not where it
        // was when the event was queued.
        const Rect placed = screenRect(*widget);
        switch (event.phase) {
        case PointerPhase::Press:
            // Asked again because a handler earlier in this batch may have turned the widget off
            // since pointerDown. Releases go through regardless, since Selectable must still lower
            // its press count.
            if (widget->takesPointer()) widget->pointerPressed(event.point, placed);
            break;
        case PointerPhase::Drag:
            widget->pointerDragged(event.point, placed);
            break;
        case PointerPhase::Release:
            widget->pointerReleased(event.point, placed);
            break;
        case PointerPhase::Cancel:
            widget->pointerCancelled();
            break;
        }
    }
}

// ---- Tests and bots ----

GameObject* UiSystem::findShownObject(std::string_view objectName, std::string_view action) const {
    // This is the one way to succeed. The search below only words the warning and ends in null
    // whatever it finds.
    if (GameObject* object = engine_.find(objectName)) return object;
    // Covers roots that have at least one listed element; an object in a wholly hidden tree gets
    // the last warning instead.
    for (GameObject* root : rootsInDrawOrder()) {
        GameObject* object = findInHierarchy(*root, objectName);
        if (!object) continue;
        GameObject* hidden = hiddenPart(*object);
        // When the object's own flag is off it is called inactive; otherwise the nearest
        // switched-off parent is named as the cause.
        if (hidden == object || !hidden)
            log::warning(std::string(action) + ": " + quoted(objectName) + " is inactive");
        else
            log::warning(std::string(action) + ": " + quoted(objectName) + " is hidden (" +
                         quoted(hidden->name()) + " is inactive)");
        return nullptr;
    }
    log::warning(std::string(action) + ": no active object named " + quoted(objectName));
    return nullptr;
}

// Returns the object's T if a player could use it now, otherwise warns with the first reason that
// applies and returns null. An empty `why` means no objection was found.
template <class T>
T* UiSystem::usable(GameObject& object, std::string_view action) const {
    T* widget = object.getComponent<T>();
    std::string why;
    if (!widget)
        why = "has no " + std::string(kindName<T>());
    else if (!widget->isActiveAndEnabled())
        why = "has its " + std::string(kindName<T>()) + " disabled";
    else if (!widget->interactable)
        why = "is not interactable";
    if (why.empty()) return widget;
    log::warning(std::string(action) + ": " + quoted(object.name()) + " " + why);
    return nullptr;
}

bool UiSystem::click(std::string_view objectName) {
    Engine::RemovalHold hold(engine_); // the handler may close its own panel
    GameObject* object = findShownObject(objectName, "click");
    if (!object) return false;
    // The toggle is used only when there is no Button. An object with both is clicked as a button,
    // even if that button turns out to be disabled.
    if (!object->getComponent<Button>() && object->getComponent<Toggle>()) {
        Toggle* toggle = usable<Toggle>(*object, "click");
        if (toggle) toggle->setIsOn(!toggle->isOn());
        return toggle != nullptr;
    }
    Button* button = usable<Button>(*object, "click");
    if (button) button->click();
    return button != nullptr;
}

bool UiSystem::setSlider(std::string_view objectName, float value) {
    Engine::RemovalHold hold(engine_); // the handler may close its own panel
    GameObject* object = findShownObject(objectName, "setSlider");
    Slider* slider = object ? usable<Slider>(*object, "setSlider") : nullptr;
    if (!slider) return false;
    // setValue would also ignore NaN but returns nothing, so the test here is what lets the caller
    // get false.
    if (std::isnan(value)) {
        log::warning("setSlider: NaN for " + quoted(objectName) + " refused");
        return false;
    }
    // A number outside the range is constrained by the slider and still counts as success.
    slider->setValue(value);
    return true;
}

bool UiSystem::setToggle(std::string_view objectName, bool isOn) {
    Engine::RemovalHold hold(engine_); // the handler may close its own panel
    GameObject* object = findShownObject(objectName, "setToggle");
    Toggle* toggle = object ? usable<Toggle>(*object, "setToggle") : nullptr;
    if (toggle) toggle->setIsOn(isOn);
    // True means the toggle was usable, also when it already had that state and no handler ran.
    return toggle != nullptr;
}

} // namespace platform
