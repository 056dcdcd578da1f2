// A walk through the game in its window, taking the pictures a player would see: the splash, the
// menu and its panels, the levels of every theme played by the bot, each weapon in hand, the
// sniper's scope, a grenade going off, the zombies up close, the level's panels and the ads. The
// README's pictures come from here, and a change to the look is checked by looking at them.
//
//     zombie-siege-tour FOLDER [NAME...]
//
// writes FOLDER/NAME.png for every walk (or only the walks named). Each walk is a fresh game on a
// fresh save kept in memory, so the player's own save is never touched.

#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "bot/Bot.h"
#include "bot/BotHands.h"
#include "bot/BotSkill.h"
#include "bot/Loadout.h"
#include "platform/core/Engine.h"
#include "platform/input/ScriptedControls.h"
#include "platform/render/GameWindow.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/UiSystem.h"
#include "player/FPSPlayer.h"
#include "save/PrefKeys.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Game time moves on by this much per frame however long drawing takes, so a wait of 60 frames is
// one second of game steps on a fast or a slow machine.
constexpr double kFrame = 1.0 / 60.0;

// What sets one walk apart from another. The scene must be a name in the build list, and `ads` is
// written in the form the --ads option takes; by default the fill rate is 0, and walks that show
// ads override it.
struct WalkOptions {
    std::string scene;
    /// Every weapon owned, this one in hand; none for a new player's save.
    std::optional<save::WeaponSlot> armed;
    std::string ads = "fill=0";
    int width = 1280;
    int height = 720;
    std::uint64_t seed = 1;
};

