/*
 * Gives each pointer press one owner, the UI, a button or a stick, and turns what is held into
 * button and axis readings. pointerDown records the owner in fingers_, pointerMove and pointerUp
 * find that record by pointer id, and contribute reads the controls at the input step. The press
 * count and the stick's deflection live in the controls themselves, so a control that goes away
 * must pass through detach, which clears both sides.
 */
#include "platform/input/TouchOverlay.h"

#include "platform/core/Engine.h"
#include "platform/input/ControlFrame.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchStick.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace platform {

namespace {

// Destroyed controls stay listed as null references until contribute sweeps them out, so they are
// skipped here.
template <class T>
std::vector<T*> alive(const std::vector<Ref<T>>& listed) {
    std::vector<T*> found;
    for (const Ref<T>& entry : listed)
        if (T* control = entry.get()) found.push_back(control);
    return found;
}

} // namespace

TouchOverlay::TouchOverlay(Engine& engine) : engine_(engine) {
    for (TouchButton* button : engine.findObjectsOfType<TouchButton>())
        if (button->isActiveAndEnabled()) attach(*button);
    for (TouchStick* stick : engine.findObjectsOfType<TouchStick>())
        if (stick->isActiveAndEnabled()) attach(*stick);
}

// ---- The shown controls ----

void TouchOverlay::attach(TouchButton& button) {
    // List order is stacking order: a button shown again goes to the end and so on top. The search
    // keeps one attached twice from being listed twice.
    if (std::find(buttons_.begin(), buttons_.end(), &button) == buttons_.end()) buttons_.emplace_back(button);
}

void TouchOverlay::detach(TouchButton& button) {
    std::erase_if(buttons_, [&](const Ref<TouchButton>& b) { return !b || b.get() == &button; });
    button.fingers_ = 0;
    button.pressedSincePoll_ = false;
    // The record stays, without an owner, so the finger remains taken until it lifts, and its late
    // release cannot lower the count of a button shown again meanwhile.
    for (Finger& held : fingers_)
        if (held.button == &button) held.owner = Owner::Nobody;
}

void TouchOverlay::attach(TouchStick& stick) {
    if (std::find(sticks_.begin(), sticks_.end(), &stick) == sticks_.end()) sticks_.emplace_back(stick);
}

void TouchOverlay::detach(TouchStick& stick) {
    std::erase_if(sticks_, [&](const Ref<TouchStick>& s) { return !s || s.get() == &stick; });
    stick.disengage();
    for (Finger& held : fingers_)
        if (held.stick == &stick) held.owner = Owner::Nobody;
}

std::vector<TouchButton*> TouchOverlay::buttons() const {
    return alive(buttons_);
}

std::vector<TouchStick*> TouchOverlay::sticks() const {
    return alive(sticks_);
}

Rect TouchOverlay::place(const UiRect& rect) const {
    // Mirrors in layout units before mapping to pixels. Nothing is cached here, so hit tests
    // follow a changed layout at once.
    return UiSystem::mappingFor(engine_).place(UiSystem::leftHanded(engine_) ? rect.mirroredX() : rect);
}

Rect TouchOverlay::screenRect(const TouchButton& button) const {
    return place(button.rect);
}

Rect TouchOverlay::screenRect(const TouchStick& stick) const {
    return place(stick.area);
}

Rect TouchOverlay::restingRect(const TouchStick& stick) const {
    return place(stick.restingBase);
}

float TouchOverlay::stickRadiusPixels(const TouchStick& stick) const {
    return stick.radius * UiSystem::mappingFor(engine_).scale();
}

// ---- Fingers ----

TouchOverlay::Finger* TouchOverlay::finger(PointerId pointer) {
    auto found =
        std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.pointer == pointer; });
    return found == fingers_.end() ? nullptr : &*found;
}

// Takes the finger off its owner but leaves the record in fingers_, so releaseAll can lift while
// looping over the list; callers erase it afterwards. With the owner set to Nobody, a second lift
// does nothing.
void TouchOverlay::lift(Finger& held) {
    switch (held.owner) {
    case Owner::Ui:
        if (UiSystem* ui = engine_.service<UiSystem>()) ui->pointerCancel(held.pointer);
        break;
    case Owner::Button:
        if (TouchButton* button = held.button.get(); button && button->fingers_ > 0) --button->fingers_;
        break;
    case Owner::Stick:
        if (TouchStick* stick = held.stick.get()) stick->disengage();
        break;
    case Owner::Nobody:
        break;
    }
    held.owner = Owner::Nobody;
}

