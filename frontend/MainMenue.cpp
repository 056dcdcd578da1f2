// The main menu: start-up and the restore of the saved state, the frame step, the panels, the
// settings, the coin display, the rewarded-video button and the game promotions.

#include "frontend/MainMenue.h"

#include "ads/AdsManager.h"
#include "ads/BannerNetworkAdapter.h"
#include "platform/ads/VideoNetwork.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/input/TouchControls.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scene/WeaponsRotation.h"

using namespace platform;

namespace {
// Also the start of the other weapons: RestoreOwnedWeapons walks the slots from the one after it.
constexpr int kPistolSlot = save::slotIndex(save::WeaponSlot::M1911);
// Past this many won levels every level button is open.
constexpr int kWinsThatOpenEveryLevel = 18;
} // namespace

// The strings are what buttons call by, so their spelling has to stay equal to the names used in
// the scenes, odd ones included. The table is built on the first call and shared by all menus
// after that.
const HandlerTable* MainMenue::handlers() const {
    static const auto table = HandlerTable::of<MainMenue>({
        {"DefaulPlayerWeapon", &MainMenue::DefaulPlayerWeapon},
        {"WeaponsInHand", &MainMenue::WeaponsInHand},
        {"PlayFunc", &MainMenue::PlayFunc},
        {"SettingPanelFunc", &MainMenue::SettingPanelFunc},
        {"StorePanelFunc", &MainMenue::StorePanelFunc},
        {"AsynchronousLoad", &MainMenue::AsynchronousLoad},
        {"BackFunc", &MainMenue::BackFunc},
        {"LevelsFunc", &MainMenue::LevelsFunc},
        {"QuitFunc", &MainMenue::QuitFunc},
        {"CoinsTextFunc", &MainMenue::CoinsTextFunc},
        {"RateUsFunc", &MainMenue::RateUsFunc},
        {"DefaultSliderValues", &MainMenue::DefaultSliderValues},
        {"LevelLockFunc", &MainMenue::LevelLockFunc},
        {"AutomaticFiringToggleFunc", &MainMenue::AutomaticFiringToggleFunc},
        {"ShowVideoNetworkVideoAsRewarded", &MainMenue::ShowVideoNetworkVideoAsRewarded},
        {"OkNetworkErroFunc", &MainMenue::OkNetworkErroFunc},
        {"GamePromtionsFunc", &MainMenue::GamePromtionsFunc},
        {"BackGamePromtionsFunc", &MainMenue::BackGamePromtionsFunc},
        {"GamePromtionsURLFunc", &MainMenue::GamePromtionsURLFunc},
        {"StoreBuyingFunc", &MainMenue::StoreBuyingFunc},
        {"WeaponBuyFunc", &MainMenue::WeaponBuyFunc},
        {"VaultFunc", &MainMenue::VaultFunc},
        {"UnEquipedWeaponsFunc", &MainMenue::UnEquipedWeaponsFunc},
        {"StoreUnEquipedPanelFunc", &MainMenue::StoreUnEquipedPanelFunc},
        {"EquipedWeaponsFunc", &MainMenue::EquipedWeaponsFunc},
        {"ResetFunc", &MainMenue::ResetFunc},
    });
    return &table;
}

// ---- Start-up ----

void MainMenue::start() {
    LoadRewardedVideoCountdown();
    SetTimeScale(1.0f);
    // Has to come before WeaponsInHand(), whose RestoreSettings() reads these two keys into the
    // audio sources and sliders.
    ResetVolumes(); // every visit to the menu starts at full volume
    DefaulPlayerWeapon();
    WeaponsInHand();
    // Comes after WeaponsInHand(), which loads Coins. CoinsTextFunc() also saves the balance, so
    // called earlier it would overwrite the player's coins with the value the field held before
    // loading.
    CoinsTextFunc();
    // Last, so the store opens over a menu whose weapons, coins and locks are already restored.
    OpenStoreIfAsked(); // back from a level's loadout, straight into the store
}

void MainMenue::LoadRewardedVideoCountdown() {
    delayInVideoNetworkRewarded = Read(save::keys::DelayTime);
}

void MainMenue::ResetVolumes() {
    Save(save::keys::MusicValue, save::defaults::menuVolume);
    Save(save::keys::SoundValue, save::defaults::menuVolume);
}

