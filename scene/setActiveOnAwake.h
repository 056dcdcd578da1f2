#pragma once
// A marker some scenes carry; nothing acts on it.

#include "platform/core/Component.h"

class setActiveOnAwake : public platform::Component {
public:
    bool active = false;
};
