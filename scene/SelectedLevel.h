#pragma once
// Sits on the level buttons of the menu; its colour handler is bound there but changes nothing.

#include "platform/core/Component.h"

class SelectedLevel : public platform::Component {
public:
    const platform::HandlerTable* handlers() const override;

    void SelectedLevelColor();
};