void MainMenue::DefaulPlayerWeapon() {
    // The pistol is always owned, and every visit to the menu equips it again.
    Show(UnEquipeButtons, kPistolSlot, false);
    // Written before WeaponsInHand() runs, so RestoreOwnedWeapons() finds the starting weapon
    // owned even on a first launch with nothing saved.
    Save(save::weaponOwnedKey(save::startingWeapon), 1);
    Show(Lock, kPistolSlot, false);
    if (!AllWeapons.empty() && AllWeapons.front())
        Save(save::keys::CurrentWeapon, AllWeapons.front()->name());
    // The display model carries its own owned flag, which has to be set along with the saved key.
    if (WeaponsRotation* pistol = DisplayModel(kPistolSlot)) pistol->Buy = true;
    // The first level needs no earlier win, so its lock goes at once.
    Show(LevelLocks, 0, false);
}

void MainMenue::WeaponsInHand() {
    RestoreOwnedWeapons();
    // The field is the working balance from here on; CoinsTextFunc() and QuitFunc() write it back
    // to the store.
    Coins = Read(save::keys::PlayerCoins);
    OpenWonLevels();
    RestoreSettings();
    ShowWeaponStatistics(0);
}

void MainMenue::RestoreOwnedWeapons() {
    if (Read(save::weaponOwnedKey(save::startingWeapon)) == 1) {
        Show(UnEquipeButtons, kPistolSlot, false);
        if (WeaponsRotation* pistol = DisplayModel(kPistolSlot)) pistol->Buy = true;
        Hide(BuyButton);
        Show(Lock, kPistolSlot, false);
    }
    // The store's lock badges of the other slots follow at its next refresh.
    for (int slot = kPistolSlot + 1; slot < static_cast<int>(save::weaponCount); ++slot) {
        // The loop stays below weaponCount, which is what lets the result of weaponSlotAt be used
        // without a check. Weapons not owned are passed over and keep the look the scene gave
        // them.
        if (Read(save::weaponOwnedKey(*save::weaponSlotAt(slot))) != 1) continue;
        Show(UnEquipeButtons, slot, false);
        if (WeaponsRotation* model = DisplayModel(slot)) model->Buy = true;
    }
}

void MainMenue::OpenWonLevels() {
    // With k levels won, the buttons of levels 1 to k + 1 are open.
    Show(LevelLocks, 0, false);
    // The <= adds the level after the last win: with 3 wins, i runs from 0 to 3 and four locks go.
    // The second test stops at the end of the list when there are more wins than buttons.
    for (int i = 0; i <= Read(save::keys::LevelCompletes) && i < static_cast<int>(LevelLocks.size()); ++i)
        Show(LevelLocks, i, false);
}

void MainMenue::RestoreSettings() {
    SetSlider(SensitivitySlider, Read(save::keys::GameSensitivityFinal));
    if (AudioSource* music = Source(kMusicSource)) {
        // The source gets the saved volume first and the slider follows it, so sound and slider
        // agree before the settings panel is ever opened.
        music->volume = Read(save::keys::MusicValue);
        SetSlider(MusicSlider, music->volume);
        // The size is tested before the element, so a scene with a short clip list simply has no
        // music.
        if (SoundMusicAudioClip.size() > kMusic && SoundMusicAudioClip[kMusic]) {
            music->clip = SoundMusicAudioClip[kMusic];
            music->play();
        }
    }
    if (AudioSource* effects = Source(kEffectsSource)) {
        effects->volume = Read(save::keys::SoundValue);
        SetSlider(SoundSlider, effects->volume);
    }
    if (AutomaticFiringToggle) AutomaticFiringToggle->setIsOn(Read(save::keys::AutomaticFiringbool) == 1);
}

void MainMenue::OpenStoreIfAsked() {
    // A request for a single visit: it is cleared below once the store is open, or each later
    // visit to the menu would skip the main panel.
    if (Read(save::keys::PlaymodeStore) != 1) return;
    Show(StorePanel);
    Hide(MainPanel);
    Save(save::keys::PlaymodeStore, 0);
}

// ---- Every frame ----

void MainMenue::update() {
    CountDownRewardedVideo();
    OpenEveryLevelAfterTheLastWins();
    ApplyLiveSettings(); // the settings panel is heard and saved while it is open
    HandleBackKey();
}

void MainMenue::CountDownRewardedVideo() {
    // The level counts the same key down; nothing in the menu waits for it.
    delayInVideoNetworkRewarded -= engine().time().deltaTime();
    // Written back each frame, so the time spent in the menu still counts when the player leaves
    // it for a level.
    Save(save::keys::DelayTime, delayInVideoNetworkRewarded);
}

