#pragma once
// A four-button tester for a zombie's animations: each button sets the animator's
// "Zombie1Animations" parameter to its number; at start it is 0.

#include "platform/core/Component.h"
#include "platform/core/Reference.h"

namespace platform {
class Animator;
}

class movement : public platform::Component {
public:
    /// The animator on the same object, found at start.
    platform::Ref<platform::Animator> Zombie1Controller;

    static constexpr const char* kParameter = "Zombie1Animations";

    const platform::HandlerTable* handlers() const override;

    void btn1();
    void btn2();
    void btn3();
    void btn4();

protected:
    void start() override;

private:
    void ShowAnimation(int number);
};
