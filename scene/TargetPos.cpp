/*
 * Copies the target's position each update; while none is set, it stays put.
 */
#include "scene/TargetPos.h"

void TargetPos::update() {
    if (Target) transform().setPosition(Target->transform().position());
}