void MainMenue::OpenEveryLevelAfterTheLastWins() {
    // At exactly 18 wins this still returns; from 19 on all the locks are hidden. It runs each
    // frame, so it also undoes a lock shown again by other code.
    if (Read(save::keys::LevelCompletes) <= kWinsThatOpenEveryLevel) return;
    for (const GameObjectRef& lock : LevelLocks)
        Hide(lock);
}

void MainMenue::ApplyLiveSettings() {
    // Without this test the sliders would write over the saved values each frame, even while the
    // panel is closed.
    if (!IsShown(SettingPanel)) return;
    AudioSource* music = Source(kMusicSource);
    AudioSource* effects = Source(kEffectsSource);
    // The slider sets the source, and the source's volume is what gets saved. With no slider in
    // the scene the source keeps its volume, and that is saved instead.
    if (music && MusicSlider) music->volume = MusicSlider->value();
    if (effects && SoundSlider) effects->volume = SoundSlider->value();
    if (music) {
        Save(save::keys::MusicValue, music->volume);
        music->loop = true;
    }
    if (effects) Save(save::keys::SoundValue, effects->volume);
    if (SensitivitySlider) Save(save::keys::GameSensitivityFinal, SensitivitySlider->value());
}

void MainMenue::HandleBackKey() {
    // The phone's back button asks to quit, but only from the main panel.
    const TouchControls* controls = engine().service<TouchControls>();
    // QuitFunc(1) hides the main panel, so a second press does nothing until the question is
    // answered and the panel returns.
    if (IsShown(MainPanel) && controls && controls->backPressed()) QuitFunc(1);
}

// ---- Panels ----

void MainMenue::SettingPanelFunc() {
    // The panel underneath stays open: the settings' back button returns to it.
    for (const GameObjectRef* under : {&MainPanel, &StorePanel, &LevelManagerPanel})
        if (IsShown(*under)) {
            PlayClick();
            Show(SettingPanel);
        }
}

// Both values open the store: 1 comes from the main panel, while 0 also closes the level list.
// Other values leave the panels as they are.
void MainMenue::StorePanelFunc(int Index) {
    if (Index == 1) {
        Show(StorePanel);
        Hide(MainPanel);
    } else if (Index == 0) {
        Show(StorePanel);
        Hide(LevelManagerPanel);
        Hide(MainPanel);
    }
}

void MainMenue::BackFunc(const std::string& Index) {
    PlayClick();
    if (Index == "LevelManagerBack") {
        Show(MainPanel);
        Hide(LevelManagerPanel);
    }
    // The settings lie over another panel, so they close only when one of the three is visible
    // beneath them; that panel is then what the player sees.
    if (Index == "SettingPanelBack") {
        for (const GameObjectRef* under : {&LevelManagerPanel, &MainPanel, &StorePanel})
            if (IsShown(*under)) {
                Show(*under);
                Hide(SettingPanel);
            }
    }
    if (Index == "StorePanelBack") {
        Show(MainPanel);
        Hide(StorePanel);
    }
    // The notice lies over the store, so closing it makes sure the store is there to return to.
    if (Index == "DonotEnoughCoinsPanelBack") {
        Hide(DonotEnoughCoinsPanel);
        Show(StorePanel);
    }
    if (Index == "VaultPanelBack") {
        Show(StorePanel);
        Hide(VaultPanel);
    }
    if (Index == "UnEquipedPanelBack") Hide(UnEquipedPanel);
}

void MainMenue::QuitFunc(int q) {
    PlayClick();
    // Saved at each step of the dialogue, before any branch, so the balance is in the store by the
    // time step 3 ends the game.
    Save(save::keys::PlayerCoins, Coins);
    // 1 asks the question in place of the main panel, 2 takes it back, and 3 leaves.
    if (q == 1) {
        Show(QuitPanel);
        Hide(MainPanel);
    } else if (q == 2) {
        Hide(QuitPanel);
        Show(MainPanel);
    } else if (q == 3) {
        // The device ends the game where there is one; otherwise the engine is asked to stop.
        if (Device* device = engine().service<Device>())
            device->quit();
        else
            engine().requestQuit();
    }
}

// Does nothing when called. The handler table takes its address, so it can be removed only
// together with its row there.
void MainMenue::LevelLockFunc() {}

// ---- Coins ----

void MainMenue::CoinsTextFunc() {
    const std::string balance = std::to_string(Coins);
    for (const Ref<Text>& text : CoinsText)
        if (text) text->text = balance;
    // Showing also saves, so code that changes Coins needs only this one call, but must not make
    // it before Coins has been loaded.
    Save(save::keys::PlayerCoins, Coins);
}