// One game in a window, stepped frame by frame by the walk's own hands or the bot's.
class Walk {
public:
    // Builds the game in the order its parts depend on each other: options, engine, services and
    // first scene, window, then hands and bot. A constructor that returns early has printed why
    // and leaves window_ null, which is what ready() reports; the stepping methods must not be
    // used then.
    Walk(const std::filesystem::path& folder, const char* argv0, const WalkOptions& walk) : folder_(folder) {
        // The options pass through the game's own parser, so a walk starts as it would from the
        // command line. The pointers gathered below refer into these strings, so `words` must not
        // change once they are taken.
        std::vector<std::string> words = {"--scene", walk.scene, "--ads",
                                          walk.ads,  "--seed",   std::to_string(walk.seed)};
        std::vector<const char*> arguments;
        for (const std::string& word : words)
            arguments.push_back(word.c_str());
        app::ParseResult parsed = app::parseCommandLine(arguments);
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "zombie-siege-tour: %s\n", parsed.error.c_str());
            return;
        }
        parsed.options.freshSave = true;
        engine_ = std::make_unique<platform::Engine>(
            platform::EngineOptions{walk.seed, static_cast<float>(kFrame)});
        // The loadout is written in the hook that runs before the first scene loads, so the level
        // starts with the weapons already in the save. Without `armed` the store stays as empty as
        // a new player's.
        auto services = app::startGame(
            *engine_, parsed.options, app::mapFolderBesideProgram(argv0), [&](platform::GameServices& given) {
                if (!walk.armed) return;
                bot::Loadout loadout;
                // Owns each slot from 0 up to and including the grenade's. weaponSlotAt() is
                // dereferenced unchecked, so every number in that range has to be a real slot.
                for (int slot = 0; slot <= save::slotIndex(save::WeaponSlot::FragGrenade); ++slot)
                    loadout.owned.push_back(*save::weaponSlotAt(slot));
                loadout.equipped = *walk.armed;
                bot::writeLoadout(given.preferences, loadout);
            });
        if (!services) return;
        services_.emplace(*services);
        std::string error;
        // With vsync off, present() does not wait for the display, and a long walk can run faster
        // than real time.
        window_ = platform::render::GameWindow::open(
            *engine_, {.width = walk.width, .height = walk.height, .vsync = false, .followSettings = false},
            error);
        if (!window_) {
            std::fprintf(stderr, "zombie-siege-tour: %s\n", error.c_str());
            return;
        }
        // The bot acts through the same script and UI as the walk's own methods, so either can
        // drive the game, one frame at a time.
        hands_ = std::make_unique<bot::BotHands>(services_->script, services_->ui);
        bot_ = std::make_unique<bot::Bot>(*engine_, *hands_, bot::practisedPlayer(), walk.seed);
    }
    // The body runs before the members are destroyed, so the engine shuts down while its window
    // and services still exist. The engine is null when the options failed to parse.
    ~Walk() {
        if (engine_) engine_->shutdown();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

    // The window is the last part that can fail, and the hands and bot are made right after it, so
    // a window means the whole walk is usable.
    bool ready() const { return window_ != nullptr; }

    /// Frames with the bot playing.
    Walk& play(int frames) {
        for (int i = 0; i < frames; ++i)
            frame(true);
        return *this;
    }
    /// Frames with nobody at the controls (what is held stays held).
    Walk& wait(int frames) {
        for (int i = 0; i < frames; ++i)
            frame(false);
        return *this;
    }
    // The two frames let the click take effect and keep taps chained one after another in separate
    // frames. The widget has to be on screen already, which is why walks wait for a panel before
    // tapping in it.
    Walk& tap(const std::string& widget) {
        services_->ui.click(widget);
        return wait(2);
    }
    Walk& press(const std::string& button) {
        services_->script.tap(button);
        return wait(2);
    }
    // Runs no frame itself: the button counts from the next one on, until letGo(). Put a wait()
    // between play() and hold(), because the first frame after the bot stops releases everything,
    // including a button pressed just before it.
    Walk& hold(const std::string& button) {
        services_->script.press(button);
        return *this;
    }
    Walk& letGo(const std::string& button) {
        services_->script.release(button);
        return *this;
    }
    // The axes keep their values for the given number of frames and are then set back to 0;
    // otherwise the view would go on turning through every later wait.
    Walk& turn(float lookX, float lookY, int frames) {
        services_->script.setAxis("Mouse X", lookX);
        services_->script.setAxis("Mouse Y", lookY);
        wait(frames);
        services_->script.setAxis("Mouse X", 0.0f);
        services_->script.setAxis("Mouse Y", 0.0f);
        return *this;
    }
    // The extra frames let the game lay itself out and draw at the new size before a picture is
    // taken.
    Walk& resize(int width, int height) {
        window_->resize(width, height);
        return wait(3);
    }
    // Damage goes straight to the player object, with no zombie needed. Where the scene has no
    // player, as may be so in a menu, nothing happens. No frame runs here, so follow it with a
    // wait to see the effect.
    Walk& hurt(float damage) {
        if (auto* player = engine_->findObjectOfType<FPSPlayer>())
            player->ApplyDamage(damage, nullptr, false);
        return *this;
    }
    // Taking a picture costs one game frame without the bot. After play() it therefore also lets
    // go of what the bot was holding.
    Walk& picture(const std::string& name) {
        frame(false, folder_ / (name + ".png"));
        return *this;
    }
    platform::Engine& engine() { return *engine_; }

private:
    // The one place where game time advances; the other methods come down to calls of this. Input
    // is settled first, then the engine runs the frame, then the picture is saved, then the window
    // presents.
    void frame(bool botPlays, const std::filesystem::path& screenshot = {}) {
        // When this returns false the frame is dropped whole, picture included, and the remaining
        // steps of the walk run through without effect.
        if (!window_->pollEvents()) return;
        if (botPlays) bot_->act();
        // The bot's hands come off the controls when it stops: nothing it held stays held.
        if (!botPlays && botPlayed_) services_->script.releaseAll();
        // Remembering who played the last frame makes the release happen once, at the change from
        // bot to walk. Releasing on every frame without the bot would undo hold().
        botPlayed_ = botPlays;
        engine_->runFrame(kFrame);
        // The picture is read before present(), since the contents of the back buffer are not
        // defined after a swap.
        if (!screenshot.empty()) {
            std::string error;
            if (window_->saveScreenshot(screenshot, error))
                std::printf("%s (GL errors so far: %d)\n", screenshot.string().c_str(),
                            window_->renderer().glErrors());
            else
                std::fprintf(stderr, "zombie-siege-tour: %s\n", error.c_str());
        }
        window_->present();
    }

    std::filesystem::path folder_;
    // Members are destroyed in reverse order: bot, hands, window, services, then the engine they
    // were built on. Keep the engine ahead of the others when adding members.
    std::unique_ptr<platform::Engine> engine_;
    std::optional<platform::GameServices> services_;
    std::unique_ptr<platform::render::GameWindow> window_;
    std::unique_ptr<bot::BotHands> hands_;
    std::unique_ptr<bot::Bot> bot_;
    bool botPlayed_ = false;
};

// `name` is what the command line selects; the picture names are chosen in `steps` and can differ.
// Walks may share one: "menu" and "readme-menu" both save to menu.png in the same folder.
struct Tour {
    std::string name;
    WalkOptions options;
    std::function<void(Walk&)> steps;
};

