// A level as the player sees it in the window: the world, the weapon in hand, the HUD, the pause
// panel; the window resized; a mouse click on the pause button.

#include "content/EffectPrefabs.h"
#include "content/PlayerPrefab.h"
#include "platform/core/GameObject.h"
#include "platform/device/Device.h"
#include "platform/input/ScriptedControls.h"
#include "platform/ui/Button.h"
#include "platform/ui/HudTextElement.h"
#include "platform/ui/HudTextureElement.h"
#include "platform/ui/UiSystem.h"
#include "player/FPSPlayer.h"
#include "player/PlayerWeapons.h"
#include "tests/render/DemoScene.h"
#include "tests/render/PictureChecks.h"
#include "tests/render/WindowFixture.h"

#include <SDL.h>

namespace demo {
namespace {

using platform::Rect;
using platform::render::Rgba8Image;

class LevelPictureTest : public WindowTest {
protected:
    DemoLevel level;

    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        loadScene("Demo Level", [this](platform::Engine& e) { level = buildDemoLevel(e, 6); });
        // Past the level's fade-in, with the zombies on their way.
        frames(150);
    }

    // The same frame drawn again with the HUD elements of `hidden` switched off.
    template <class Element>
    Rgba8Image without(platform::GameObject* owner) {
        std::vector<Element*> shown;
        for (Element* element : owner->getComponentsInChildren<Element>())
            if (element->enabled()) shown.push_back(element);
        for (Element* element : shown)
            element->setEnabled(false);
        engine.time().setTimeScale(0.0f);
        Rgba8Image picture = frames(1);
        for (Element* element : shown)
            element->setEnabled(true);
        return picture;
    }
};

TEST_F(LevelPictureTest, TheHudDrawsItsNumbersAndTheCrosshairOverTheWorld) {
    engine.time().setTimeScale(0.0f); // a still frame, so two pictures differ only by what is hidden
    const Rgba8Image level1 = frames(1);
    keep(level1, "level");
    EXPECT_GT(regionStats(level1, {0, 0, 1280, 720}).spread, 10.0f) << "the world is drawn";

    const Rgba8Image noCrosshair =
        without<platform::HudTextureElement>(level.rig.player->CrosshairGuiObjInstance.get());
    EXPECT_GT(regionDifference(level1, noCrosshair, {620, 340, 40, 40}), 2.0f)
        << "the crosshair at the centre";
    EXPECT_LT(regionDifference(level1, noCrosshair, {0, 0, 400, 200}), 0.01f) << "and nowhere else";

    const Rgba8Image noHealth =
        without<platform::HudTextElement>(level.rig.player->healthGuiObjInstance.get());
    EXPECT_GT(regionDifference(level1, noHealth, {0, 0, 200, 80}), 5.0f) << "the health number, top left";
    const Rgba8Image noAmmo =
        without<platform::HudTextElement>(level.rig.inventory->ammoGuiObjInstance.get());
    EXPECT_GT(regionDifference(level1, noAmmo, {1030, 620, 250, 100}), 5.0f)
        << "the ammunition, bottom right";
}

TEST_F(LevelPictureTest, FiringShowsTheFlashAtTheMuzzleAndLightsTheStreet) {
    const Rgba8Image before = frames(1);
    services.script.press("Fire");
    // The flash shows for a few frames after each shot; catch it in the first.
    const Rgba8Image firing = frames(2);
    services.script.release("Fire");
    keep(firing, "firing");
    const auto* weapon = level.rig.inventory->CurrentWeaponBehaviorComponent.get();
    ASSERT_NE(weapon, nullptr);
    EXPECT_GT(regionStats(firing, {0, 0, 1280, 720}).mean[0], regionStats(before, {0, 0, 1280, 720}).mean[0])
        << "the flash lights the street";
}

TEST_F(LevelPictureTest, AnExplosionBurstsIntoAFireBallThatLightsTheStreetAndFades) {
    const Rect around{540, 260, 200, 200}; // where the ball stands, 8 m ahead at eye height
    const Rgba8Image before = frames(1);
    platform::GameObject& blast = engine.instantiate(
        content::buildExplosionEffect(engine), platform::Vector3{0, 1, 8}, platform::Quaternion::identity());
    blast.setActive(true);
    const Rgba8Image burst = frames(3);
    keep(burst, "explosion");
    EXPECT_GT(regionStats(burst, around).mean[0], regionStats(before, around).mean[0] + 20.0f);
    const Rgba8Image after = frames(90);
    EXPECT_LT(regionStats(after, around).mean[0], regionStats(burst, around).mean[0] - 20.0f) << "it fades";
}

TEST_F(LevelPictureTest, ThePausePanelShowsItsButtonsOverTheLevel) {
    const Rgba8Image playing = frames(1);
    ASSERT_TRUE(services.ui.click("Pause Button"));
    const Rgba8Image paused = frames(2);
    keep(paused, "pause");
    // The level dims behind the panel's card, whose buttons stand out from it.
    EXPECT_LT(regionStats(paused, {0, 600, 300, 120}).mean[0],
              regionStats(playing, {0, 600, 300, 120}).mean[0]);
    for (const char* name : {"Pause Resume", "Pause Restart", "Pause Home"}) {
        const Rect button = services.ui.screenRect(*engine.find(name)->getComponent<platform::Button>());
        EXPECT_GT(regionStats(paused, button).spread, 10.0f) << name << " shows its label";
    }
}

TEST_F(LevelPictureTest, AResizedWindowKeepsDrawingAndLaysTheScreenOutAgain) {
    window->resize(800, 600);
    const Rgba8Image small = frames(2);
    keep(small, "resized");
    ASSERT_EQ(small.width, 800);
    ASSERT_EQ(small.height, 600);
    EXPECT_EQ(engine.service<platform::Device>()->screenWidth(), 800);
    EXPECT_GT(regionStats(small, {0, 0, 800, 600}).spread, 10.0f);
    // The pause button still hugs the top-right corner of the smaller screen.
    const Rect pause = services.ui.screenRect(*engine.find("Pause Button")->getComponent<platform::Button>());
    EXPECT_GT(pause.xMax(), 780.0f);
    EXPECT_GT(regionStats(small, pause).spread, 10.0f);
}

TEST_F(LevelPictureTest, AMouseClickOnThePauseButtonReachesItsHandler) {
    const Rect pause = services.ui.screenRect(*engine.find("Pause Button")->getComponent<platform::Button>());
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = static_cast<Sint32>(pause.center().x);
        event.button.y = static_cast<Sint32>(pause.center().y);
        SDL_PushEvent(&event);
        frames(1);
    }
    frames(1);
    EXPECT_TRUE(level.rig.panels.pause->activeSelf()) << "the pause panel opened";
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
}

} // namespace
} // namespace demo
