/*
 * Builds the main menu, the second menu and the splash screen in code, with their panels, widgets,
 * sounds and store models. Small helpers make one widget each; a builder for each main menu panel
 * combines them and binds its buttons to handlers on the menu component by name. Results go to two
 * places: the returned scene struct, which keeps plain pointers, and the menu component's own
 * fields, which its handlers work from. The order in buildMainMenu matters, because the panel
 * builders dereference the menu and panel pointers it has already filled in. Lists indexed by
 * level or weapon slot are filled in step, so one index means the same thing in all of them.
 */
#include "content/MenuPrefab.h"

#include "content/PlayerPrefab.h"
#include "content/SettingsPanels.h"
#include "content/WeaponModels.h"
#include "frontend/MainMenue.h"
#include "frontend/Mainmenue.h"
#include "frontend/SplashScreen.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Synth.h"
#include "platform/core/Engine.h"
#include "platform/core/Reference.h"
#include "platform/graphics/Environment.h"
#include "platform/graphics/Light.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Meshes.h"
#include "platform/graphics/Renderer.h"
#include "platform/kit/SceneContract.h"
#include "platform/ui/Button.h"
#include "platform/ui/HandlerBinding.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scene/SelectedLevel.h"
#include "scene/WeaponsRotation.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

using namespace platform;

