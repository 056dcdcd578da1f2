/*
 * Opens one of a list of store links by the index a button hands over, refusing indexes outside
 * the list.
 */
#include "ads/GamePromtionScript.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"

using namespace platform;

const HandlerTable* GamePromtionScript::handlers() const {
    // Built on the first call and kept as a static, so the returned pointer stays valid for every
    // instance.
    static const auto table = HandlerTable::of<GamePromtionScript>({
        {"GamePromtionsURLFunc", &GamePromtionScript::GamePromtionsURLFunc},
    });
    return &table;
}

void GamePromtionScript::GamePromtionsURLFunc(int index) {
    if (index < 0 || index >= static_cast<int>(GamePromotionsLinks.size())) {
        log::warning("GamePromtionScript: no promotion link " + std::to_string(index));
        return;
    }
    if (Device* device = engine().service<Device>())
        device->openUrl(GamePromotionsLinks[static_cast<std::size_t>(index)]);
}
