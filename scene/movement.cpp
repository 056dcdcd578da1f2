/*
 * Handlers bound by name each pass their number to ShowAnimation, which sets it on the animator
 * found at start.
 */
#include "scene/movement.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"

using namespace platform;

const HandlerTable* movement::handlers() const {
    static const auto table = HandlerTable::of<movement>({
        {"btn1", &movement::btn1},
        {"btn2", &movement::btn2},
        {"btn3", &movement::btn3},
        {"btn4", &movement::btn4},
    });
    return &table;
}

void movement::start() {
    // Found before the first ShowAnimation, which would otherwise drop the 0 silently.
    Zombie1Controller = gameObject().getComponent<Animator>();
    ShowAnimation(0);
}

void movement::btn1() {
    ShowAnimation(1);
}

void movement::btn2() {
    ShowAnimation(2);
}

void movement::btn3() {
    ShowAnimation(3);
}

void movement::btn4() {
    ShowAnimation(4);
}

void movement::ShowAnimation(int number) {
    // Without an animator a button press does nothing.
    if (Zombie1Controller) Zombie1Controller->setInteger(kParameter, number);
}
