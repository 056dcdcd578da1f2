#pragma once
/// How an axis' smoothed value (TouchControls::getAxis) follows its raw value, the way the
/// common engines smooth their virtual axes: towards a raw value that is not 0 at `sensitivity`
/// units a second, back towards 0 at `gravity` units a second when the raw value is 0, and, with
/// `snap`, straight to 0 first when the raw value turns to the other side. Time is unscaled, so
/// controls keep responding while the game is paused.
///
/// Defaults by kind (TouchControls sets them for the standard axes):
/// - digital(): direction pad, "Horizontal", "Vertical": 3 / 3 with snap (a third of a second
///   from rest to full);
/// - analog(): sticks and triggers: 10 / 10 without snap (a tenth of a second);
/// - immediate(): mouse deltas and the wheel, which are amounts for one frame: no smoothing.

#include <limits>

namespace platform {

struct AxisResponse {
    float sensitivity = 3.0f;
    float gravity = 3.0f;
    bool snap = true;

    static constexpr AxisResponse digital() { return {3.0f, 3.0f, true}; }
    static constexpr AxisResponse analog() { return {10.0f, 10.0f, false}; }
    static constexpr AxisResponse immediate() {
        return {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(), false};
    }

    /// The smoothed value after `seconds` more (negative or NaN seconds count as 0). An infinite
    /// rate lands on the raw value at once; a rate of 0 or below (or NaN) never moves.
    float step(float current, float raw, float seconds) const;
};

} // namespace platform
