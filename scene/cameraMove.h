#pragma once
// A free-flying preview camera: the pointer turns it (yaw about the up axis, pitch about the
// left axis, neither limited) and the horizontal and vertical axes fly it along where it faces.
// With no input it stays where it is, facing where it last faced.

#include "platform/core/Component.h"

class cameraMove : public platform::Component {
public:
    /// Degrees of turn per unit of pointer axis.
    float rSpeed = 3.0f;
    /// Scene units per second at full axis.
    float mSpeed = 20.0f;
    /// Turn about the vertical axis so far, degrees.
    float X = 0.0f;
    /// Pitch so far, degrees.
    float Y = 0.0f;

protected:
    void update() override;
};
