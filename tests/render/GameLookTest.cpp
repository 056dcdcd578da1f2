// The game's own scenes in a window as a player sees them: the menu's level grid, panels opened
// over panels, the store's stand, the bottom rows beside the banner's strip, a protect level's
// briefing and the HUD's corner. Each case is a fault once seen on screen: names spilling over
// the padlocks, the grid showing through the settings, a toggle naming itself beside its label,
// an empty store, a briefing running over the grenade button, the zombie count touching the
// corner buttons. The pictures are kept beside the test program.

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "bot/Loadout.h"
#include "platform/ads/BannerNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/ScriptedControls.h"
#include "platform/input/TouchButton.h"
#include "platform/input/TouchControls.h"
#include "platform/input/TouchOverlay.h"
#include "platform/render/GameWindow.h"
#include "platform/render/PngFile.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SceneView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "save/PrefKeys.h"
#include "tests/render/PictureChecks.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace demo {
namespace {

using namespace platform;
using platform::render::Rgba8Image;
constexpr double kFrame = 1.0 / 60.0;

bool overlap(const Rect& a, const Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

std::string describe(const Rect& r) {
    return "(" + std::to_string(r.xMin()) + ", " + std::to_string(r.yMin()) + ") to (" +
           std::to_string(r.xMax()) + ", " + std::to_string(r.yMax()) + ")";
}

class GameLookTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine;
    std::optional<GameServices> services;
    std::unique_ptr<render::GameWindow> window;

    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    }

    void TearDown() override {
        if (window) {
            EXPECT_EQ(window->renderer().glErrors(), 0);
        }
        window.reset();
        if (engine) engine->shutdown();
    }

    /// The game started in `scene` on a fresh save kept in memory, every weapon owned when `armed`.
    void start(const std::string& scene, bool armed = false, save::WeaponSlot inHand = save::startingWeapon) {
        app::LaunchOptions options;
        options.scene = scene;
        options.freshSave = true;
        options.ads.fillRate = 0.0f; // no ad covers what we look at
        engine = std::make_unique<Engine>(EngineOptions{1, static_cast<float>(kFrame)});
        auto started = app::startGame(
            *engine, options, std::filesystem::path(ZS_LEVEL_MAPS), [armed, inHand](GameServices& given) {
                if (!armed) return;
                bot::Loadout loadout;
                loadout.equipped = inHand;
                for (int slot = 0; slot < static_cast<int>(save::weaponCount); ++slot)
                    loadout.owned.push_back(*save::weaponSlotAt(slot));
                bot::writeLoadout(given.preferences, loadout);
            });
        ASSERT_TRUE(started);
        services.emplace(*started);
        std::string error;
        window = render::GameWindow::open(
            *engine, {.width = 1280, .height = 720, .vsync = false, .hidden = true, .followSettings = false},
            error);
        ASSERT_TRUE(window) << error;
    }

    Rgba8Image frames(int count) {
        for (int i = 0; i < count; ++i) {
            window->pollEvents();
            engine->runFrame(kFrame);
            if (i + 1 < count) window->present();
        }
        Rgba8Image picture = window->readPixels();
        window->present();
        return picture;
    }

    void tap(const std::string& widget) {
        ASSERT_TRUE(services->ui.click(widget)) << widget;
        frames(2);
    }

    Rect rectOf(const std::string& name) {
        GameObject* object = engine->find(name);
        EXPECT_TRUE(object) << name;
        if (!object) return {};
        if (auto* widget = object->getComponent<Widget>()) return services->ui.screenRect(*widget);
        ADD_FAILURE() << name << " is no widget";
        return {};
    }

    void keep(const Rgba8Image& picture, const std::string& name) {
        std::filesystem::create_directories("pictures");
        std::string ignored;
        render::writePng(std::filesystem::path("pictures") / (name + ".png"), picture, ignored);
    }
};

TEST_F(GameLookTest, TheLevelGridShowsItsPadlocksWithNoNamesSpillingBetweenTheButtons) {
    start("Main Menue");
    frames(30);
    tap("Play Button");
    const Rgba8Image grid = frames(20);
    keep(grid, "level-grid");
    // The gaps between neighbouring buttons of each row hold nothing but the panel.
    for (int row = 0; row < 4; ++row) {
        for (int column = 1; column < 5; ++column) {
            const int level = row * 5 + column;
            const Rect left = rectOf("Level " + std::to_string(level));
            const Rect right = rectOf("Level " + std::to_string(level + 1));
            const Rect gap{left.xMax() + 2.0f, left.yMin() + 8.0f, right.xMin() - left.xMax() - 4.0f,
                           left.height - 16.0f};
            EXPECT_LT(regionStats(grid, gap).spread, 1.5f)
                << "between levels " << level << " and " << level + 1;
        }
    }
    // A locked level shows its padlock: light in the middle of the dark face.
    const Rect lock = rectOf("Level 2 Lock");
    const Rect middle{lock.center().x - 8.0f, lock.center().y - 2.0f, 16.0f, 12.0f};
    EXPECT_GT(regionStats(grid, middle).mean[0],
              regionStats(grid, {lock.xMin() + 6, lock.yMin() + 6, 12, 12}).mean[0] + 60.0f)
        << "the padlock";
}

