#pragma once
/// What a ControlSource writes into during one frame's input step. Held buttons of all sources
/// add up (a button is held when any source holds it); for an axis the value farthest from 0 of
/// all sources wins. A name the layer does not know is warned about once and ignored, and so is a
/// value that is not a finite number.

#include <cstdint>
#include <string_view>

namespace platform {

class TouchControls;

class ControlFrame {
public:
    /// The engine's frame being started (the first frame is 1).
    std::int64_t frameNumber() const { return frame_; }

    void hold(std::string_view button);
    void setAxis(std::string_view axis, float value);

private:
    friend class TouchControls;
    ControlFrame(TouchControls& controls, std::int64_t frame) : controls_(controls), frame_(frame) {}

    TouchControls& controls_;
    std::int64_t frame_;
};

} // namespace platform
