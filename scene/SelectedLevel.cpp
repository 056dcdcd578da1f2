/*
 * Offers a do-nothing handler by name, from a table built once and shared by all instances.
 */
#include "scene/SelectedLevel.h"

using namespace platform;

const HandlerTable* SelectedLevel::handlers() const {
    static const auto table = HandlerTable::of<SelectedLevel>({
        {"SelectedLevelColor", &SelectedLevel::SelectedLevelColor},
    });
    return &table;
}

void SelectedLevel::SelectedLevelColor() {}
