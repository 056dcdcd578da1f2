#pragma once
/// Something that feeds the touch-control layer: the desktop's keyboard, mouse and pads
/// (SdlControls), the on-screen touch buttons and sticks (TouchOverlay), a bot or test
/// (ScriptedControls). Any number of them feed one TouchControls at once.

namespace platform {

class ControlFrame;

class ControlSource {
public:
    virtual ~ControlSource() = default;

    /// Called once per frame at the input step. Report every button that was down at any moment
    /// since the last call (also one pressed and released in between, so no press is lost) and
    /// this frame's axis values.
    virtual void contribute(ControlFrame& frame) = 0;

    /// The game left the screen or lost focus: forget every held button, so none stays stuck.
    virtual void releaseAll() {}
};

} // namespace platform