namespace content {
namespace {

// Dark translucent panels over the 3D backdrop, large buttons for thumbs.
// Opaque enough that a panel opened over another (the settings over the level grid) hides the
// texts beneath it.
const Color kPanelColour{0.04f, 0.05f, 0.07f, 0.94f};
const Color kLockColour{0.1f, 0.1f, 0.12f, 0.9f};
const Color kTextColour{0.92f, 0.92f, 0.92f, 1.0f};
// Many x positions below are worked out from this width and do not follow it. In the 1280 wide
// layout a centred button starts at (1280 - 220) / 2 = 530, and one 40 from the right edge starts
// at 1280 - 40 - 220 = 1020. Changing the width means moving those too.
const Vector2 kButtonSize{220.0f, 64.0f};
const Vector2 kSmallButton{64.0f, 64.0f};
// The settings in a panel's corner say what they are: an "S" alone said nothing.
const Vector2 kCornerButton{180.0f, 64.0f};
// The bottom row of every panel, high enough to leave the banner's 50 px strip free below it.
constexpr float kBottomRow = 600.0f;
constexpr float kLevelButtonSize = 96.0f;
constexpr int kLevelColumns = 5;
// The sensitivity slider reaches 10, as the level's does.
constexpr float kSensitivityMax = 10.0f;

// ---- Widgets ----

/// A rectangle in the reference layout's pixels, its top-left corner at (x, y). The 1280 x 720
/// layout is held in the middle of any screen (a phone's 2400 x 1080, a 4:3 window), where the
/// store's turning weapon is too, instead of in its top-left corner.
UiRect at(float x, float y, Vector2 size) {
    // Offsets are taken from the screen's centre, so half the layout, 640 by 360, comes off each
    // coordinate. A 220 wide button at x = 530 gets the offset -110 and spans -110 to 110, exactly
    // centred on any screen width.
    return UiRect::anchored({0.5f, 0.5f}, {x - 640.0f, y - 360.0f}, size, {0.0f, 0.0f});
}

// The background covers the whole screen, not just the 1280 x 720 layout, so no bare strip shows
// at the sides of a wide phone. The store and the splash fetch this Image again to change its
// colour, so it has to stay on the panel's own object.
GameObject& panel(Engine& engine, const std::string& name) {
    GameObject& object = buildPanel(engine, name);
    Image& background = object.addComponent<Image>();
    background.rect = UiRect::fullScreen();
    background.color = kPanelColour;
    return object;
}

// Each text gets an object of its own under the parent, so it shows and hides with that parent.
// The rectangle is still given in screen terms rather than relative to the parent, which is why a
// button's label can reuse the button's rectangle unchanged.
Text& text(Engine& engine, const std::string& name, GameObject& parent, UiRect rect, std::string shown = {},
           int fontSize = 28) {
    Text& made = engine.createObject(name, &parent.transform()).addComponent<Text>();
    made.rect = rect;
    made.text = std::move(shown);
    made.color = kTextColour;
    made.fontSize = fontSize;
    made.alignment = TextAlignment::MiddleCenter;
    return made;
}

// The handler is a plain string naming a function on the target, so the compiler does not notice a
// misspelt or renamed one. An empty label makes no text object at all, which the padlock buttons
// and the promotion tiles rely on.
GameObject& button(Engine& engine, const std::string& name, Component& target, const std::string& handler,
                   MessageArg argument, GameObject& parent, UiRect rect, const std::string& label) {
    GameObject& object = buildButton(engine, name, target, handler, std::move(argument), &parent);
    object.getComponent<Button>()->rect = rect;
    if (!label.empty()) text(engine, name + " Label", object, rect, label);
    return object;
}

Slider& slider(Engine& engine, const std::string& name, GameObject& parent, UiRect rect,
               float maxValue = 1.0f) {
    Slider& made = engine.createObject(name, &parent.transform()).addComponent<Slider>();
    made.rect = rect;
    made.maxValue = maxValue;
    return made;
}

// A slider that only displays: with interactable off the player cannot drag it, and code sets its
// value. It keeps the default maximum of 1, so whatever fills it works in fractions.
Slider& bar(Engine& engine, const std::string& name, GameObject& parent, UiRect rect) {
    Slider& made = slider(engine, name, parent, rect);
    made.interactable = false;
    return made;
}

/// The balance in the top-right corner of a panel that spends or earns.
Text& coins(Engine& engine, const std::string& name, GameObject& parent) {
    Text& balance = text(engine, name, parent,
                         UiRect::anchored({1.0f, 0.0f}, {-76.0f, 24.0f}, {200.0f, 48.0f}, {1.0f, 0.0f}), "0");
    // Right-aligned so a growing number extends to the left, away from the icon. The text's right
    // edge is 76 from the screen's edge and the coin, 40 wide and 24 from the edge, begins at 64,
    // which leaves a gap of 12. The coin is a child of the text and hides with it.
    balance.alignment = TextAlignment::MiddleRight;
    balance.color = {1.0f, 0.82f, 0.25f, 1.0f};
    Image& coin = engine.createObject(name + " Icon", &balance.transform()).addComponent<Image>();
    coin.sprite = "Coin";
    coin.raycastTarget = false;
    coin.rect = UiRect::anchored({1.0f, 0.0f}, {-24.0f, 28.0f}, {40.0f, 40.0f}, {1.0f, 0.0f});
    return balance;
}

AudioSource& source(Engine& engine, const std::string& name, GameObject& parent) {
    AudioSource& made = engine.createObject(name, &parent.transform()).addComponent<AudioSource>();
    // Nothing sounds just because the object was built; the menu decides when to play, after it
    // has been given its clips and sources.
    made.playOnAwake = false;
    return made;
}

// ---- Sounds ----

// Clips never change once made: every menu shares the same ones.
AudioClipPtr clickClip() {
    static const AudioClipPtr click = synth::finish("click", synth::tone(1200.0f, 0.03f));
    return click;
}

AudioClipPtr menuMusic() {
    // A slow minor drone: a low root, its fifth and a third above, swelling and falling, that loops.
    using namespace synth;
    // The lambda runs once, on the first call, and the static keeps the clip for later menus. All
    // three voices last 4 seconds and share one envelope, so they swell together and the loop has
    // a single seam, where the attack starts again from silence. Mixing adds the voices up, so
    // normalize follows it to bring the sum to a level of 0.5.
    static const AudioClipPtr music = [] {
        const Envelope swell = Envelope::adsr(1.0f, 0.5f, 0.7f, 1.0f);
        return finish("Menu Music", normalize(mix({tone(55.0f, 4.0f, swell, Wave::Triangle),
                                                   tone(82.4f, 4.0f, swell, Wave::Sine),
                                                   tone(130.8f, 4.0f, swell, Wave::Sine)}),
                                              0.5f));
    }();
    return music;
}

// ---- The main menu's panels ----

void buildMainPanel(Engine& engine, MainMenuScene& scene) {
    MainMenue& m = *scene.menu;
    GameObject& p = *scene.mainPanel;
    p.setActive(true);
    text(engine, "Title", p, UiRect::anchored({0.5f, 0.0f}, {0.0f, 60.0f}, {800.0f, 96.0f}, {0.5f, 0.0f}),
         "ZOMBIE SIEGE", 64);
    const float column = 530.0f;
    // PlayFunc and BackFunc are shared by several panels, and the string argument tells the menu
    // which panel the press came from. Each string has to match what the handler compares against,
    // letter for letter.
    button(engine, "Play Button", m, "PlayFunc", std::string("MainPanelPlay"), p,
           at(column, 220.0f, kButtonSize), "PLAY");
    button(engine, "Store Button", m, "StorePanelFunc", 1, p, at(column, 300.0f, kButtonSize), "STORE");
    button(engine, "Settings Button", m, "SettingPanelFunc", {}, p, at(column, 380.0f, kButtonSize),
           "SETTINGS");
    // One handler serves the whole quit dialogue, told apart by number: 1 here, then 2 for NO and
    // 3 for YES on the quit panel.
    button(engine, "Quit Button", m, "QuitFunc", 1, p, at(column, 460.0f, kButtonSize), "QUIT");
    button(engine, "Rate Us Button", m, "RateUsFunc", {}, p, at(40.0f, kBottomRow, kButtonSize), "RATE US");
    button(engine, "Free Coins Button", m, "ShowVideoNetworkVideoAsRewarded", {}, p,
           at(1020.0f, kBottomRow, kButtonSize), "FREE COINS");
    button(engine, "More Games Button", m, "GamePromtionsFunc", {}, p, at(530.0f, kBottomRow, kButtonSize),
           "MORE GAMES");
    scene.coinTexts.push_back(&coins(engine, "Main Coins", p));
}

void buildLevelPanel(Engine& engine, MainMenuScene& scene, int levels) {
    MainMenue& m = *scene.menu;
    GameObject& p = *scene.levelPanel;
    // Centred on the buttons, not on the buttons and one gap too many.
    const float left = 640.0f - (kLevelColumns * (kLevelButtonSize + 16.0f) - 16.0f) / 2.0f;
    // Levels count from 1 but the grid counts from 0, hence level - 1. The row is 5 * 112 - 16 =
    // 544 wide, so left is 640 - 272 = 368. Level 7 has index 6, giving row 1 and column 1, at x =
    // 480 and y = 232. Four rows end at 552; a fifth would run from 568 to 664, into the bottom
    // row at 600, so this spacing suits up to 20 levels.
    for (int level = 1; level <= levels; ++level) {
        const int row = (level - 1) / kLevelColumns;
        const int column = (level - 1) % kLevelColumns;
        const UiRect place =
            at(left + column * (kLevelButtonSize + 16.0f), 120.0f + row * (kLevelButtonSize + 16.0f),
               {kLevelButtonSize, kLevelButtonSize});
        const std::string name = "Level " + std::to_string(level);
        GameObject& levelButton =
            button(engine, name, m, "LevelsFunc", level, p, place, std::to_string(level));
        SelectedLevel& selected = levelButton.addComponent<SelectedLevel>();
        // A second handler on the same click: the menu's LevelsFunc takes the level number, while
        // SelectedLevel on the button itself deals with the colour.
        levelButton.getComponent<Button>()->onClick.add(HandlerBinding::call(selected, "SelectedLevelColor"));
        // The padlock covers the button, so a locked level takes no press.
        GameObject& lock = button(engine, name + " Lock", m, "LevelLockFunc", {}, levelButton, place, {});
        Image& padlock = lock.addComponent<Image>();
        padlock.rect = place;
        padlock.color = kLockColour;
        padlock.sprite = "Padlock";
        padlock.raycastTarget = false;
        // Level n sits at index n - 1 in these lists and in the menu's LevelLocks. Because the
        // lock is a child of its level button, hiding the lock leaves the button usable, while
        // hiding the button takes the lock along.
        scene.levelButtons.push_back(&levelButton);
        scene.levelLocks.push_back(&lock);
        m.LevelLocks.emplace_back(&lock);
    }
    button(engine, "Level Play", m, "PlayFunc", std::string("LevelManagerPanelPlay"), p,
           at(1020.0f, kBottomRow, kButtonSize), "PLAY");
    button(engine, "Level Back", m, "BackFunc", std::string("LevelManagerBack"), p,
           at(40.0f, kBottomRow, kButtonSize), "BACK");
    // The store is opened with 0 from here and with 1 from the main panel, so the handler can tell
    // the two apart.
    button(engine, "Level Store", m, "StorePanelFunc", 0, p, at(530.0f, kBottomRow, kButtonSize), "STORE");
    // Ends 24 from the right edge: 1076 + 180 = 1256. This panel has no coin balance, so the
    // corner is free; the store shows its balance there and puts the same button on the left.
    button(engine, "Level Settings", m, "SettingPanelFunc", {}, p, at(1076.0f, 24.0f, kCornerButton),
           "SETTINGS");
}

void buildSettingPanel(Engine& engine, MainMenuScene& scene) {
    MainMenue& m = *scene.menu;
    GameObject& p = *scene.settingPanel;
    const Vector2 sliderSize{420.0f, 40.0f};
    text(engine, "Music Label", p, at(300.0f, 160.0f, {200.0f, 40.0f}), "MUSIC");
    scene.musicSlider = &slider(engine, "Music Slider", p, at(520.0f, 160.0f, sliderSize));
    text(engine, "Sound Label", p, at(300.0f, 230.0f, {200.0f, 40.0f}), "SOUND");
    scene.soundSlider = &slider(engine, "Sound Slider", p, at(520.0f, 230.0f, sliderSize));
    text(engine, "Sensitivity Label", p, at(300.0f, 300.0f, {200.0f, 40.0f}), "SENSITIVITY");
    // Music and sound run from 0 to 1, while this slider alone gets a larger maximum. None of the
    // three has a handler bound here; the menu reaches them through the fields set at the end of
    // this function.
    scene.sensitivitySlider =
        &slider(engine, "Sensitivity Slider", p, at(520.0f, 300.0f, sliderSize), kSensitivityMax);
    Toggle& toggle = engine.createObject("AutoFire Toggle", &p.transform()).addComponent<Toggle>();
    toggle.rect = at(520.0f, 370.0f, {48.0f, 48.0f});
    // The label belongs to the toggle, so the toggle does not also show its own name beside it.
    text(engine, "AutoFire Label", toggle.gameObject(), at(300.0f, 370.0f, {200.0f, 40.0f}), "AUTO FIRE");
    toggle.onValueChanged.add(HandlerBinding::call(m, "AutomaticFiringToggleFunc"));
    scene.autoFireToggle = &toggle;
    button(engine, "Settings Default", m, "DefaultSliderValues", {}, p, at(300.0f, 470.0f, kButtonSize),
           "DEFAULT");
    button(engine, "Settings Reset", m, "ResetFunc", {}, p, at(760.0f, 470.0f, kButtonSize), "RESET");
    button(engine, "Settings Back", m, "BackFunc", std::string("SettingPanelBack"), p,
           at(40.0f, kBottomRow, kButtonSize), "BACK");
    // The device settings bring their own panels and get only the places for two buttons. The
    // second completes the row at y = 470, where three buttons 220 wide start at 300, 530 and 760
    // with gaps of 10.
    scene.device = buildDeviceSettingsPanels(engine, p, at(1020.0f, kBottomRow, kButtonSize),
                                             at(530.0f, 470.0f, kButtonSize));

    m.MusicSlider = scene.musicSlider;
    m.SoundSlider = scene.soundSlider;
    m.SensitivitySlider = scene.sensitivitySlider;
    m.AutomaticFiringToggle = scene.autoFireToggle;
}

/// Says the shown weapon is owned while its padlock is away: the store hides the padlock and the
/// buy button of a weapon once it is bought, and the player should be told why.
class OwnedCaption : public Component {
public:
    // The padlock badge of the same weapon. Left unset it counts as hidden, so the caption would
    // read OWNED.
    Ref<GameObject> lock;

protected:
    // Checked every frame rather than announced by the store, so the store's code needs to know
    // nothing of this caption: it toggles the badge and the text follows.
    void lateUpdate() override {
        if (Text* caption = gameObject().getComponent<Text>())
            caption->text = lock && lock->activeSelf() ? std::string() : std::string("OWNED");
    }
};

// How long the longest weapon on the stand looks, whatever its real size, so the pistol and the
// sniper rifle both fill the space between the store's arrows.
constexpr float kDisplayLength = 0.75f;

/// How far the weapon built under `model` reaches along its barrel, from its parts' boxes.
float modelLength(const GameObject& model) {
    // Both ends start at 0, so the model's origin counts as part of its length, and a model
    // without pieces measures 0.
    float front = 0.0f, back = 0.0f;
    for (std::size_t i = 0; i < model.transform().childCount(); ++i) {
        const Transform& piece = model.transform().child(i);
        const Vector3 at = piece.localPosition();
        const Vector3 size = piece.localScale();
        // A piece's rotation is not read, so its longest edge stands for its reach along z,
        // whichever way it is turned. A barrel 1.0 long centred at z = 0.5 reaches 1.0 in front; a
        // grip 0.2 tall at z = -0.4 reaches -0.5 behind, and the length comes to 1.5. Only direct
        // children are measured.
        const float reach = std::max({size.x, size.y, size.z}) * 0.5f;
        front = std::max(front, at.z + reach);
        back = std::min(back, at.z - reach);
    }
    return front - back;
}

/// The weapon itself turning on the store's stand, named after its slot's key.
GameObject& displayModel(Engine& engine, save::WeaponSlot slot, GameObject& stand) {
    // Two nested objects share the work: the outer one turns, is switched on and off by the store
    // and carries the captions, while the inner one holds the weapon's pieces and the scale. The
    // scale therefore does not reach the captions.
    GameObject& model = engine.createObject(std::string(save::weaponName(slot)), &stand.transform());
    model.addComponent<WeaponsRotation>();
    GameObject& weapon =
        engine.createObject("Display " + std::string(save::weaponName(slot)), &model.transform());
    buildWeaponModel(engine, weapon, slot);
    // Measured only after buildWeaponModel has added the pieces. A length of 1.5 gives the scale
    // 0.75 / 1.5 = 0.5. A model with no length keeps scale 1 instead of dividing by zero.
    const float length = modelLength(weapon);
    weapon.transform().setLocalScale(Vector3::one() * (length > 0.0f ? kDisplayLength / length : 1.0f));
    // Broadside to the player at first, so its silhouette reads before it turns.
    model.transform().setLocalEulerAngles({0.0f, 90.0f, 0.0f});
    // One model starts visible, the starting weapon's; the others wait inactive on the same spot
    // until the arrows bring them up.
    model.setActive(slot == save::startingWeapon);
    return model;
}

/// The stand's own small world, seen only while the store is open: a camera, a dark sky behind the
/// weapon and a light over it.
void buildStoreStand(Engine& engine, GameObject& storePanel, GameObject& stand) {
    // Camera and light hang from the panel, and the stand does too, so closing the store switches
    // this whole world off with it.
    GameObject& eye = engine.createObject("Store Camera", &storePanel.transform());
    eye.setTag(std::string(scene::kMainCameraTag));
    // A little below the weapon, so it turns above its name and price rather than over them.
    eye.transform().setPosition(stand.transform().position() - Vector3{0.0f, 0.14f, 1.4f});
    Environment& look = stand.addComponent<Environment>();
    look.skyTop = {0.04f, 0.05f, 0.08f, 1.0f};
    look.skyHorizon = {0.16f, 0.12f, 0.11f, 1.0f};
    look.ambientSky = {0.55f, 0.57f, 0.62f, 1.0f};
    look.ambientGround = {0.25f, 0.22f, 0.2f, 1.0f};
    GameObject& lamp = engine.createObject("Store Light", &storePanel.transform());
    lamp.transform().setRotation(Quaternion::euler(40.0f, 20.0f, 0.0f));
    Light& light = lamp.addComponent<Light>();
    light.type = LightType::Directional;
    light.color = {1.0f, 0.95f, 0.88f, 1.0f};
    light.intensity = 1.1f;
}

/// A caption of the store under the weapon.
Text& storeCaption(Engine& engine, const std::string& name, GameObject& parent, float y,
                   const std::string& words, int size, Color colour) {
    Text& caption = text(engine, name, parent, at(440.0f, y, {400.0f, 44.0f}), words, size);
    caption.color = colour;
    return caption;
}

void buildStorePanel(Engine& engine, MainMenuScene& scene, const MenuOptions& options) {
    MainMenue& m = *scene.menu;
    GameObject& p = *scene.storePanel;
    GameObject& stand = engine.createObject("Store Display", &p.transform());
    // Has to come before buildStoreStand, which works out the camera's position from it.
    stand.transform().setPosition({0.0f, 1.5f, 2.0f});
    buildStoreStand(engine, p, stand);
    // The weapon turns in the store's own small world behind a lighter veil.
    if (Image* veil = p.getComponent<Image>()) veil->color.a = 0.3f;
    // One pass per weapon slot, appending to every list once, so index i is the same weapon in the
    // models, badges, prices and statistics. Skipping a slot in one list would shift all later
    // weapons against the others. The options need a price and statistics for each slot.
    for (std::size_t i = 0; i < save::weaponCount; ++i) {
        const auto slot = static_cast<save::WeaponSlot>(i);
        const std::string name(save::weaponName(slot));
        GameObject& model = displayModel(engine, slot, stand);
        scene.displayModels.push_back(&model);
        m.WeaponsArray.emplace_back(&model);
        m.AllWeapons.emplace_back(&model);

        GameObject& badge = engine.createObject("Lock " + name, &p.transform());
        Image& padlock = badge.addComponent<Image>();
        padlock.rect = at(600.0f, 140.0f, {80.0f, 80.0f});
        padlock.sprite = "Padlock";
        padlock.raycastTarget = false;
        badge.setActive(false); // the store's refresh shows the badge of the weapon on the stand
        scene.lockBadges.push_back(&badge);
        m.Lock.emplace_back(&badge);

        // The name under the weapon on the stand, and its price while it is not owned.
        storeCaption(engine, "Store Name " + name, model, 440.0f, std::string(save::weaponNames[i]), 36,
                     kTextColour);
        storeCaption(engine, "Store Price " + name, badge, 478.0f,
                     std::to_string(options.weaponPrices[i]) + " COINS", 28, {1.0f, 0.82f, 0.25f, 1.0f});
        // Shares its place at y = 478 with the price, and the two never show together: the price
        // is a child of the badge and goes away with it, while this text stays empty as long as
        // the badge is active. Being a child of the model, it also shows only for the weapon on
        // the stand.
        storeCaption(engine, "Store Owned " + name, model, 478.0f, {}, 28, {0.5f, 0.9f, 0.45f, 1.0f})
            .gameObject()
            .addComponent<OwnedCaption>()
            .lock = &badge;

        m.WeaponPrices.push_back(options.weaponPrices[i]);
        m.WeaponInfoValues.push_back(options.weaponStats[i]);
    }
    // Both name lists run parallel to statisticBars and hold four entries, and the four menu
    // sliders are taken from it by index below. Adding a bar means extending all of them together.
    const char* bars[] = {"Bullets Bar", "Ammo Bar", "Speed Bar", "Extra Bar"};
    const char* barWords[] = {"BULLETS", "AMMO", "SPEED", "EXTRA"};
    // Right of the stand's next arrow, which ends at 900.
    for (std::size_t i = 0; i < scene.statisticBars.size(); ++i) {
        // Each step of 60 holds a label 24 high, a gap of 4 and a bar 28 high. For i = 1 the label
        // runs from 232 to 256 and the bar from 260 to 288.
        scene.statisticBars[i] = &bar(engine, bars[i], p, at(940.0f, 200.0f + 60.0f * i, {290.0f, 28.0f}));
        Text& word = text(engine, std::string(bars[i]) + " Label", p,
                          at(940.0f, 172.0f + 60.0f * i, {290.0f, 24.0f}), barWords[i], 18);
        word.alignment = TextAlignment::MiddleLeft;
    }
    m.BulletsSlider = scene.statisticBars[0];
    m.AmmoSlider = scene.statisticBars[1];
    m.SpeedSlider = scene.statisticBars[2];
    m.ExtraSlider = scene.statisticBars[3];

    // StoreBuyingFunc covers browsing and buying by number: 1 is next, 2 is previous and 3 buys.
    // The arrows are mirrored about the centre, spanning 380 to 444 and 836 to 900.
    button(engine, "Store Previous", m, "StoreBuyingFunc", 2, p, at(380.0f, 320.0f, kSmallButton), "<");
    button(engine, "Store Next", m, "StoreBuyingFunc", 1, p, at(836.0f, 320.0f, kSmallButton), ">");
    scene.buyButton =
        &button(engine, "Store Buy", m, "StoreBuyingFunc", 3, p, at(530.0f, 520.0f, kButtonSize), "BUY");
    m.BuyButton = scene.buyButton;
    button(engine, "Store Vault", m, "VaultFunc", {}, p, at(530.0f, kBottomRow, kButtonSize), "LOADOUT");
    button(engine, "Store Play", m, "PlayFunc", std::string("StorePanelPlay"), p,
           at(1020.0f, kBottomRow, kButtonSize), "PLAY");
    button(engine, "Store Back", m, "BackFunc", std::string("StorePanelBack"), p,
           at(40.0f, kBottomRow, kButtonSize), "BACK");
    button(engine, "Store Settings", m, "SettingPanelFunc", {}, p, at(24.0f, 24.0f, kCornerButton),
           "SETTINGS");
    scene.coinTexts.push_back(&coins(engine, "Store Coins", p));
}

void buildVaultPanel(Engine& engine, MainMenuScene& scene) {
    MainMenue& m = *scene.menu;
    GameObject& p = *scene.vaultPanel;
    for (std::size_t i = 0; i < save::weaponCount; ++i) {
        const std::string name(save::weaponNames[i]);
        const int slot = static_cast<int>(i);
        // Tiles 140 wide stand 160 apart. Slot 6 spans 1040 to 1180; a slot 7 would end at 1340,
        // beyond the layout's 1280, so a single row takes seven weapons.
        const UiRect place = at(80.0f + 160.0f * i, 260.0f, {140.0f, 140.0f});
        GameObject& equip = button(engine, "Equip " + name, m, "EquipedWeaponsFunc", slot, p, place, name);
        Image& tint = equip.addComponent<Image>();
        tint.rect = place;
        tint.raycastTarget = false; // the button under it takes the press
        scene.equipButtons.push_back(&equip);
        m.EquipeButtons.emplace_back(&equip);
        // Over the equip button while the weapon is not owned; pressing it offers the store.
        GameObject& overlay =
            button(engine, "Not Owned " + name, m, "UnEquipedWeaponsFunc", slot, p, place, {});
        Image& dim = overlay.addComponent<Image>();
        dim.rect = place;
        dim.color = kLockColour;
        dim.sprite = "Padlock";
        dim.raycastTarget = false;
        scene.notOwnedOverlays.push_back(&overlay);
        m.UnEquipeButtons.emplace_back(&overlay);
    }
    text(engine, "Vault Title", p,
         UiRect::anchored({0.5f, 0.0f}, {0.0f, 120.0f}, {800.0f, 72.0f}, {0.5f, 0.0f}), "LOADOUT", 48);
    button(engine, "Vault Play", m, "PlayFunc", std::string("VaultPanelPlay"), p,
           at(1020.0f, kBottomRow, kButtonSize), "PLAY");
    button(engine, "Vault Back", m, "BackFunc", std::string("VaultPanelBack"), p,
           at(40.0f, kBottomRow, kButtonSize), "BACK");
    scene.coinTexts.push_back(&coins(engine, "Vault Coins", p));
}

void buildOverlays(Engine& engine, MainMenuScene& scene, const MenuOptions& options) {
    MainMenue& m = *scene.menu;
    const UiRect message = UiRect::centered({0.0f, -60.0f}, {700.0f, 120.0f});
    // Two buttons 220 wide, centred 130 to either side, leave a gap of 40 between them: the left
    // one ends at -20 and the right one begins at 20. Dialogues with a single answer use the
    // middle place.
    const UiRect left = UiRect::centered({-130.0f, 80.0f}, kButtonSize);
    const UiRect right = UiRect::centered({130.0f, 80.0f}, kButtonSize);
    const UiRect middle = UiRect::centered({0.0f, 80.0f}, kButtonSize);

    text(engine, "UnEquiped Message", *scene.unEquipedPanel, message, "You do not own this weapon yet.");
    button(engine, "Go To Store", m, "StoreUnEquipedPanelFunc", {}, *scene.unEquipedPanel, right, "STORE");
    button(engine, "UnEquiped Back", m, "BackFunc", std::string("UnEquipedPanelBack"), *scene.unEquipedPanel,
           left, "BACK");
    text(engine, "Not Enough Coins Message", *scene.notEnoughCoinsPanel, message, "Not enough coins.");
    button(engine, "Not Enough Coins Back", m, "BackFunc", std::string("DonotEnoughCoinsPanelBack"),
           *scene.notEnoughCoinsPanel, middle, "OK");
    text(engine, "Quit Message", *scene.quitPanel, message, "Leave the game?");
    button(engine, "Quit Yes", m, "QuitFunc", 3, *scene.quitPanel, right, "YES");
    button(engine, "Quit No", m, "QuitFunc", 2, *scene.quitPanel, left, "NO");
    text(engine, "Network Error Message", *scene.networkErrorPanel, message,
         "No video right now. Check your connection.");
    button(engine, "Network Error Ok", m, "OkNetworkErroFunc", {}, *scene.networkErrorPanel, middle, "OK");
    // The tile passes its index, and the menu looks it up in GamePromotionsLinks, a list in the
    // same order. Three tiles span 240 to 1040 and are centred; a fourth would end at 1320, past
    // the layout's edge. With no links the panel holds just its BACK button.
    for (std::size_t i = 0; i < options.promotionLinks.size(); ++i)
        button(engine, "Promotion " + std::to_string(i), m, "GamePromtionsURLFunc", static_cast<int>(i),
               *scene.promotionPanel, at(240.0f + 280.0f * i, 240.0f, {240.0f, 240.0f}), {});
    button(engine, "Promotion Back", m, "BackGamePromtionsFunc", {}, *scene.promotionPanel,
           at(40.0f, kBottomRow, kButtonSize), "BACK");
    m.GamePromotionsLinks = options.promotionLinks;

    scene.loadingBar =
        &bar(engine, "Loading Bar", *scene.loadingPanel, UiRect::centered({0.0f, 120.0f}, {800.0f, 32.0f}));
    scene.loadingText = &text(engine, "Loading Text", *scene.loadingPanel,
                              UiRect::centered({0.0f, 60.0f}, {300.0f, 48.0f}), "0 %");
    m.Sliderbar = scene.loadingBar;
    m.LoadingText = scene.loadingText;
}

} // namespace

MainMenuScene buildMainMenu(Engine& engine, const MenuOptions& options) {
    // Lives until the function returns, so the menu component, its panels and all its references
    // are put together within one build scope.
    Engine::BuildScope scope(engine);
    MainMenuScene scene;
    scene.root = &engine.createObject("Main Menu");
    scene.menu = &scene.root->addComponent<MainMenue>();
    MainMenue& m = *scene.menu;

    scene.music = &source(engine, "Music Source", *scene.root);
    scene.music->loop = true;
    scene.effects = &source(engine, "Effects Source", *scene.root);
    // Clips and sources pair up by index: 0 is the music with its looping source, 1 the click with
    // the effects source. Swapping one list alone would play the click on a loop.
    m.SoundMusicAudioClip = {menuMusic(), clickClip()};
    m.SoundMusicAudioSource = {scene.music, scene.effects};

    // All panels are made before any is filled, because the builders below dereference these
    // pointers.
    scene.mainPanel = &panel(engine, "Main Panel");
    scene.levelPanel = &panel(engine, "Level Panel");
    scene.storePanel = &panel(engine, "Store Panel");
    scene.vaultPanel = &panel(engine, "Vault Panel");
    scene.settingPanel = &panel(engine, "Setting Panel");
    scene.unEquipedPanel = &panel(engine, "UnEquiped Panel");
    scene.notEnoughCoinsPanel = &panel(engine, "Not Enough Coins Panel");
    scene.quitPanel = &panel(engine, "Quit Panel");
    scene.networkErrorPanel = &panel(engine, "Network Error Panel");
    scene.promotionPanel = &panel(engine, "Game Promotion Panel");
    scene.loadingPanel = &panel(engine, "Loading Panel");
    m.MainPanel = scene.mainPanel;
    m.LevelManagerPanel = scene.levelPanel;
    m.SettingPanel = scene.settingPanel;
    m.StorePanel = scene.storePanel;
    m.LoadingPanel = scene.loadingPanel;
    m.VaultPanel = scene.vaultPanel;
    m.UnEquipedPanel = scene.unEquipedPanel;
    m.QuitPanel = scene.quitPanel;
    m.DonotEnoughCoinsPanel = scene.notEnoughCoinsPanel;
    m.NetworkError = scene.networkErrorPanel;
    m.GamePromotionPanel = scene.promotionPanel;

    buildMainPanel(engine, scene);
    buildLevelPanel(engine, scene, options.levels);
    buildSettingPanel(engine, scene);
    buildStorePanel(engine, scene, options);
    buildVaultPanel(engine, scene);
    buildOverlays(engine, scene, options);
    // Runs after the builders, once the main, store and vault panels have each added their
    // balance. A panel that appends one later would show a number the menu does not update.
    for (Text* balance : scene.coinTexts)
        m.CoinsText.emplace_back(balance);
    return scene;
}

SecondMenuScene buildSecondMenu(Engine& engine) {
    Engine::BuildScope scope(engine);
    SecondMenuScene scene;
    scene.root = &engine.createObject("Second Menu");
    // Mainmenue is a different class from the main menu's MainMenue, set apart by the case of one
    // letter. Its handlers take no arguments, so YES and NO have a function each instead of
    // numbers.
    scene.menu = &scene.root->addComponent<Mainmenue>();
    Mainmenue& m = *scene.menu;
    GameObject& main = panel(engine, "Second Menu Panel");
    main.setActive(true);
    // The game's name over its one button, as on the main menu: a bare button says nothing.
    text(engine, "Title", main, UiRect::anchored({0.5f, 0.0f}, {0.0f, 60.0f}, {800.0f, 96.0f}, {0.5f, 0.0f}),
         "ZOMBIE SIEGE", 64);
    button(engine, "Play", m, "PlayFunc", {}, main, UiRect::centered({0.0f, 0.0f}, kButtonSize), "PLAY");

    scene.loadingPanel = &panel(engine, "Loading Panel");
    scene.loadingBar =
        &bar(engine, "Loading Bar", *scene.loadingPanel, UiRect::centered({0.0f, 120.0f}, {800.0f, 32.0f}));
    scene.loadingText = &text(engine, "Loading Text", *scene.loadingPanel,
                              UiRect::centered({0.0f, 60.0f}, {300.0f, 48.0f}), "0 %");
    scene.quitPanel = &panel(engine, "Quit Panel");
    text(engine, "Quit Message", *scene.quitPanel, UiRect::centered({0.0f, -60.0f}, {700.0f, 120.0f}),
         "Leave the game?");
    button(engine, "Quit Yes", m, "QuitYes", {}, *scene.quitPanel,
           UiRect::centered({130.0f, 80.0f}, kButtonSize), "YES");
    button(engine, "Quit No", m, "QuitNo", {}, *scene.quitPanel,
           UiRect::centered({-130.0f, 80.0f}, kButtonSize), "NO");

    // The component works from these references alone; the scene struct carries the same pointers
    // for the caller.
    m.LoadingImage = scene.loadingPanel;
    m.QuitPanel = scene.quitPanel;
    m.Sliderbar = scene.loadingBar;
    m.LoadingText = scene.loadingText;
    return scene;
}

GameObject& buildSplash(Engine& engine) {
    Engine::BuildScope scope(engine);
    GameObject& splash = panel(engine, "Splash");
    splash.setActive(true);
    // Replaces the translucent panel colour so nothing shows through behind the title. The pointer
    // needs no check, as panel() has just added the Image.
    splash.getComponent<Image>()->color = Color::black();
    text(engine, "Splash Title", splash, UiRect::centered({0.0f, 0.0f}, {800.0f, 120.0f}), "ZOMBIE SIEGE",
         72);
    splash.addComponent<SplashScreen>();
    return splash;
}

} // namespace content