bool TouchOverlay::pointerDown(PointerId pointer, Vector2 screenPoint) {
    if (Finger* earlier = finger(pointer)) {
        // A second press of the same id without a release: the first one is over.
        if (earlier->owner != Owner::Ui) lift(*earlier);
        std::erase_if(fingers_, [&](const Finger& f) { return f.pointer == pointer; });
    }
    if (UiSystem* ui = engine_.service<UiSystem>(); ui && ui->pointerDown(pointer, screenPoint)) {
        fingers_.push_back({pointer, Owner::Ui, {}, {}});
        return true;
    }
    for (auto it = buttons_.rbegin(); it != buttons_.rend(); ++it) {
        TouchButton* button = it->get();
        if (!button || !screenRect(*button).contains(screenPoint)) continue;
        // A count rather than a flag: two thumbs on one button make 2, and lifting one leaves 1,
        // still held.
        ++button->fingers_;
        button->pressedSincePoll_ = true;
        fingers_.push_back({pointer, Owner::Button, *button, {}});
        return true;
    }
    for (auto it = sticks_.rbegin(); it != sticks_.rend(); ++it) {
        TouchStick* stick = it->get();
        if (!stick || stick->engaged() || !screenRect(*stick).contains(screenPoint)) continue;
        if (pointer == kMousePointer && !stick->takesMouse) continue;
        stick->engage(screenPoint);
        fingers_.push_back({pointer, Owner::Stick, {}, *stick});
        return true;
    }
    // No record is kept for a press nobody took, so its moves and release return false too.
    return false;
}

bool TouchOverlay::pointerMove(PointerId pointer, Vector2 screenPoint) {
    Finger* held = finger(pointer);
    if (!held) return false;
    switch (held->owner) {
    case Owner::Ui:
        if (UiSystem* ui = engine_.service<UiSystem>()) ui->pointerMove(pointer, screenPoint);
        break;
    case Owner::Stick:
        if (TouchStick* stick = held->stick.get()) stick->follow(screenPoint, stickRadiusPixels(*stick));
        break;
    case Owner::Button: // stays held wherever the finger slides
    case Owner::Nobody:
        break;
    }
    return true;
}

bool TouchOverlay::pointerUp(PointerId pointer, Vector2 screenPoint) {
    Finger* held = finger(pointer);
    if (!held) return false;
    if (held->owner == Owner::Ui) {
        if (UiSystem* ui = engine_.service<UiSystem>()) ui->pointerUp(pointer, screenPoint);
        // The UI has had its normal release, so lift must not send it a cancel as well.
        held->owner = Owner::Nobody;
    }
    lift(*held);
    std::erase_if(fingers_, [&](const Finger& f) { return f.pointer == pointer; });
    return true;
}

void TouchOverlay::contribute(ControlFrame& frame) {
    // The loops below dereference each entry, so dead references have to go first.
    std::erase_if(buttons_, [](const Ref<TouchButton>& b) { return !b; });
    std::erase_if(sticks_, [](const Ref<TouchStick>& s) { return !s; });
    for (const Ref<TouchButton>& entry : buttons_) {
        TouchButton& button = *entry;
        // After a quick tap the count is back at 0 but the flag is still set, which holds the
        // button for this one step; clearing it lets the next step read it as up.
        if (button.fingers_ > 0 || button.pressedSincePoll_) frame.hold(button.control);
        button.pressedSincePoll_ = false;
    }
    for (const Ref<TouchStick>& entry : sticks_) {
        if (!entry->engaged()) continue;
        frame.setAxis(entry->axisX, entry->value().x);
        frame.setAxis(entry->axisY, entry->value().y);
    }
}

void TouchOverlay::releaseAll() {
    for (Finger& held : fingers_)
        lift(held);
    fingers_.clear();
    // Otherwise a press made just before would still hold its button at the next input step.
    for (const Ref<TouchButton>& entry : buttons_)
        if (TouchButton* button = entry.get()) button->pressedSincePoll_ = false;
}

} // namespace platform