TEST_F(GameLookTest, ThePanelsOverOtherPanelsHideThemAndTheAutoFireToggleShowsOnlyItsLabel) {
    start("Main Menue");
    frames(30);
    tap("Play Button");
    const Rgba8Image grid = frames(10);
    tap("Level Settings");
    const Rgba8Image settings = frames(20);
    keep(settings, "settings-over-grid");
    // The top of the first level button, where no setting stands: the grid no longer shows there.
    const Rect level1 = rectOf("Level 1");
    const Rect top{level1.xMin() - 4.0f, level1.yMin() - 4.0f, level1.width + 8.0f, 30.0f};
    EXPECT_GT(regionStats(grid, top).spread, 3.0f) << "the button's edge before";
    EXPECT_LT(regionStats(settings, top).spread, 1.5f) << "hidden by the settings panel";

    const Rect toggle = rectOf("AutoFire Toggle");
    const Rect beside{toggle.xMax() + 4.0f, toggle.yMin(), 220.0f, toggle.height};
    EXPECT_LT(regionStats(settings, beside).spread, 8.0f) << "no name drawn beside the toggle";
}

TEST_F(GameLookTest, TheStoreShowsTheWeaponOnItsStandWithItsNameAndPriceOrOwned) {
    start("Main Menue");
    frames(30);
    tap("Store Button");
    const Rgba8Image pistol = frames(30);
    keep(pistol, "store-pistol");
    const Rect stand{480, 250, 320, 170};
    EXPECT_GT(regionStats(pistol, stand).spread, 6.0f) << "a weapon on the stand";

    const auto shown = [&](const std::string& name) {
        const GameObject* object = engine->find(name);
        return object && object->activeInHierarchy();
    };
    EXPECT_TRUE(shown("Store Name M1911"));
    EXPECT_FALSE(shown("Store Price M1911")) << "owned from the start";
    EXPECT_EQ(engine->find("Store Owned M1911")->getComponent<Text>()->text, "OWNED");

    tap("Store Next");
    const Rgba8Image shotgun = frames(10);
    keep(shotgun, "store-shotgun");
    EXPECT_TRUE(shown("Store Name Shotgun"));
    EXPECT_TRUE(shown("Store Price Shotgun"));
    EXPECT_EQ(engine->find("Store Owned Shotgun")->getComponent<Text>()->text, "");
    EXPECT_GT(regionStats(shotgun, rectOf("Store Price Shotgun")).spread, 5.0f) << "the price is drawn";

    // The statistic bars stand clear of the arrow beside the stand.
    for (const char* bar : {"Bullets Bar", "Ammo Bar", "Speed Bar", "Extra Bar"})
        EXPECT_FALSE(overlap(rectOf(bar), rectOf("Store Next")))
            << bar << " at " << describe(rectOf(bar)) << ", the arrow at " << describe(rectOf("Store Next"));
}

TEST_F(GameLookTest, TheMenuKeepsItsLayoutInTheMiddleOfAPhoneAndOfA4By3Window) {
    start("Main Menue");
    frames(30);
    tap("Play Button");
    struct Screen {
        int width, height;
    };
    for (const Screen screen : {Screen{2400, 1080}, Screen{1024, 768}, Screen{1280, 720}}) {
        SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
        window->resize(screen.width, screen.height);
        frames(3);
        // The grid's first and last columns, rows: as far from the screen's edges on either side.
        const Rect first = rectOf("Level 1");
        const Rect last = rectOf("Level 20");
        EXPECT_NEAR(first.xMin(), static_cast<float>(screen.width) - last.xMax(), 2.0f);
        const float above = first.yMin() - 120.0f * services->ui.mapping().scale();
        EXPECT_NEAR(above,
                    static_cast<float>(screen.height) - (above + 720.0f * services->ui.mapping().scale()),
                    2.0f)
            << "the 1280 x 720 layout in the middle";
    }
    // The store's weapon turns between its arrows whatever the screen.
    window->resize(2400, 1080);
    tap("Level Store");
    const Rgba8Image store = frames(20);
    keep(store, "store-phone");
    const Rect previous = rectOf("Store Previous");
    const Rect next = rectOf("Store Next");
    EXPECT_NEAR((previous.xMin() + next.xMax()) * 0.5f, 1200.0f, 2.0f);
    EXPECT_GT(regionStats(store, {previous.xMax() + 20.0f, previous.yMin() - 100.0f,
                                  next.xMin() - previous.xMax() - 40.0f, 200.0f})
                  .spread,
              6.0f)
        << "the weapon between the arrows";
}