// Has to match the level's scene name in the build list, because startGame() looks the scene up by
// name and refuses an unknown one.
std::string levelName(int level) {
    return "Level " + std::to_string(level);
}

// The order here is the order the walks run in. Steps run long after this function returns, so
// lambdas made in a loop capture their level or slot by value.
std::vector<Tour> tours() {
    std::vector<Tour> all;
    all.push_back(
        {"splash", {.scene = "Splash", .armed = {}}, [](Walk& w) { w.wait(90).picture("splash"); }});
    // One long path through the menu: each tap relies on the panel opened by the one before, so
    // taking out or moving a step changes what the later pictures show.
    all.push_back(
        {"menu", {.scene = "Main Menue", .armed = {}, .ads = "fill=1"}, [](Walk& w) {
             w.wait(150).picture("menu");
             w.tap("Play Button").wait(60).picture("menu-levels");
             w.tap("Level Settings").wait(30).picture("menu-settings");
             w.tap("More Settings").wait(30).picture("menu-more-settings");
             w.tap("Extra Back").tap("Controls Button").wait(30).picture("menu-controls");
             w.tap("Controls Back").tap("Settings Back").tap("Level Store").wait(60).picture("menu-store");
             w.tap("Store Next").wait(40).picture("menu-store-next");
             w.tap("Store Buy").wait(30).picture("menu-store-buy");
         }});
    all.push_back(
        {"vault", {.scene = "Main Menue", .armed = save::WeaponSlot::AK47}, [](Walk& w) {
             w.wait(120).tap("Store Button").wait(30).tap("Store Vault").wait(40).picture("menu-vault");
             w.tap("Vault Back").tap("Store Back").tap("Quit Button").wait(20).picture("menu-quit");
         }});
    // Looks at the same panels in a wide 20:9 window (2400x1080) and a 4:3 one (1024x768),
    // resizing while a panel is open so that a change of shape is tried as well.
    all.push_back({"menu-shapes", {.scene = "Main Menue", .armed = {}}, [](Walk& w) {
                       w.wait(120).resize(2400, 1080).wait(20).picture("menu-phone");
                       w.tap("Play Button").wait(40).picture("menu-levels-phone");
                       w.resize(1024, 768).wait(20).picture("menu-levels-4x3");
                       w.tap("Level Store").wait(40).picture("menu-store-4x3");
                       w.resize(2400, 1080).wait(20).picture("menu-store-phone");
                   }});
    all.push_back({"second-menu", {.scene = "Second Menu", .armed = {}}, [](Walk& w) {
                       w.wait(120).picture("second-menu");
                   }});
    for (int level : {1, 4, 7, 9, 13, 16, 20}) {
        all.push_back({"level-" + std::to_string(level),
                       {.scene = levelName(level), .armed = save::WeaponSlot::M4},
                       [level](Walk& w) {
                           // Five frames in, before the bot touches the controls, the briefing can
                           // still be pictured. The later pictures come after 600 bot frames (10
                           // s) and another 900 (15 s).
                           w.wait(5).picture("level-" + std::to_string(level) + "-briefing");
                           w.play(600).picture("level-" + std::to_string(level));
                           w.play(900).picture("level-" + std::to_string(level) + "-later");
                       }});
    }
    // Indexed by slot number, so the names must stay in the order weaponSlotAt() uses, and the
    // loop bound must match their count.
    const char* weapons[] = {"pistol", "shotgun", "smg", "ak47", "m4", "sniper", "grenade"};
    for (int slot = 0; slot < 7; ++slot) {
        all.push_back({std::string("weapon-") + weapons[slot],
                       {.scene = levelName(1), .armed = *save::weaponSlotAt(slot)},
                       [slot, name = std::string(weapons[slot])](Walk& w) {
                           // The bot draws the weapon it likes best: take this one back in hand.
                           w.play(200).press("Select Weapon " + std::to_string(slot + 1)).wait(90);
                           w.picture("weapon-" + name);
                           // The trigger is still down in the picture's own frame, the fourth
                           // since it was pressed.
                           w.hold("Fire").wait(3).picture("weapon-" + name + "-firing");
                           w.letGo("Fire").wait(30);
                           // Slot 5 is "sniper" in the list above. The longer wait lets the shot
                           // just fired finish before the scope is raised.
                           if (slot == 5) w.wait(200).hold("Zoom").wait(40).picture("weapon-sniper-scope");
                           if (slot == 6) {
                               // Fire is held for 30 frames and then released, and the first
                               // picture follows 60 frames after the release, the second about 40
                               // frames later.
                               w.hold("Fire").wait(30).letGo("Fire").wait(60).picture("grenade-thrown");
                               w.wait(40).picture("grenade-later");
                           }
                       }});
    }
    // The bot stays out of this walk, so the view is still when the scope goes up, and the last
    // picture shows the weapon after the scope is lowered.
    all.push_back({"scope", {.scene = levelName(1), .armed = save::WeaponSlot::Sniper}, [](Walk& w) {
                       w.wait(240).hold("Zoom").wait(60).picture("weapon-sniper-scope-still");
                       w.letGo("Zoom").wait(60).picture("weapon-sniper-after-scope");
                   }});
    // After two seconds of bot play nobody is at the controls. The ten pictures are 61 frames
    // apart, 60 waited and one for the picture, so they follow the zombies for about ten seconds.
    all.push_back({"zombies", {.scene = levelName(2), .armed = save::WeaponSlot::M1911}, [](Walk& w) {
                       w.play(120);
                       for (int i = 0; i < 10; ++i)
                           w.wait(60).picture("zombies-" + std::to_string(i));
                   }});
    // Pause has to be lifted before hurt(), so that the damage shows in a running level. The last
    // picture is taken after 1500 bot frames whatever state the level is in; nothing here checks
    // that it was completed.
    all.push_back({"panels", {.scene = levelName(1), .armed = save::WeaponSlot::M4}, [](Walk& w) {
                       w.play(60).tap("Pause Button").wait(30).picture("level-pause");
                       w.tap("Pause Resume").wait(30).hurt(60).wait(10).picture("level-hurt");
                       w.play(1500).picture("level-complete");
                   }});
    // The damage is far above the 60 used in "panels", and the 150 frames after it give the death
    // time to play out.
    all.push_back({"death", {.scene = levelName(3), .armed = save::WeaponSlot::M1911}, [](Walk& w) {
                       w.play(200).hurt(500).wait(150).picture("level-death");
                   }});
    // The ad networks start in the splash, as on a phone.
    all.push_back({"ads", {.scene = "Splash", .armed = {}, .ads = "fill=1,delay=0.5"}, [](Walk& w) {
                       w.wait(30).picture("ad-splash");
                       w.wait(600).picture("ad-menu-banner");
                       w.tap("Free Coins Button").wait(90).picture("ad-video");
                   }});
    // Starts in the splash, so the first 600 frames must be enough to bring up the menu whose
    // button is tapped next. From there it plays a level and goes home through the mission panel.
    all.push_back(
        {"ads-interstitial", {.scene = "Splash", .armed = {}, .ads = "fill=1,delay=0.5"}, [](Walk& w) {
             w.wait(600).tap("Play Button").wait(30).tap("Level Play").wait(400);
             w.picture("ad-banner-level");
             w.play(1800).picture("ad-level-complete");
             w.tap("Mission Home").wait(60).picture("ad-interstitial");
             w.wait(200).picture("ad-interstitial-later");
         }});
    all.push_back({"level-shapes", {.scene = levelName(9), .armed = save::WeaponSlot::M4}, [](Walk& w) {
                       w.play(120).resize(2400, 1080).wait(20).picture("level-9-phone");
                       w.tap("Pause Button").wait(20).picture("level-pause-phone");
                       w.resize(1024, 768).wait(20).picture("level-pause-4x3");
                       w.tap("Pause Resume").wait(20).picture("level-9-4x3");
                   }});
    all.push_back({"level-panels", {.scene = levelName(2), .armed = save::WeaponSlot::MP5}, [](Walk& w) {
                       w.play(90).tap("Vault Button").wait(20).picture("level-loadout");
                       w.tap("Vault Play").wait(20).tap("Setting Button").wait(20).picture("level-settings");
                       w.tap("More Settings").wait(20).picture("level-more-settings");
                   }});
    // The README's pictures.
    all.push_back(
        {"readme-menu", {.scene = "Main Menue", .armed = {}}, [](Walk& w) { w.wait(150).picture("menu"); }});
    // Each "Store Next" tap runs two frames, so three of them move along the store quickly; the 75
    // frames after them let the display settle.
    all.push_back({"readme-store", {.scene = "Main Menue", .armed = save::WeaponSlot::M1911}, [](Walk& w) {
                       w.wait(60).tap("Store Button");
                       for (int i = 0; i < 3; ++i)
                           w.tap("Store Next");
                       w.wait(75).picture("store");
                   }});
    all.push_back({"readme-level-1", {.scene = levelName(1), .armed = save::WeaponSlot::M4}, [](Walk& w) {
                       w.play(240).picture("level-1");
                   }});
    all.push_back({"readme-level-7", {.scene = levelName(7), .armed = save::WeaponSlot::Sniper}, [](Walk& w) {
                       w.wait(150).picture("level-7");
                   }});
    all.push_back({"readme-level-14", {.scene = levelName(14), .armed = save::WeaponSlot::AK47}, [](Walk& w) {
                       w.play(600).picture("level-14");
                   }});
    // The bot does not play here. Four views are taken from one spot, with a turn of 20 frames
    // between them and 10 still frames before each picture.
    for (int level : {6, 19}) {
        all.push_back({"readme-night-" + std::to_string(level),
                       {.scene = levelName(level), .armed = save::WeaponSlot::M4},
                       [level](Walk& w) {
                           const std::string name = "night-" + std::to_string(level);
                           w.wait(150).picture(name + "-a");
                           w.turn(2.0f, 0.0f, 20).wait(10).picture(name + "-b");
                           w.turn(2.0f, 0.0f, 20).wait(10).picture(name + "-c");
                           w.turn(2.0f, 0.0f, 20).wait(10).picture(name + "-d");
                       }});
    }
    // Pictures follow 300, 600 and 900 bot frames. Each takes one frame off the bot, which lets go
    // of its controls and takes them up again on the next.
    for (int level : {18, 20, 17}) {
        all.push_back({"readme-horde-" + std::to_string(level),
                       {.scene = levelName(level), .armed = save::WeaponSlot::M4},
                       [level](Walk& w) {
                           const std::string name = "horde-" + std::to_string(level);
                           w.play(300).picture(name + "-a");
                           w.play(300).picture(name + "-b");
                           w.play(300).picture(name + "-c");
                       }});
    }
    return all;
}

} // namespace

