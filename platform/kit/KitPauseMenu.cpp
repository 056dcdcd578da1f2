/*
 * Runs the pause menu's panel and the two-step restart. Enabling and disabling the component shows
 * and hides the panel, while RestartLevel starts the player's fade and schedules ReloadLevel by
 * name for later. The flag restarting_ spans the two steps, so only one reload is pending.
 */
#include "platform/kit/KitPauseMenu.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/kit/SceneContract.h"

namespace platform {

const HandlerTable* KitPauseMenu::handlers() const {
    static const auto table = HandlerTable::of<KitPauseMenu>({
        {"RestartLevel", &KitPauseMenu::RestartLevel},
        {"QuitGame", &KitPauseMenu::QuitGame},
        {"ReloadLevel", &KitPauseMenu::ReloadLevel},
    });
    return &table;
}

void KitPauseMenu::awake() {
    // An enabled menu is left alone here, since onEnable shows its panel.
    if (GameObject* panel = menuPanel.get(); panel && !enabled()) panel->setActive(false);
}

void KitPauseMenu::onEnable() {
    if (GameObject* panel = menuPanel.get()) panel->setActive(true);
}

void KitPauseMenu::onDisable() {
    if (GameObject* panel = menuPanel.get()) panel->setActive(false);
}

PlayerCharacter* KitPauseMenu::findPlayer() {
    // A player found by name is kept in `player`, so later calls skip the search.
    if (player) return player.get();
    if (GameObject* object = engine().find(scene::kPlayerName))
        if (auto* found = object->getComponent<PlayerCharacter>()) player = found;
    return player.get();
}

void KitPauseMenu::RestartLevel() {
    if (restarting_) return; // a second press during the fade changes nothing
    restarting_ = true;
    // The player's fade to black is what shows now, not the menu over it.
    if (GameObject* panel = menuPanel.get()) panel->setActive(false);
    if (PlayerCharacter* character = findPlayer()) {
        character->RestartMap();
    } else {
        log::warning("Pause menu restart: no player named \"FPS Player\"; the level reloads without a fade");
        engine().time().setTimeScale(1.0f); // the reload waits in game time, which the menu stopped
    }
    // A negative or NaN delay fails the comparison and becomes 0.
    invoke("ReloadLevel", restartDelay > 0.0f ? restartDelay : 0.0f);
}

void KitPauseMenu::QuitGame() {
    engine().requestQuit();
}

void KitPauseMenu::ReloadLevel() {
    Scenes& scenes = engine().scenes();
    if (scenes.activeSceneName().empty()) {
        log::warning("Pause menu restart: no level is loaded to reload");
        // Without this, RestartLevel would return early on every later press.
        restarting_ = false;
        return;
    }
    scenes.loadScene(scenes.activeSceneName());
}

} // namespace platform