TEST_F(GameLookTest, TheMenusBottomRowsLeaveTheBannersStripFree) {
    start("Main Menue");
    frames(10);
    const Rect strip =
        services->ui.mapping().place(BannerNetwork::bannerRect(AdSize::Banner, AdPosition::Bottom));
    const char* rows[] = {"Rate Us Button", "More Games Button", "Free Coins Button", "Level Play",
                          "Level Back",     "Level Store",       "Store Vault",       "Store Play",
                          "Store Back",     "Vault Play",        "Vault Back",        "Settings Back"};
    // The panels that hold them are hidden: their buttons are looked up with the hidden ones.
    const std::vector<Button*> buttons = engine->findObjectsOfType<Button>(true);
    for (const char* name : rows) {
        const Button* found = nullptr;
        for (const Button* candidate : buttons)
            if (candidate->gameObject().name() == name) found = candidate;
        ASSERT_TRUE(found) << name;
        EXPECT_FALSE(overlap(services->ui.mapping().place(found->rect), strip)) << name;
    }
}

TEST_F(GameLookTest, AProtectLevelsBriefingSitsOnItsCardClearOfTheHudAndTheZombieCountOfTheCorner) {
    start("Level 7", true);
    const Rgba8Image briefing = frames(150);
    keep(briefing, "briefing");
    const Rect words = rectOf("Briefing");
    for (const char* hud : {"Grenade Button", "Pause Button", "Setting Button", "Vault Button"})
        EXPECT_FALSE(overlap(words, rectOf(hud))) << hud;
    // The card under the words: dark and even at its edges, whatever the level behind it.
    EXPECT_LT(regionStats(briefing, {words.xMin(), words.yMin() - 40.0f, words.width, 24.0f}).spread, 2.0f);

    const Rect count = rectOf("Enemy Count");
    for (const char* corner : {"Pause Button", "Setting Button", "Vault Button"})
        EXPECT_FALSE(overlap(count, rectOf(corner)))
            << "the count at " << describe(count) << ", " << corner << " at " << describe(rectOf(corner));
    EXPECT_EQ(engine->find("Enemy Count Caption")->getComponent<Text>()->text, "ZOMBIES");
}

TEST_F(GameLookTest, ThePausePanelHidesTheThumbsControlsAndTheyComeBackOnResume) {
    start("Level 1", true);
    frames(120);
    const auto withoutTouchButtons = [&] {
        // The same still frame with the touch buttons laid out nowhere.
        std::vector<std::pair<TouchButton*, UiRect>> laid;
        for (TouchButton* button : engine->service<TouchControls>()->overlay().buttons()) {
            laid.emplace_back(button, button->rect);
            button->rect = UiRect::anchored({0, 0}, {-500, -500}, {1, 1}, {0, 0});
        }
        Rgba8Image picture = frames(1);
        for (auto& [button, rect] : laid)
            button->rect = rect;
        return picture;
    };
    const Rect fire{1000, 470, 110, 100}; // inside the fire button, low right
    engine->time().setTimeScale(0.0f);
    const Rgba8Image playing = frames(1);
    EXPECT_GT(regionDifference(playing, withoutTouchButtons(), fire), 3.0f)
        << "the fire button is drawn in play";

    tap("Pause Button");
    const Rgba8Image paused = frames(10);
    keep(paused, "paused");
    ASSERT_TRUE(engine->find("Pause Panel"));
    EXPECT_LT(regionDifference(paused, withoutTouchButtons(), fire), 0.5f) << "and not under the pause panel";

    tap("Pause Resume");
    engine->time().setTimeScale(0.0f);
    const Rgba8Image resumed = frames(1);
    EXPECT_GT(regionDifference(resumed, withoutTouchButtons(), fire), 3.0f) << "back once the panel is gone";
}

TEST_F(GameLookTest, DownTheSnipersScopeTheScreenIsTheScopesCircleWithoutTheRifle) {
    start("Level 1", true, save::WeaponSlot::Sniper);
    const Rgba8Image aiming = frames(240);
    EXPECT_FALSE(render::readScene(*engine).viewModel.empty()) << "the rifle in hand";
    services->script.press("Zoom");
    const Rgba8Image scoped = frames(60);
    keep(scoped, "scope");
    services->script.release("Zoom");
    // Beside the circle, where the street was: black now.
    const Rect beside{200, 150, 60, 100};
    EXPECT_GT(regionStats(aiming, beside).mean[0], 30.0f) << "the street before";
    EXPECT_LT(regionStats(scoped, beside).mean[0], 3.0f) << "the scope's side";
    const Rect corner{330, 20, 40, 40}; // inside the screen's height, outside the circle
    EXPECT_LT(regionStats(scoped, corner).mean[0], 3.0f) << "round the circle";
    EXPECT_GT(regionStats(scoped, {560, 200, 60, 60}).spread, 3.0f) << "the view inside it";
    EXPECT_TRUE(render::readScene(*engine).viewModel.empty()) << "no rifle in front of the scope";

    frames(60);
    EXPECT_FALSE(render::readScene(*engine).viewModel.empty()) << "the rifle back once the zoom is let go";
}

} // namespace
} // namespace demo