namespace {
// The names come from tours() itself, so a new walk shows up here without further work. The caller
// picks the stream: stdout when help was asked for, stderr after a mistake.
void printUsage(std::FILE* to, const char* program) {
    std::fprintf(to, "usage: %s FOLDER [NAME...]\nwalks:", program);
    for (const Tour& tour : tours())
        std::fprintf(to, " %s", tour.name.c_str());
    std::fprintf(to, "\n");
}
} // namespace

// Exits with 0 when the chosen walks are done or help was asked for, 2 for bad arguments or a
// folder that cannot be made, and 1 when a walk cannot start.
int main(int argc, char** argv) {
    const std::string first = argc >= 2 ? argv[1] : "";
    if (first == "--help" || first == "-h") {
        printUsage(stdout, argv[0]);
        return 0;
    }
    // A first argument that begins with a dash is taken for a mistyped option, not for a folder to
    // create.
    if (first.empty() || first.starts_with('-')) {
        printUsage(stderr, argv[0]);
        return 2;
    }
    // Being a set, it ignores repeated names and their order; walks run in the order of tours().
    // The check above ensures there is a first argument, so argv + 2 is within the array.
    const std::set<std::string> only(argv + 2, argv + argc);
    // Names are checked before a folder is made or a window opened, so a typing mistake in the
    // last one does not surface after minutes of walking.
    for (const std::string& name : only) {
        const auto& all = tours();
        if (std::none_of(all.begin(), all.end(), [&](const Tour& tour) { return tour.name == name; })) {
            std::fprintf(stderr, "no walk is called \"%s\"\n", name.c_str());
            printUsage(stderr, argv[0]);
            return 2;
        }
    }
    const std::filesystem::path folder = first;
    std::error_code error;
    // A folder that already exists is not an error, so a tour can be repeated into the same place.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "cannot make the folder %s: %s\n", folder.c_str(), error.message().c_str());
        return 2;
    }
    for (const Tour& tour : tours()) {
        if (!only.empty() && !only.contains(tour.name)) continue;
        WalkOptions options = tour.options;
        // The walk is destroyed at the end of each pass, so one game and one window are closed
        // before the next open.
        Walk walk(folder, argv[0], options);
        // A walk that cannot start ends the whole tour; pictures from earlier walks stay in the
        // folder.
        if (!walk.ready()) return 1;
        tour.steps(walk);
    }
    return 0;
}
