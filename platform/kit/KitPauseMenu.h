#pragma once
/// The kit's in-game menu, on the parent of the main camera. The player's menu key shows it by
/// enabling this component and hides it by disabling it (the player stops and restores time
/// itself); while enabled, `menuPanel` is shown. Build it disabled: a menu enabled in the scene
/// is open from the first frame.
///
/// Entries, as handlers a panel's buttons call by name:
/// - "RestartLevel": hides the panel, asks the player to restart (PlayerCharacter::RestartMap,
///   which sets time running again and fades to black), then reloads the level by its name
///   `restartDelay` seconds of game time later, when the fade is over;
/// - "QuitGame": asks the engine to quit.
///
/// Limits: the player is the PlayerCharacter on the object named "FPS Player" unless `player`
/// names one; with none, a restart logs why, sets time running and reloads after the delay.

#include "platform/core/Component.h"
#include "platform/core/Reference.h"
#include "platform/kit/PlayerCharacter.h"
#include "platform/kit/SeamRef.h"

namespace platform {

class GameObject;

class KitPauseMenu : public Component {
public:
    /// Shown while the menu is enabled; optional.
    Ref<GameObject> menuPanel;
    /// Seconds between the restart's fade beginning and the reload (the player's fade is 2 s).
    float restartDelay = 2.0f;
    /// The player; when empty, the PlayerCharacter on "FPS Player".
    SeamRef<PlayerCharacter> player;

    void RestartLevel();
    void QuitGame();
    /// Reloads the active level by name (the restart's delayed step).
    void ReloadLevel();

    /// True from a restart until the level reloads.
    bool restarting() const { return restarting_; }

    const HandlerTable* handlers() const override;

protected:
    /// A menu built closed hides its panel from the start.
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    PlayerCharacter* findPlayer();

    bool restarting_ = false;
};

} // namespace platform
