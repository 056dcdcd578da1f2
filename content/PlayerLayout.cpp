// The player's screen: HUD placement and the in-level panels' look.

#include "content/PlayerLayout.h"

#include "content/PlayerPrefab.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchStick.h"
#include "platform/ui/Button.h"
#include "platform/ui/HudTextElement.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "player/FPSPlayer.h"
#include "player/PlayerWeapons.h"
#include "save/PrefKeys.h"

#include <string>

using namespace platform;

namespace content {
namespace {

// Gives the player's already built HUD, touch controls and in-level panels their positions,
// colours and captions. layOutPlayerScreen is the way in: it walks the rig, handing each panel to
// dressPanel for its backdrop and title and then placing that panel's buttons by name. Captions,
// backdrops and icons are created along the way as children or components of the objects they
// belong to, so a second run on the same rig would add a second set. UiRect offsets count y
// downwards, and a child's rect is given in the same screen terms as its parent's, not relative to
// it.
const Color kHudWhite{0.95f, 0.95f, 0.92f, 1.0f};
const Color kGold{1.0f, 0.82f, 0.25f, 1.0f};
const Color kDim{0.0f, 0.0f, 0.0f, 0.55f};
const Color kCard{0.07f, 0.08f, 0.1f, 0.92f};
const Color kLocked{0.05f, 0.05f, 0.06f, 0.8f};
constexpr float kButtonWidth = 320.0f;
constexpr float kButtonHeight = 64.0f;
// From one button's centre to the next, so 64-high buttons leave 16 clear between them.
constexpr float kButtonGap = 80.0f;

} // namespace

// The text goes on a new child object, so it sits under its owner in the hierarchy, and the
// reference returned lets a caller adjust it further. Nothing looks for an earlier label: each
// call adds one.
Text& label(Engine& engine, GameObject& on, const std::string& words, const UiRect& rect, int size,
            Color colour, TextAlignment alignment) {
    GameObject& object = engine.createObject(on.name() + " Label", &on.transform());
    Text& text = object.addComponent<Text>();
    text.text = words;
    text.rect = rect;
    text.fontSize = size;
    text.color = colour;
    text.alignment = alignment;
    return text;
}

namespace {

// Null when the panel has no such child. placeButton accepts that, so a panel built without one of
// its buttons is laid out without it.
GameObject* child(GameObject& panel, const std::string& name) {
    Transform* found = panel.transform().find(name);
    return found ? &found->gameObject() : nullptr;
}

} // namespace

// The caption gets the very rect of the button, so the two stay together only if both are moved.
// An object without a Button still gets its caption.
void placeButton(Engine& engine, GameObject* button, const UiRect& rect, const std::string& words, int size) {
    if (!button) return;
    if (auto* widget = button->getComponent<Button>()) widget->rect = rect;
    label(engine, *button, words, rect, size);
}

// The title's centre lies 56 below the card's top edge: a card 420 high spans -210 to 210 and has
// its title at -154. Buttons are placed separately and must be worked out from the same height.
void dressPanel(Engine& engine, GameObject* panel, const std::string& title, Color titleColour,
                float cardHeight, float cardWidth) {
    if (!panel) return;
    Image& dim = panel->addComponent<Image>();
    dim.rect = UiRect::fullScreen();
    dim.color = kDim;
    Image& card = panel->addComponent<Image>();
    card.rect = UiRect::centered({0, 0}, {cardWidth, cardHeight});
    card.color = kCard;
    label(engine, *panel, title, UiRect::centered({0, -cardHeight * 0.5f + 56.0f}, {520, 70}), 48,
          titleColour);
}

namespace {

// cardHeight must be the height given to dressPanel, since the first button's centre is 150 below
// the card's top. For 420 that gives -60, 20 and 100, the last button ending at 132, inside the
// card's lower edge at 210. A name that isn't found still uses up its place and leaves a gap.
void stackButtons(Engine& engine, GameObject* panel, float cardHeight,
                  std::initializer_list<std::pair<const char*, const char*>> buttons) {
    if (!panel) return;
    float y = -cardHeight * 0.5f + 150.0f;
    for (const auto& [name, words] : buttons) {
        placeButton(engine, child(*panel, name), UiRect::centered({0, y}, {kButtonWidth, kButtonHeight}),
                    words);
        y += kButtonGap;
    }
}

// The left thumb's move stick low on the left; the right half looks; the right thumb's cluster
// around a large fire button, every target well over 9 mm (about 100 px here) across.
void layOutTouchControls(Engine& engine, PlayerRig& rig) {
    // The two stick areas meet at 42% of the width without overlapping. Both start below the top
    // of the screen, the look area at 16% of the height, which keeps the top strip out of their
    // reach.
    rig.moveStick->area = UiRect::stretched({0.0f, 0.3f}, {0.42f, 1.0f});
    // The base is 220 across, twice the stick's radius of 110, so change the two together.
    rig.moveStick->restingBase = UiRect::anchored({0, 1}, {70, -60}, {220, 220}, {0, 1});
    rig.moveStick->radius = 110.0f;
    rig.lookStick->area = UiRect::stretched({0.42f, 0.16f}, {1.0f, 1.0f});
    rig.lookStick->restingBase.size = {0, 0};
    rig.lookStick->radius = 120.0f;
    rig.lookStick->takesMouse = false;

    // Centres measured from the bottom-right corner, and sizes.
    struct Place {
        Vector2 centre;
        float size;
    };
    // Matched by position to rig.touchButtons, so the order here must follow the order there; the
    // first entry is the large one. It spans -310 to -140 across, and the 110-wide pair to its
    // left ends at -335, leaving 25 between them.
    const Place places[] = {{{-225, -200}, 170},
                            {{-390, -270}, 110},
                            {{-390, -120}, 110},
                            {{-80, -330}, 110},
                            {{-80, -190}, 110}};
    // Stops at the shorter of the two lists: a button beyond the fifth keeps the rect it had.
    for (std::size_t i = 0; i < rig.touchButtons.size() && i < std::size(places); ++i)
        rig.touchButtons[i]->rect =
            UiRect::anchored({1, 1}, places[i].centre, {places[i].size, places[i].size});

    rig.grenadeCounter->rect = UiRect::anchored({1, 1}, {-225, -455}, {110, 36});
    rig.grenadeCounter->alignment = TextAlignment::MiddleCenter;
    rig.grenadeCounter->fontSize = 26;
    rig.grenadeCounter->color = kHudWhite;
    rig.grenadeCounter->followsHandedness = true;
    // Spans -425 to -325 in height: 40 above the large button's top at -285, and 12 below the
    // counter, whose lower edge is at -437.
    const UiRect grenade = UiRect::anchored({1, 1}, {-225, -375}, {120, 100});
    placeButton(engine, rig.grenadeButton, grenade, "GRENADE", 20);
    if (auto* widget = rig.grenadeButton->getComponent<Button>()) widget->followsHandedness = true;
    // Has to come after placeButton, which creates the caption; run earlier, it would miss that
    // text and the caption would not carry the same flag as its button.
    for (Text* text : rig.grenadeButton->getComponentsInChildren<Text>())
        text->followsHandedness = true;
}

void layOutHud(Engine& engine, PlayerRig& rig) {
    FPSPlayer& p = *rig.player;
    // The numbers, outlined, in the corners the thumbs leave free.
    const auto place = [](GameObject* display, Vector2 anchor, TextAlignment alignment, int size) {
        if (!display) return;
        for (HudTextElement* element : display->getComponentsInChildren<HudTextElement>(true)) {
            element->viewportAnchor = anchor;
            element->alignment = alignment;
            element->fontSize = size;
        }
    };
    place(p.healthGuiObj.get(), {0.025f, 0.96f}, TextAlignment::UpperLeft, 44);
    place(p.hungerGuiObj.get(), {0.025f, 0.86f}, TextAlignment::UpperLeft, 30);
    place(p.thirstGuiObj.get(), {0.025f, 0.8f}, TextAlignment::UpperLeft, 30);
    place(rig.inventory->ammoGuiObj.get(), {0.975f, 0.05f}, TextAlignment::LowerRight, 44);
    // The HUD display above shows the health in its warning colours; this text only keeps the
    // tag that the player's start-up looks for.
    if (auto* text = rig.healthNumber->getComponent<Text>()) text->color.a = 0.0f;
    p.painTexture = "PainVignette";
    p.crosshairSize = 0.035f;

    // Under the level's enemy count, which sits just below the corner buttons.
    rig.coinsText->rect = UiRect::anchored({1, 0}, {-72, 134}, {180, 44}, {1, 0});
    rig.coinsText->alignment = TextAlignment::MiddleRight;
    rig.coinsText->fontSize = 32;
    rig.coinsText->color = kGold;
    Image& coin = engine.createObject("Coin Icon", &rig.coinsText->transform()).addComponent<Image>();
    coin.sprite = "Coin";
    coin.raycastTarget = false;
    coin.rect = UiRect::anchored({1, 0}, {-24, 136}, {40, 40}, {1, 0});

    layOutTouchControls(engine, rig);

    // x is the button's right edge, so each next one starts from the last one's left edge plus a
    // gap of 12: 16 + 64 + 12 = 92, then 92 + 150 + 12 = 254. The buttons are found by name in the
    // engine, so they must exist by now.
    const auto corner = [&](const char* name, float x, const char* words, float width) {
        placeButton(engine, engine.find(name), UiRect::anchored({1, 0}, {x, 16}, {width, 64}, {1, 0}), words,
                    26);
    };
    corner("Pause Button", -16, "II", 64);
    corner("Setting Button", -92, "SETTINGS", 150);
    corner("Vault Button", -254, "LOADOUT", 150);
}

void layOutLoadout(Engine& engine, PlayerRig& rig) {
    GameObject* vault = rig.panels.vault;
    dressPanel(engine, vault, "LOADOUT", kHudWhite, 520, 1160);
    for (std::size_t slot = 0; slot < rig.panels.equipButtons.size(); ++slot) {
        // Slot 3 is the middle of seven, giving centres from -468 to 468. With tiles 140 wide the
        // row reaches 538 to either side, within the card's 580. Another number of slots needs a
        // new middle value, and perhaps a new step or card width.
        const float x = (static_cast<float>(slot) - 3.0f) * 156.0f;
        const UiRect rect = UiRect::centered({x, -20}, {140, 140});
        GameObject& equip = *rig.panels.equipButtons[slot];
        equip.getComponent<Button>()->rect = rect;
        equip.getComponent<Image>()->rect = rect;
        label(engine, equip, std::string(save::weaponNames[slot]), rect, 22, kHudWhite);
        // Shares the slot index and the rect with the equip button, so the shade covers exactly
        // that tile. notOwnedButtons must be at least as long as equipButtons.
        GameObject& locked = *rig.panels.notOwnedButtons[slot];
        locked.getComponent<Button>()->rect = rect;
        Image& shade = locked.addComponent<Image>();
        shade.rect = rect;
        shade.color = kLocked;
        Image& padlock = engine.createObject("Padlock", &locked.transform()).addComponent<Image>();
        padlock.sprite = "Padlock";
        // The icon lies over the locked button's middle; as no raycast target it leaves the press
        // to the button.
        padlock.raycastTarget = false;
        padlock.rect = UiRect::centered({x, -30}, {56, 56});
        label(engine, locked, "NOT OWNED", UiRect::centered({x, 28}, {140, 30}), 18, kGold);
    }
    placeButton(engine, child(*vault, "Vault Play"),
                UiRect::centered({0, 170}, {kButtonWidth, kButtonHeight}), "PLAY");

    GameObject* notOwned = rig.panels.unEquiped;
    dressPanel(engine, notOwned, "NOT OWNED", kGold, 360);
    label(engine, *notOwned, "Buy this weapon in the store first.", UiRect::centered({0, -60}, {520, 40}),
          24);
    placeButton(engine, child(*notOwned, "UnEquiped Store"),
                UiRect::centered({0, 20}, {kButtonWidth, kButtonHeight}), "STORE");
    placeButton(engine, child(*notOwned, "UnEquiped Back"),
                UiRect::centered({0, 100}, {kButtonWidth, kButtonHeight}), "BACK");
}

void layOutSettings(Engine& engine, PlayerRig& rig) {
    GameObject* setting = rig.panels.setting;
    dressPanel(engine, setting, "SETTINGS", kHudWhite, 620);
    const auto slider = [&](Slider* widget, float y, const char* words) {
        if (!widget) return;
        // The slider spans -80 to 220 and its caption -255 to -85, so the two columns stay 5
        // apart.
        widget->rect = UiRect::centered({70, y}, {300, 40});
        label(engine, widget->gameObject(), words, UiRect::centered({-170, y}, {170, 40}), 26, kHudWhite,
              TextAlignment::MiddleLeft);
    };
    slider(rig.panels.musicSlider, -190, "Music");
    slider(rig.panels.soundSlider, -130, "Sound");
    slider(rig.panels.sensitivitySlider, -70, "Look");
    if (Toggle* toggle = rig.panels.autoFireToggle) {
        toggle->rect = UiRect::centered({0, -5}, {440, 48});
        // The caption starts 80 in from the toggle's left edge, at -140 against -220, which leaves
        // that end free, and both end at 220.
        label(engine, toggle->gameObject(), "Automatic firing", UiRect::centered({40, -5}, {360, 48}), 26,
              kHudWhite, TextAlignment::MiddleLeft);
    }
    placeButton(engine, child(*setting, "Setting Default"),
                UiRect::centered({0, 70}, {kButtonWidth, kButtonHeight}), "DEFAULTS");
    // "More Settings" and "Controls Button" sit in the row between (content/SettingsPanels).
    placeButton(engine, child(*setting, "Setting Back"),
                UiRect::centered({0, 225}, {kButtonWidth, kButtonHeight}), "BACK");
    // The device's panels open over everything the settings panel shows: they go last.
    if (GameObject* device = rig.panels.device.root) {
        // Detaching first makes the panel's root join again as the last child, behind the title
        // that dressPanel has just added. Anything later parented straight to the settings panel
        // would come after it, so keep this step at the end.
        device->transform().setParent(nullptr, false);
        device->transform().setParent(&setting->transform(), false);
    }
}

} // namespace

void layOutPlayerScreen(Engine& engine, PlayerRig& rig) {
    layOutHud(engine, rig);
    const LevelPanels& panels = rig.panels;
    dressPanel(engine, panels.pause, "PAUSED", kHudWhite, 420);
    // The height repeats the one given to dressPanel just above; the same holds for each panel
    // below.
    stackButtons(engine, panels.pause, 420,
                 {{"Pause Resume", "RESUME"}, {"Pause Restart", "RESTART"}, {"Pause Home", "MAIN MENU"}});
    dressPanel(engine, panels.gameOver, "YOU DIED", Color{0.9f, 0.15f, 0.1f, 1}, 340);
    stackButtons(engine, panels.gameOver, 340,
                 {{"GameOver Restart", "RESTART"}, {"GameOver Home", "MAIN MENU"}});
    dressPanel(engine, panels.missionComplete, "MISSION COMPLETE", Color{0.4f, 0.9f, 0.35f, 1}, 420);
    stackButtons(
        engine, panels.missionComplete, 420,
        {{"Mission Next", "NEXT LEVEL"}, {"Mission Restart", "RESTART"}, {"Mission Home", "MAIN MENU"}});
    layOutLoadout(engine, rig);
    layOutSettings(engine, rig);
}

} // namespace content
