/*
 * Turns what the touch overlay and the control sources report into one state per named button and
 * axis, once per frame. During pollInput they write through a ControlFrame into a gathered value;
 * these are then settled into held, down and up for buttons and raw and smoothed for axes, and
 * cleared. The getters read the settled state, so answers do not change between two polls. Menu
 * stepping comes last and works from the same settled values.
 */
#include "platform/input/TouchControls.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/ControlFrame.h"
#include "platform/input/ControlNames.h"
#include "platform/input/TouchOverlay.h"
#include "platform/prefs/DeviceSettings.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The name decides how an axis is smoothed. "Mouse X" and "Mouse Scroll Wheel" are immediate,
// "Vertical" is digital, and names that match neither test, such as "Joystick Look X" or "Xbox L
// Trigger", are analog.
AxisResponse standardResponse(std::string_view axis) {
    if (axis.starts_with("Mouse")) return AxisResponse::immediate();
    if (axis.starts_with("Xbox Dpad") || axis == "Horizontal" || axis == "Vertical")
        return AxisResponse::digital();
    return AxisResponse::analog();
}

std::string quoted(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 2);
    result.append(1, '"').append(text).append(1, '"');
    return result;
}

} // namespace

// ---- ControlFrame: what the sources write into ----

void ControlFrame::hold(std::string_view button) {
    controls_.gatherButton(button);
}

void ControlFrame::setAxis(std::string_view axis, float value) {
    controls_.gatherAxis(axis, value);
}

// ---- TouchControls ----

TouchControls::TouchControls(Engine& engine) : engine_(engine) {
    for (std::string_view name : controls::kButtons)
        defineButton(name);
    for (std::string_view name : controls::kAxes)
        defineAxis(name, standardResponse(name));
    overlay_ = std::make_unique<TouchOverlay>(engine);
}

TouchControls::~TouchControls() = default;

void TouchControls::defineButton(std::string_view name) {
    // Defining a button again keeps its present state, so a held button does not report a second
    // press.
    if (!hasButton(name)) buttons_.emplace(std::string(name), ButtonState{});
}

void TouchControls::defineAxis(std::string_view name, AxisResponse response) {
    if (auto found = axes_.find(name); found != axes_.end())
        found->second.response = response;
    else
        axes_.emplace(std::string(name), AxisState{response});
}

bool TouchControls::setAxisResponse(std::string_view name, AxisResponse response) {
    auto found = axes_.find(name);
    if (found == axes_.end()) {
        log::warning("TouchControls: setAxisResponse for unknown axis " + quoted(name));
        return false;
    }
    found->second.response = response;
    return true;
}

bool TouchControls::hasButton(std::string_view name) const {
    return buttons_.find(name) != buttons_.end();
}

bool TouchControls::hasAxis(std::string_view name) const {
    return axes_.find(name) != axes_.end();
}

void TouchControls::removeSource(const ControlSource& source) {
    // Matches by address, not by content. The list owns its sources, so this destroys the source
    // and the caller's reference is dead afterwards.
    std::erase_if(sources_, [&](const std::unique_ptr<ControlSource>& s) { return s.get() == &source; });
}

void TouchControls::warnOnce(std::string_view key, const std::string& message) const {
    // Callers put the kind of problem in front of the name, so a missing button and a missing axis
    // of the same name each get their own warning. Without this check, a reading made every frame
    // would fill the log.
    if (warned_.find(key) != warned_.end()) return;
    warned_.emplace(key);
    log::warning(message);
}

// ---- Readings ----

const TouchControls::ButtonState* TouchControls::button(std::string_view name) const {
    const auto found = buttons_.find(name);
    if (found != buttons_.end()) return &found->second;
    warnOnce("button:" + std::string(name),
             "TouchControls: no button named " + quoted(name) + "; reads as up");
    return nullptr;
}

const TouchControls::AxisState* TouchControls::axis(std::string_view name) const {
    const auto found = axes_.find(name);
    if (found != axes_.end()) return &found->second;
    warnOnce("axis:" + std::string(name), "TouchControls: no axis named " + quoted(name) + "; reads as 0");
    return nullptr;
}

bool TouchControls::getButton(std::string_view name) const {
    const ButtonState* state = button(name);
    return state && state->held;
}

bool TouchControls::getButtonDown(std::string_view name) const {
    const ButtonState* state = button(name);
    return state && state->down;
}

bool TouchControls::getButtonUp(std::string_view name) const {
    const ButtonState* state = button(name);
    return state && state->up;
}

float TouchControls::getAxis(std::string_view name) const {
    const AxisState* state = axis(name);
    return state ? state->smoothed : 0.0f;
}

float TouchControls::getAxisRaw(std::string_view name) const {
    const AxisState* state = axis(name);
    return state ? state->raw : 0.0f;
}

bool TouchControls::backPressed() const {
    return getButtonDown(controls::kBackKey);
}

// ---- The input step ----

void TouchControls::gatherButton(std::string_view name) {
    const auto found = buttons_.find(name);
    if (found == buttons_.end()) {
        warnOnce("source button:" + std::string(name),
                 "TouchControls: a control source holds unknown button " + quoted(name) + "; ignored");
        return;
    }
    // A flag, not a count: two sources holding "Fire" are one hold, and it ends when neither
    // reports it.
    found->second.gathered = true;
}

