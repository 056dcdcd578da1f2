/*
 * Scales the turn by frame time: a 0.5 second frame turns it by -10 degrees.
 */
#include "scene/WeaponsRotation.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

using namespace platform;

void WeaponsRotation::update() {
    transform().rotate({0.0f, -kDegreesPerSecond * engine().time().deltaTime(), 0.0f}, Space::World);
}
