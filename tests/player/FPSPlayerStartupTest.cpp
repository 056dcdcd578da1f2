/*
 * Checks the state a player is left in once start-up has run: settings taken from the saved
 * preferences, links to the kit's parts, ignored physics layer pairs, the opening fade and the
 * HUD. Tests write preferences or field values first and then start the level, because the values
 * are picked up during start-up. Most tests share the fixture's ready-made level, while two build
 * a PlayerLevel of their own to control how it is set up.
 */
#include "platform/core/Log.h"
#include "tests/player/PlayerFixture.h"

#include <limits>

namespace player_testing {
namespace {

using StartupTest = PlayerTest;

TEST_F(StartupTest, SavedSettingsCoinsAndOwnedWeaponsAreApplied) {
    save::write(prefs, save::keys::PlayerCoins, 340);
    save::write(prefs, save::keys::LevelCompletes, 4);
    save::write(prefs, save::keys::SoundValue, 0.3f);
    save::write(prefs, save::keys::MusicValue, 0.6f);
    save::write(prefs, save::keys::GameSensitivityFinal, 7.5f);
    save::write(prefs, save::keys::DelayTime, 30.0f);
    save::write(prefs, save::weaponOwnedKey(save::WeaponSlot::M1911), 1);
    save::write(prefs, save::weaponOwnedKey(save::WeaponSlot::Sniper), 1);
    // Ownership is an exact 1, not just non-zero. The 2 saved here must leave the MP5's button
    // showing, so buttons 0 and 5 are the two that disappear, matching the two slots saved as 1.
    save::write(prefs, save::weaponOwnedKey(save::WeaponSlot::MP5), 2); // not a valid "owned"
    start();

    EXPECT_EQ(player->PlayerCoins, 340);
    EXPECT_EQ(coinsText->text, "340");
    EXPECT_EQ(player->WinMissions, 4);
    EXPECT_FLOAT_EQ(weaponSound->volume, 0.3f);
    EXPECT_FLOAT_EQ(soundSlider->value(), 0.3f);
    EXPECT_FLOAT_EQ(music->volume, 0.6f);
    EXPECT_FLOAT_EQ(musicSlider->value(), 0.6f);
    EXPECT_FLOAT_EQ(look->sensitivity, 7.5f);
    EXPECT_FLOAT_EQ(sensitivitySlider->value(), 7.5f);
    for (std::size_t i = 0; i < notOwnedButtons.size(); ++i)
        EXPECT_EQ(notOwnedButtons[i]->activeSelf(), i != 0 && i != 5) << i;
    // The rewarded-video countdown carries on from the saved value, one frame down already.
    EXPECT_FLOAT_EQ(player->delayInVideoNetworkRewarded, 30.0f - static_cast<float>(kFrame));
    // The countdown is written back to the preferences as it runs, so after one frame the saved
    // value has already moved from 30 to 30 minus a frame.
    EXPECT_FLOAT_EQ(save::read(prefs, save::keys::DelayTime), player->delayInVideoNetworkRewarded);
    // The call is scheduled during start-up and must have run, without rescheduling itself, 1.1
    // seconds later.
    EXPECT_TRUE(player->isInvoking("AutomaticFiringPlayerPref"));
    runFor(1.1);
    EXPECT_FALSE(player->isInvoking("AutomaticFiringPlayerPref"));
}

// A volume of 7, a NaN volume and a negative sensitivity each fall back to a default, 0.8 for the
// volumes and 4 for the sensitivity. The capture is created before start(), since the warnings are
// logged while the settings are read. Each warning must quote the key it concerns.
TEST_F(StartupTest, UnusableSavedSettingsAreReportedAndTheDefaultsUsed) {
    ScopedLogCapture logs;
    save::write(prefs, save::keys::SoundValue, 7.0f);
    save::write(prefs, save::keys::MusicValue, std::numeric_limits<float>::quiet_NaN());
    save::write(prefs, save::keys::GameSensitivityFinal, -2.0f);
    start();
    EXPECT_FLOAT_EQ(weaponSound->volume, 0.8f);
    EXPECT_FLOAT_EQ(music->volume, 0.8f);
    EXPECT_FLOAT_EQ(look->sensitivity, 4.0f);
    EXPECT_TRUE(logs.contains("\"SoundValue\"", LogLevel::Warning));
    EXPECT_TRUE(logs.contains("\"MusicValue\"", LogLevel::Warning));
    EXPECT_TRUE(logs.contains("\"GameSensitivityFinal\"", LogLevel::Warning));
}

TEST(PlayerStartup, WithoutWeaponSoundsTheSoundSliderKeepsItsSceneValue) {
    PlayerLevel level;
    save::write(level.prefs, save::keys::SoundValue, 0.3f);
    level.build([](FPSPlayer&) {}, false);
    // Set between build() and the first step, so 0.9 is in place before the player starts. Had the
    // saved 0.3 been applied without a weapon sound source, it would have replaced it.
    level.soundSlider->setValue(0.9f);
    level.step();
    EXPECT_FLOAT_EQ(level.soundSlider->value(), 0.9f);
}

TEST_F(StartupTest, PlayerStandsAloneAndFindsItsKitParts) {
    start();
    EXPECT_EQ(playerObject->transform().parentObject(), nullptr);
    EXPECT_EQ(engine.find("Player Holder"), nullptr);
    EXPECT_EQ(player->PlayerHealth.get(), &healthNumber->gameObject());
    EXPECT_EQ(healthNumber->text, "100");

    EXPECT_EQ(player->mainCamTransform.get(), camera);
    EXPECT_EQ(player->IronsightsComponent.get(), aim);
    EXPECT_EQ(player->InputComponent.get(), input);
    EXPECT_EQ(player->FPSWalkerComponent.get(), walker);
    EXPECT_EQ(player->MouseLookComponent.get(), look);
    EXPECT_EQ(player->MainMenuComponent.get(), kitMenu);
    EXPECT_EQ(player->CameraControlComponent.get(), cameraController);
    EXPECT_EQ(player->weaponObj.get(), weaponsObject);
    EXPECT_EQ(player->PlayerWeaponsComponent.get(), inventory);
    EXPECT_TRUE(player->NPCMgrObj);
    EXPECT_TRUE(player->NPCRegistryComponent);
    EXPECT_FALSE(player->menuDisplayed);

    EXPECT_EQ(player->otherfx.get(), painSource);
    EXPECT_EQ(player->hitmarkfx.get(), hitmarkSource);
    // A spatial blend of 0 makes both sources play flat, without 3D positioning.
    EXPECT_EQ(painSource->spatialBlend, 0.0f);
    EXPECT_EQ(hitmarkSource->spatialBlend, 0.0f);
}

TEST_F(StartupTest, TimeRunsAndTheFixedLayerPairsNeverTouch) {
    // Starting from a stopped clock shows that start-up itself puts the time scale back to 1.
    engine.time().setTimeScale(0.0f);
    start();
    EXPECT_EQ(timeScale(), 1.0f);
    EXPECT_EQ(player->initialFixedTime, engine.time().fixedDeltaTime());
    EXPECT_EQ(player->useReleaseTime, -8.0f);
    // Only the first pair spells out its type; the other braces are converted to it, so the first
    // entry must keep the explicit std::pair.
    for (auto [a, b] : {std::pair{11, 12}, {12, 12}, {8, 2}, {8, 13}, {8, 12}, {8, 11}, {8, 10}, {8, 8}})
        EXPECT_TRUE(physics.getIgnoreLayerCollision(a, b)) << a << "-" << b;
    EXPECT_FALSE(physics.getIgnoreLayerCollision(8, 0)) << "casings still land on the ground";
    // Layers 8 and 13 ignore each other, yet both still meet layer 0, so the ignoring is set per
    // pair and not for a whole layer.
    EXPECT_FALSE(physics.getIgnoreLayerCollision(0, 13));
}

TEST_F(StartupTest, LevelFadesInFromBlackOverTwoSeconds) {
    start();
    ASSERT_EQ(live<SceneFader>().size(), 1u);
    const SceneFader& fader = *live<SceneFader>()[0];
    EXPECT_EQ(fader.direction, FadeDirection::In);
    EXPECT_EQ(fader.fadeLength, 2.0f);
    EXPECT_EQ(fader.fadeColor, Color::black());
}

TEST_F(StartupTest, HudShowsHealthAndOnlyTheNeedsInUse) {
    start([](FPSPlayer& p) {
        p.hitPoints = 80.0f;
        p.usePlayerThirst = true;
        p.thirstPoints = 12.0f;
        p.aimingReticle = "aim";
        p.hitmarkerReticle = "hit";
    });
    ASSERT_TRUE(player->healthGuiObjInstance);
    EXPECT_TRUE(player->healthGuiObjInstance->activeSelf());
    EXPECT_EQ(player->HealthText->healthGui, 80.0f);
    EXPECT_EQ(player->HealthText2.size(), 2u);
    EXPECT_EQ(player->HealthText2[1]->healthGui, 80.0f);
    EXPECT_EQ(player->healthGuiText.get(), player->HealthText->gameObject().getComponent<HudTextElement>());
    EXPECT_EQ(healthNumber->text, "80");

    // Hunger was left off, so its HUD object must not exist at all, whereas thirst was switched on
    // and gets one showing its 12 points.
    EXPECT_FALSE(player->hungerGuiObjInstance);
    ASSERT_TRUE(player->thirstGuiObjInstance);
    EXPECT_EQ(player->ThirstText->thirstGui, 12.0f);

    ASSERT_TRUE(player->CrosshairGuiTexture);
    EXPECT_EQ(player->CrosshairGuiTexture->texture, "aim");
    EXPECT_EQ(player->CrosshairGuiObjInstance->transform().position(), (Vector3{0.5f, 0.5f, 0.0f}));
    ASSERT_TRUE(player->hitmarkerGuiTexture);
    EXPECT_EQ(player->hitmarkerGuiTexture->texture, "hit");
    EXPECT_FALSE(player->hitmarkerGuiTexture->enabled());
    EXPECT_EQ(player->reticleColor.a, 0.25f);
    EXPECT_EQ(player->pickupReticleColor.a, 0.5f);
}

TEST(PlayerStartup, HiddenHealthAndCrosshairSwitchedOff) {
    PlayerLevel level;
    level.start([](FPSPlayer& p) {
        p.showHealth = false;
        p.crosshairEnabled = false;
    });
    // Hiding works differently for the two: the health object is created but inactive, while the
    // crosshair keeps its texture and is made invisible through an alpha of 0.
    EXPECT_FALSE(level.player->healthGuiObjInstance->activeSelf());
    EXPECT_EQ(level.player->reticleColor.a, 0.0f);
    EXPECT_EQ(level.player->CrosshairGuiTexture->color.a, 0.0f);
    // The hit marker keeps a colour of its own, which every late step gives it.
    EXPECT_FLOAT_EQ(level.player->hitmarkerGuiTexture->color.a, 0.2f);
}

} // namespace
} // namespace player_testing