void TouchControls::gatherAxis(std::string_view name, float value) {
    const auto found = axes_.find(name);
    if (found == axes_.end()) {
        warnOnce("source axis:" + std::string(name),
                 "TouchControls: a control source sets unknown axis " + quoted(name) + "; ignored");
        return;
    }
    // An infinity would beat every other value in the comparison below, so it is turned away here
    // along with NaN.
    if (!std::isfinite(value)) {
        warnOnce("source value:" + std::string(name), "TouchControls: a control source set axis " +
                                                          quoted(name) +
                                                          " to a value that is not a number; ignored");
        return;
    }
    float& gathered = found->second.gathered;
    // The strongest push wins and values are not summed: 0.4 from one source and -0.7 from another
    // give -0.7. With equal strength the first one reported stays.
    if (std::fabs(value) > std::fabs(gathered)) gathered = value;
}

void TouchControls::pollInput(Engine& engine) {
    ControlFrame frame(*this, engine.time().frameCount());
    overlay_->contribute(frame);
    // Indexes: a source may add another source while it reports.
    for (std::size_t i = 0; i < sources_.size(); ++i)
        sources_[i]->contribute(frame);
    // Must come after all sources have reported and before raw is taken, so the winning value is
    // flipped exactly once and both raw and smoothed follow it.
    invertLookIfAsked();

    for (auto& [name, state] : buttons_) {
        // Down and up compare the new report with the held value of the last poll, so held may
        // only be overwritten after them. Reports of no, yes, yes, no give down on the second
        // poll, held on the second and third, and up on the fourth.
        state.down = state.gathered && !state.held;
        state.up = !state.gathered && state.held;
        state.held = state.gathered;
        state.gathered = false;
    }
    // Unscaled time keeps the smoothing independent of the game's time scale.
    const float seconds = engine.time().unscaledDeltaTime();
    for (auto& [name, state] : axes_) {
        state.raw = state.gathered;
        state.smoothed = state.response.step(state.smoothed, state.raw, seconds);
        // gatherAxis replaces a value only with a stronger one, so without this reset an old push
        // would never fade.
        state.gathered = 0.0f;
    }
    navigateMenus();
}

void TouchControls::invertLookIfAsked() {
    const DeviceSettings* settings = engine_.service<DeviceSettings>();
    if (!settings || !settings->values().invertY) return;
    for (std::string_view name : {"Mouse Y", "Joystick Look Y"})
        if (auto found = axes_.find(name); found != axes_.end())
            found->second.gathered = -found->second.gathered;
}

void TouchControls::navigateMenus() {
    // Looks in the map directly instead of through axis(), so a name that is not defined counts as
    // 0 without a warning.
    const auto raw = [&](std::string_view name) {
        const auto found = axes_.find(name);
        return found == axes_.end() ? 0.0f : found->second.raw;
    };
    const auto held = [&](std::string_view name) {
        const auto found = buttons_.find(name);
        return found != buttons_.end() && found->second.held;
    };
    constexpr float kPushed = 0.5f;
    const float dpadX = raw("Xbox Dpad X"), dpadY = raw("Xbox Dpad Y");
    const float stickX = raw("Horizontal"), stickY = raw("Vertical");
    // The order is up, down, left, right, and the indexes below depend on it. The limit is strict:
    // a stick at 0.5 does not count, one at 0.6 does.
    const std::array<bool, 4> now = {
        held("Forward") || dpadY > kPushed || stickY > kPushed,
        held("Back") || dpadY < -kPushed || stickY < -kPushed,
        held("Left") || dpadX < -kPushed || stickX < -kPushed,
        held("Right") || dpadX > kPushed || stickX > kPushed,
    };
    std::array<bool, 4> pushed{};
    bool any = false;
    for (std::size_t i = 0; i < now.size(); ++i) {
        // Only the change from not pushed to pushed counts, so holding a direction moves the focus
        // one step and does not repeat.
        pushed[i] = now[i] && !navigationHeld_[i];
        any = any || pushed[i];
    }
    // Stored before the early returns, so it is kept up to date with no menu showing. A player who
    // is walking forward when a menu opens must let go and push again before the focus moves.
    navigationHeld_ = now;
    const auto submit = buttons_.find(controls::kSubmitKey);
    const bool submitted = submit != buttons_.end() && submit->second.down;
    if (!any && !submitted) return;
    UiSystem* ui = engine_.service<UiSystem>();
    if (!ui || !ui->menuShown()) return;

    using Move = UiSystem::FocusMove;
    if (pushed[0]) ui->moveFocus(Move::Up);
    if (pushed[1]) ui->moveFocus(Move::Down);
    // Left and right go to a focused slider first; the focus moves only when the slider did not
    // take the step.
    if (pushed[2] && !ui->nudgeFocusedSlider(-1.0f)) ui->moveFocus(Move::Left);
    if (pushed[3] && !ui->nudgeFocusedSlider(1.0f)) ui->moveFocus(Move::Right);
    if (submitted && !ui->submitFocused()) ui->moveFocus(Move::Down);
}

// Buttons are not cleared here. Once the overlay and the sources have let go, the next pollInput
// finds nothing gathered and reports up for whatever was held.
void TouchControls::enteredBackground(Engine& /*engine*/) {
    overlay_->releaseAll();
    for (auto& source : sources_)
        source->releaseAll();
}

} // namespace platform
