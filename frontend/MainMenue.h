#pragma once
// The main menu's controller: it restores the saved progress and settings when the menu scene
// starts, runs the panels (main, level selection, settings, store, loadout, quit, loading,
// network error, game promotions), remembers the chosen level, loads it behind a progress bar,
// and offers rewarded videos for coins through the ad manager.
//
// Sources by concern: MainMenue.cpp (start-up and its restore of the saved state, the frame step,
// panels, settings, coins, rewarded video, promotions), MainMenueLoading.cpp (level choice, play
// and the loading sequence), MainMenueStore.cpp (the weapon store, the loadout and the reset).

#include "ads/RewardedMenu.h"
#include "platform/ads/SplashNetwork.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reference.h"
#include "platform/core/Vector.h"
#include "save/LevelProgress.h"
#include "save/PrefKeys.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class AudioSource;
class PreferenceStore;
class Slider;
class Text;
class Toggle;
} // namespace platform

class AdsManager;
class BannerNetworkAdapter;
class WeaponsRotation;

class MainMenue : public RewardedMenu {
public:
    template <class T>
    using Ref = platform::Ref<T>;
    using GameObjectRef = Ref<platform::GameObject>;
    using SoundClip = platform::AudioClipPtr;

    /// The menu scene is always reached by this name.
    static constexpr std::string_view kSceneName = "Main Menue";
    /// The store's play button always starts the first level.
    static constexpr int kFirstLevel = 1;
    /// Loadout button tints: the equipped weapon's, and every other one's.
    static constexpr platform::Color kEquippedButton{0.0f, 255.0f, 0.0f, 1.0f};
    static constexpr platform::Color kUnequippedButton{255.0f, 255.0f, 255.0f, 1.0f};
    /// The store's fourth statistic bar is decoration: a fresh value in this range at every refresh.
    static constexpr float kExtraBarLowest = 0.2f;
    static constexpr float kExtraBarHighest = 0.9f;
    /// Where the clips and sources lists keep what.
    static constexpr std::size_t kMusic = 0;
    static constexpr std::size_t kClick = 1;
    static constexpr std::size_t kMusicSource = 0;
    static constexpr std::size_t kEffectsSource = 1;

    // ---- Scene values, in the scene's order ----
    /// One object per weapon slot; the chosen one's name is saved as "CurrentWeapon".
    std::vector<GameObjectRef> AllWeapons;
    GameObjectRef MainPanel;
    GameObjectRef LevelManagerPanel;
    /// Opens over the panel it was opened from, which stays active underneath.
    GameObjectRef SettingPanel;
    GameObjectRef StorePanel;
    GameObjectRef LoadingPanel;
    GameObjectRef VaultPanel;
    GameObjectRef UnEquipedPanel;
    /// Loading progress, 0 to 1, and the same in percent.
    Ref<platform::Slider> Sliderbar;
    Ref<platform::Text> LoadingText;
    /// The store's display models, one per slot, each named after its slot's key and carrying
    /// a WeaponsRotation whose `Buy` marks the weapon as owned.
    std::vector<GameObjectRef> WeaponsArray;
    /// The slot shown in the store.
    int WeaponIndex = 0;
    Ref<platform::Slider> BulletsSlider;
    Ref<platform::Slider> AmmoSlider;
    Ref<platform::Slider> SpeedSlider;
    Ref<platform::Slider> ExtraSlider;
    /// Per slot: x bullets, y ammunition, z speed, as the store's statistic bars show them.
    std::vector<platform::Vector3> WeaponInfoValues;
    GameObjectRef QuitPanel;
    /// The coin balance, loaded from "PlayerCoins" at start-up.
    int Coins = 0;
    /// Every text that shows the balance.
    std::vector<Ref<platform::Text>> CoinsText;
    /// Price in coins per slot.
    std::vector<int> WeaponPrices;
    GameObjectRef DonotEnoughCoinsPanel;
    /// Per slot, the loadout's overlay shown while the weapon is not owned.
    std::vector<GameObjectRef> UnEquipeButtons;
    /// Per slot, the loadout's equip button, with an image tinted green when equipped.
    std::vector<GameObjectRef> EquipeButtons;
    /// Per slot, the store's lock badge.
    std::vector<GameObjectRef> Lock;
    /// [0] the menu music, [1] the button click.
    std::vector<SoundClip> SoundMusicAudioClip;
    /// [0] the music source, [1] the effects source.
    std::vector<Ref<platform::AudioSource>> SoundMusicAudioSource;
    Ref<platform::Slider> MusicSlider;
    Ref<platform::Slider> SoundSlider;
    Ref<platform::Slider> SensitivitySlider;
    Ref<platform::Toggle> AutomaticFiringToggle;
    /// The chosen level: the build index the level selection's play button loads. The same
    /// number the level scenes read and change; 1 when the game starts, never saved.
    static inline int& LevelNo = save::levelNo();
    /// Lock overlays of the level buttons: entry i covers the button of level i + 1.
    std::vector<GameObjectRef> LevelLocks;
    GameObjectRef BuyButton;
    /// The rewarded-video countdown, mirrored to "DelayTime".
    float delayInVideoNetworkRewarded = 0.0f;
    /// No video to show, or no connection; the ad manager shows it too when a video fails.
    GameObjectRef NetworkError;
    GameObjectRef GamePromotionPanel;
    /// Store addresses of the makers' other games, by promotion button.
    std::vector<std::string> GamePromotionsLinks;
    /// Supplied by the ad manager; the menu only asks them whether an ad is ready.
    BannerNetworkAdapter* bannerNetwork = nullptr;
    platform::SplashAdPtr SplashNetworkAllAds;
    /// The game's own page in the store, opened by the rate-us button.
    std::string StorePageLink = "https://play.google.com/store/apps/details?id=com.zombiesiege.game";

