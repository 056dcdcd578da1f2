#pragma once
// The front end's scenes as they hold them: the splash, and the main menu and the second menu
// with their controller and every panel
// and widget it drives, bound to its handlers by name, the music and click sources, the store's
// turning display models (named after the slot keys) and the loadout's buttons.
//
//   "Main Menu" (MainMenue, the music and effects sources' owner)
//   panels: "Main Panel" (shown), "Level Panel", "Setting Panel", "Store Panel", "Vault Panel",
//   "UnEquiped Panel", "Quit Panel", "Loading Panel", "Not Enough Coins Panel",
//   "Network Error Panel", "Game Promotion Panel" (all hidden), each with its buttons:
//   - main: "Play Button", "Store Button", "Settings Button", "Quit Button", "Rate Us Button",
//     "Free Coins Button", "More Games Button", the balance "Main Coins";
//   - level selection: "Level 1" ... "Level N" each with its lock "Level N Lock" over it,
//     "Level Play", "Level Back", "Level Store", "Level Settings";
//   - settings: "Music Slider", "Sound Slider", "Sensitivity Slider", "AutoFire Toggle",
//     "Settings Default", "Settings Reset", "Settings Back", "More Settings", "Controls Button" (the
//     device's own panels over it, content/SettingsPanels.h);
//   - store: the display models "M1911" ... "Frag Grenade" (only slot 0 shown), the lock badges
//     "Lock M1911" ..., "Store Next", "Store Previous", "Store Buy", "Store Vault", "Store Play",
//     "Store Back", "Store Settings", the bars "Bullets Bar", "Ammo Bar", "Speed Bar", "Extra Bar",
//     the balance "Store Coins";
//   - loadout: "Equip M1911" ... with the not-owned overlays "Not Owned M1911" ..., "Vault Play",
//     "Vault Back", the balance "Vault Coins";
//   - weapon not owned: "Go To Store", "UnEquiped Back"; not enough coins: "Not Enough Coins
//     Back"; quit: "Quit Yes", "Quit No"; network error: "Network Error Ok"; promotions:
//     "Promotion 0" ..., "Promotion Back"; loading: "Loading Bar", "Loading Text".
//
// The scene holds the chosen level count, prices, statistics and links (MenuOptions).

#include "content/SettingsPanels.h"
#include "platform/core/Vector.h"
#include "save/PrefKeys.h"

#include <array>
#include <string>
#include <vector>

namespace platform {
class AudioSource;
class Engine;
class GameObject;
class Slider;
class Text;
class Toggle;
} // namespace platform

class MainMenue;
class Mainmenue;

namespace content {

struct MenuOptions {
    /// Level buttons, each with its lock: level N loads build index N.
    int levels = 20;
    /// Price in coins per slot; the pistol is always owned.
    std::array<int, save::weaponCount> weaponPrices{0, 400, 800, 1200, 1600, 2400, 600};
    /// Per slot, the store's bullets, ammunition and speed bars (0..1).
    std::array<platform::Vector3, save::weaponCount> weaponStats{{{0.3f, 0.3f, 0.5f},
                                                                  {0.9f, 0.2f, 0.3f},
                                                                  {0.4f, 0.7f, 0.9f},
                                                                  {0.6f, 0.6f, 0.7f},
                                                                  {0.6f, 0.7f, 0.8f},
                                                                  {1.0f, 0.2f, 0.2f},
                                                                  {1.0f, 0.1f, 0.4f}}};
    /// The makers' other games in the store, one promotion button each.
    std::vector<std::string> promotionLinks{
        "https://play.google.com/store/apps/details?id=com.zombiesiege.sniper",
        "https://play.google.com/store/apps/details?id=com.zombiesiege.outbreak"};
};

/// What tests and the scenes reach of the main menu.
struct MainMenuScene {
    platform::GameObject* root = nullptr;
    MainMenue* menu = nullptr;
    platform::GameObject* mainPanel = nullptr;
    platform::GameObject* levelPanel = nullptr;
    platform::GameObject* settingPanel = nullptr;
    platform::GameObject* storePanel = nullptr;
    platform::GameObject* vaultPanel = nullptr;
    platform::GameObject* unEquipedPanel = nullptr;
    platform::GameObject* quitPanel = nullptr;
    platform::GameObject* loadingPanel = nullptr;
    platform::GameObject* notEnoughCoinsPanel = nullptr;
    platform::GameObject* networkErrorPanel = nullptr;
    platform::GameObject* promotionPanel = nullptr;
    std::vector<platform::GameObject*> levelButtons; ///< level 1 first
    std::vector<platform::GameObject*> levelLocks;   ///< entry i covers level i + 1
    std::vector<platform::GameObject*> displayModels;
    std::vector<platform::GameObject*> lockBadges;
    std::vector<platform::GameObject*> equipButtons;
    std::vector<platform::GameObject*> notOwnedOverlays;
    platform::GameObject* buyButton = nullptr;
    std::vector<platform::Text*> coinTexts;
    platform::Slider* loadingBar = nullptr;
    platform::Text* loadingText = nullptr;
    platform::Slider* musicSlider = nullptr;
    platform::Slider* soundSlider = nullptr;
    platform::Slider* sensitivitySlider = nullptr;
    platform::Toggle* autoFireToggle = nullptr;
    std::array<platform::Slider*, 4> statisticBars{}; ///< bullets, ammunition, speed, extra
    platform::AudioSource* music = nullptr;
    platform::AudioSource* effects = nullptr;
    /// Over the settings panel: the extra settings and the controls.
    DeviceSettingsPanels device;
};

/// Builds the main menu. Inside an open build scope of `engine` nothing wakes before the scope
/// closes, so a scene may still change the menu's values.
MainMenuScene buildMainMenu(platform::Engine& engine, const MenuOptions& options = {});

/// What tests and the scenes reach of the second menu.
struct SecondMenuScene {
    platform::GameObject* root = nullptr;
    Mainmenue* menu = nullptr;
    platform::GameObject* loadingPanel = nullptr;
    platform::GameObject* quitPanel = nullptr;
    platform::Slider* loadingBar = nullptr;
    platform::Text* loadingText = nullptr;
};

/// The second menu: "Play" (loads the first level), the loading panel with "Loading Bar" and
/// "Loading Text", and the quit panel with "Quit Yes" and "Quit No".
SecondMenuScene buildSecondMenu(platform::Engine& engine);

/// The splash scene: the game's title over a dark screen, and the timer that goes on to the menu.
platform::GameObject& buildSplash(platform::Engine& engine);

} // namespace content
