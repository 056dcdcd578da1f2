#pragma once
// Our other games' store pages behind plain buttons: each button passes its index.

#include "platform/core/Component.h"

#include <string>
#include <vector>

class GamePromtionScript : public platform::Component {
public:
    std::vector<std::string> GamePromotionsLinks;

    /// Opens GamePromotionsLinks[index] in the system's handler for links (web addresses only).
    void GamePromtionsURLFunc(int index);

    const platform::HandlerTable* handlers() const override;
};