    const platform::HandlerTable* handlers() const override;

    // ---- Start-up restore (MainMenue.cpp) ----
    void DefaulPlayerWeapon();
    void WeaponsInHand();

    // ---- What the ads pay into ----
    void AddRewardCoins(int coins) override { Coins += coins; }
    void ShowNetworkError() override;

    // ---- Panels (MainMenue.cpp) ----
    void SettingPanelFunc();
    void StorePanelFunc(int Index);
    void BackFunc(const std::string& Index);
    void QuitFunc(int q);
    void CoinsTextFunc() override;
    void RateUsFunc();
    void DefaultSliderValues();
    void LevelLockFunc();
    void AutomaticFiringToggleFunc();
    void ShowVideoNetworkVideoAsRewarded();
    void OkNetworkErroFunc();
    void GamePromtionsFunc();
    void BackGamePromtionsFunc();
    void GamePromtionsURLFunc(int index);

    // ---- Levels and loading (MainMenueLoading.cpp) ----
    void PlayFunc(const std::string& Index);
    void LevelsFunc(int level);
    platform::Sequence AsynchronousLoad(int scene);

    // ---- Store and loadout (MainMenueStore.cpp) ----
    void StoreBuyingFunc(int Index);
    void WeaponBuyFunc();
    void VaultFunc();
    void UnEquipedWeaponsFunc(int slot);
    void StoreUnEquipedPanelFunc();
    void EquipedWeaponsFunc(int slot);
    void ResetFunc();

protected:
    void start() override;
    void update() override;

private:
    // Start-up and frame steps.
    void LoadRewardedVideoCountdown();
    void ResetVolumes();
    void RestoreOwnedWeapons();
    void OpenWonLevels();
    void RestoreSettings();
    void OpenStoreIfAsked();
    void CountDownRewardedVideo();
    void OpenEveryLevelAfterTheLastWins();
    void ApplyLiveSettings();
    void HandleBackKey();
    /// The saved volume back to full, and the source and slider with it.
    void ResetVolume(std::size_t sourceIndex, save::FloatKey key, const Ref<platform::Slider>& slider);

    // Levels and loading.
    void PlayChosenLevel();
    /// True for the build index of a level scene; otherwise a warning, and the menu stays.
    bool IsLevel(int buildIndex) const;
    void BeginLoading(int buildIndex);

    // Store steps.
    void ShowNextWeapon();
    void ShowPreviousWeapon();
    void BuyShownWeapon();
    void RefreshStore();
    void ShowWeaponStatistics(int slot);

    // Rewarded video.
    bool Online() const;
    void TakeAdNetworksFromTheAdsManager();
    void StartRewardedVideo(void (AdsManager::*show)());

    // Helpers.
    platform::AudioSource* Source(std::size_t index) const;
    void PlayClick();
    void SetTimeScale(float scale);
    void OpenLink(const std::string& address);
    static bool IsShown(const GameObjectRef& panel);
    static void Show(const GameObjectRef& panel, bool shown = true);
    static void Hide(const GameObjectRef& panel) { Show(panel, false); }
    /// Shows or hides entry `index` of a per-slot or per-level list; nothing outside it.
    static void Show(const std::vector<GameObjectRef>& list, int index, bool shown);
    /// The turntable of the display model of that slot, or null.
    WeaponsRotation* DisplayModel(int slot) const;
    /// The name of the display model the store shows; empty when there is none.
    std::string ShownWeaponName() const;
    static void SetSlider(const Ref<platform::Slider>& slider, float value);

    platform::PreferenceStore* Prefs() const;
    int Read(save::IntKey key, int fallback = 0) const;
    /// The loadout's button of the saved current weapon in the equipped tint.
    void TintEquippedButton();
    float Read(save::FloatKey key) const;
    void Save(save::IntKey key, int value);
    void Save(save::FloatKey key, float value);
    void Save(save::StringKey key, std::string_view value);
};