void MainMenue::ShowNetworkError() {
    if (platform::GameObject* panel = NetworkError.get()) panel->setActive(true);
}

// ---- Settings ----

void MainMenue::DefaultSliderValues() {
    // The sliders reach the saved settings through the frame step while the panel is open.
    SetSlider(MusicSlider, save::defaults::menuVolume);
    SetSlider(SoundSlider, save::defaults::menuVolume);
    SetSlider(SensitivitySlider, save::defaults::sensitivity);
    // Saved here directly because ApplyLiveSettings() covers the three sliders but not this
    // toggle.
    Save(save::keys::AutomaticFiringbool, save::defaults::menuAutomaticFiring);
    if (AutomaticFiringToggle) AutomaticFiringToggle->setIsOn(true);
}

// The index, key and slider must belong to the same sound, as nothing here ties them together. The
// saved value is reset even when the scene lacks that source.
void MainMenue::ResetVolume(std::size_t sourceIndex, save::FloatKey key, const Ref<Slider>& slider) {
    Save(key, save::defaults::menuVolume);
    if (AudioSource* volume = Source(sourceIndex)) {
        // Read back from the store rather than set from the constant, so the source plays what is
        // actually saved.
        volume->volume = Read(key);
        SetSlider(slider, volume->volume);
    }
}

void MainMenue::AutomaticFiringToggleFunc() {
    // Stored as 1 or 0, matching the == 1 test in RestoreSettings().
    if (AutomaticFiringToggle) Save(save::keys::AutomaticFiringbool, AutomaticFiringToggle->isOn() ? 1 : 0);
}

// ---- Store page and rewarded videos ----

void MainMenue::RateUsFunc() {
    PlayClick();
    OpenLink(StorePageLink);
    PlayClick();
}

void MainMenue::ShowVideoNetworkVideoAsRewarded() {
    // Comes before the choice below, which would otherwise see empty references and pass over both
    // networks.
    TakeAdNetworksFromTheAdsManager();
    // The first network with a video ready shows it; the video network is preferred.
    const VideoNetwork* videoNetwork = engine().service<VideoNetwork>();
    // Each network needs a loaded video and a connection. A ready video therefore does not play
    // offline: all three branches fail and the network error is shown.
    if (videoNetwork && videoNetwork->isReady() && Online()) {
        StartRewardedVideo(&AdsManager::ShowVideoNetworkRewardedAd);
    } else if (bannerNetwork && bannerNetwork->IsInterstitialLoaded() && Online()) {
        StartRewardedVideo(&AdsManager::ShowBannerNetworkRewardedVideoAd);
    } else if (SplashNetworkAllAds && SplashNetworkAllAds->isReady() && Online()) {
        StartRewardedVideo(&AdsManager::ShowSplashNetworkRewardedVideo);
    } else {
        Show(NetworkError);
        // The count starts again from 0 when no video could be offered, while StartRewardedVideo()
        // raises it by one.
        Save(save::keys::CountRewardVideo, 0);
    }
}

bool MainMenue::Online() const {
    const Device* device = engine().service<Device>();
    // With no device service the answer is offline, so no video is started on a guess.
    return device && device->internetReachability() != NetworkReachability::NotReachable;
}

// The banner network's adapter and the preloaded splash-network ad are made by the ad manager at
// its launch, so no scene can point at them: the menu takes them from it, keeping what a scene set.
void MainMenue::TakeAdNetworksFromTheAdsManager() {
    const AdsManager* ads = AdsManager::Instance(engine());
    if (!ads) return;
    // Only empty references are filled, so repeated calls change nothing once both are set.
    if (!bannerNetwork) bannerNetwork = ads->bannerNetwork;
    if (!SplashNetworkAllAds) SplashNetworkAllAds = ads->SplashNetworkAllAds;
}

// Takes the manager's method as a member pointer, so the three networks share one place for the
// counting and the check for a manager.
void MainMenue::StartRewardedVideo(void (AdsManager::*show)()) {
    // Counted before the video starts: a stored 2 becomes 3, and code run by the show call already
    // reads 3.
    Save(save::keys::CountRewardVideo, Read(save::keys::CountRewardVideo) + 1);
    if (AdsManager* ads = AdsManager::Instance(engine()))
        (ads->*show)();
    else
        log::warning("MainMenue: no ad manager in the game to show the rewarded video");
}

void MainMenue::OkNetworkErroFunc() {
    Hide(NetworkError);
}

// ---- Game promotions ----

