#pragma once
/// A slider from `minValue` (left) to `maxValue` (right): volumes, sensitivity, the store's
/// weapon statistics and the loading bar. A press or a drag sets the value where the pointer is.
///
/// The value is always shown within the range (and whole with `wholeNumbers`): `value()` reads it
/// constrained to the current range even when the range fields change after it was set. Setting
/// it, by code or by the player, calls `onValueChanged` when the shown value changes, with the
/// new float for bindings that pass the value; `setValueWithoutNotify` sets it quietly.

#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace platform {

class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UiEvent onValueChanged;

    float value() const { return constrain(value_); }
    /// NaN is refused with a warning.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    /// Where the value sits in the range, 0..1 (0 when the range is empty).
    float normalizedValue() const;
    void setNormalizedValue(float fraction);

protected:
    void pointerPressed(Vector2 point, const Rect& placed) override;
    void pointerDragged(Vector2 point, const Rect& placed) override;

private:
    float constrain(float value) const;
    bool accept(float value) const;
    void followPointer(Vector2 point, const Rect& placed);

    float value_ = 0.0f;
};

} // namespace platform