void MainMenue::GamePromtionsFunc() {
    Show(GamePromotionPanel);
}

void MainMenue::BackGamePromtionsFunc() {
    Hide(GamePromotionPanel);
}

void MainMenue::GamePromtionsURLFunc(int index) {
    // Checked while still signed: -1 cast to std::size_t would become a huge index. With three
    // links, 0 to 2 pass.
    if (index < 0 || index >= static_cast<int>(GamePromotionsLinks.size())) {
        log::warning("MainMenue: no game promotion link " + std::to_string(index));
        return;
    }
    OpenLink(GamePromotionsLinks[static_cast<std::size_t>(index)]);
}

// ---- Helpers ----

AudioSource* MainMenue::Source(std::size_t index) const {
    // A missing entry and an empty reference both give null, so callers need a single test.
    return index < SoundMusicAudioSource.size() ? SoundMusicAudioSource[index].get() : nullptr;
}

void MainMenue::PlayClick() {
    // Overlaps whatever the effects source is playing.
    AudioSource* effects = Source(kEffectsSource);
    // The size test comes first and keeps a short clip list from being read past its end; without
    // the clip the click is silent.
    if (effects && SoundMusicAudioClip.size() > kClick && SoundMusicAudioClip[kClick])
        effects->playOneShot(SoundMusicAudioClip[kClick]);
}

void MainMenue::SetTimeScale(float scale) {
    engine().time().setTimeScale(scale);
}

void MainMenue::OpenLink(const std::string& address) {
    // The device opens web addresses only, in the system's own handler for links.
    if (Device* device = engine().service<Device>())
        device->openUrl(address);
    else
        log::warning("MainMenue: no device to open " + address);
}

bool MainMenue::IsShown(const GameObjectRef& panel) {
    // Asks for the whole chain of parents: a panel switched on under a hidden parent counts as not
    // shown.
    return panel && panel->activeInHierarchy();
}

void MainMenue::Show(const GameObjectRef& panel, bool shown) {
    if (panel) panel->setActive(shown);
}

void MainMenue::Show(const std::vector<GameObjectRef>& list, int index, bool shown) {
    // An index outside the list is ignored, so a scene may have fewer buttons or locks than there
    // are weapons: slot 5 in a list of 4 does nothing.
    if (index >= 0 && index < static_cast<int>(list.size()))
        Show(list[static_cast<std::size_t>(index)], shown);
}

// Null for a slot out of range, an empty reference or a model without the component, so callers
// test the result before setting Buy.
WeaponsRotation* MainMenue::DisplayModel(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(WeaponsArray.size())) return nullptr;
    const GameObjectRef& model = WeaponsArray[static_cast<std::size_t>(slot)];
    return model ? model->getComponent<WeaponsRotation>() : nullptr;
}

std::string MainMenue::ShownWeaponName() const {
    // WeaponIndex may point outside the array; the name is then empty, just as for an empty
    // reference.
    if (WeaponIndex < 0 || WeaponIndex >= static_cast<int>(WeaponsArray.size())) return {};
    const GameObjectRef& model = WeaponsArray[static_cast<std::size_t>(WeaponIndex)];
    return model ? model->name() : std::string();
}

void MainMenue::SetSlider(const Ref<Slider>& slider, float value) {
    if (slider) slider->setValue(value);
}

PreferenceStore* MainMenue::Prefs() const {
    // Looked up anew on each call and may be null, which the Read and Save methods below absorb so
    // that the rest of the menu need not check.
    return engine().service<PreferenceStore>();
}

int MainMenue::Read(save::IntKey key, int fallback) const {
    const PreferenceStore* store = Prefs();
    // The fallback serves both cases: it is passed on with the key, and it is the answer itself
    // when there is no store.
    return store ? save::read(*store, key, fallback) : fallback;
}

float MainMenue::Read(save::FloatKey key) const {
    const PreferenceStore* store = Prefs();
    // There is no fallback to pass here, so without a store the result is 0.
    return store ? save::read(*store, key) : 0.0f;
}

void MainMenue::Save(save::IntKey key, int value) {
    // Without a store the value is dropped silently. The key's type picks the overload, so a key
    // made for whole numbers cannot be written through the float or text version.
    if (PreferenceStore* store = Prefs()) save::write(*store, key, value);
}

void MainMenue::Save(save::FloatKey key, float value) {
    if (PreferenceStore* store = Prefs()) save::write(*store, key, value);
}

void MainMenue::Save(save::StringKey key, std::string_view value) {
    if (PreferenceStore* store = Prefs()) save::write(*store, key, value);
}
