// The game class: its fixed configuration, the first frames and the
// per-frame pass that applies the options page's sound switches.

#include <gtest/gtest.h>

#include "Quarrow_Sound.h"
#include "Quarrow_Text.h"
#include "Sound_Source.h"
#include "VelmoraTestSupport.h"

namespace {

using VelmoraTest::GameUnderTest;
using VelmoraTest::ScriptedInput;

// These tests build the game class and check its settings, its construction, its choice of first
// level and the volumes its per-frame pass forces. AddSound places sounds under chosen names in
// chosen layers; a test then sets MusicOn and EffectsOn, runs frames and reads the volumes back.
// Scripted input has to be installed before a game is made. Tests that hold a game directly shut
// it down before they drop it, while the switch test plays its suite's game and puts the switches
// back.
std::string SoundPath(const char* file) { return Quarrow::Game::GetDirectory() + "\\Resources\\Sounds\\" + file; }

// The layer takes the sound over and the caller keeps a plain pointer, good only while the level
// lives. The volume is set first, so the first frame already meets a known value.
Quarrow::Sound* AddSound(Quarrow::Layer* layer, const char* name, const char* file, float volume) {
    auto* sound = new ("Velmora_GameTest", __LINE__) Quarrow::Sound(SoundPath(file), 0, 10.0f, false, 0.0f, false);
    sound->SetName(name);
    sound->SetVolume(volume);
    layer->AddGameObject(sound, false, nullptr);
    return sound;
}

TEST(VelmoraSettings, AreTheFixedConfigurationOfTheRun) {
    const Engine::ApplicationSettings settings = Velmora::Settings();
    EXPECT_EQ(settings.width, 1024);
    EXPECT_EQ(settings.height, 768);
    EXPECT_EQ(settings.refreshRate, 60);
    EXPECT_EQ(settings.samples, 0);
    // Full screen is the real setting, which is why the tests that build a game turn it off in
    // their own copy.
    EXPECT_TRUE(settings.fullScreen);
    EXPECT_TRUE(settings.verticalSync);
    EXPECT_EQ(Velmora::kStartLevelIndex, 4u);
}

TEST(VelmoraConstruction, SetsTheRunsConfigurationAndBuildsNoLevel) {
    ScriptedInput input;
    // This test makes its game without GameUnderTest, so nothing here ends a kept shared game; one
    // still running would show on this line.
    EXPECT_EQ(Velmora::GetGame(), nullptr);
    Engine::ApplicationSettings settings = Velmora::Settings();
    settings.fullScreen = false;
    auto* factory = new ("Velmora_GameTest", __LINE__) MyLevelFactory();
    Core::SmartPointer<Velmora> game = new ("Velmora_GameTest", __LINE__) Velmora(factory, settings, 4);
    game->GetWindow()->SetVisible(false);

    EXPECT_EQ(Velmora::GetGame(), game.Get());
    EXPECT_EQ(game->GetFrameRate(), 60.0);
    EXPECT_TRUE(game->IsFrameLimited());
    EXPECT_EQ(game->GetMasterVolume(), 1.0f);
    EXPECT_EQ(game->GetPhysicsEngine()->GetScale(), 15.0f);
    EXPECT_EQ(game->GetPhysicsEngine()->GetAccuracy(), 150u);
    EXPECT_STREQ(game->GetTitle(), "Velmora");
    EXPECT_EQ(std::string(game->GetIcon()), Quarrow::Game::GetDirectory() + "\\Resources\\GameIcon\\GameIcon.ico");
    EXPECT_EQ(game->MusicOn, 1);
    EXPECT_EQ(game->EffectsOn, 1);
    // The constructor only records the starting index; a level appears once a frame runs.
    EXPECT_EQ(game->GetCurrentLevel(), nullptr);
    EXPECT_EQ(game->GetStartingLevelIndex(), 4u);

    // Shutdown comes before the last reference goes, and GetGame answers null only afterwards.
    // Taking the quit request keeps it from reaching the next test.
    game->Shutdown();
    game = nullptr;
    EXPECT_EQ(Velmora::GetGame(), nullptr);
    FrameworkTest::TakeQuitRequest();
}

TEST(VelmoraConstruction, AStartIndexPastTheLevelsStartsTheFirstStage) {
    ScriptedInput input;
    // No level has index 5, so the game falls back to index 0 instead of running without a level.
    // The input is declared first so that it outlives the harness.
    GameUnderTest harness(5);
    harness.Step();
    ASSERT_NE(harness.game->GetCurrentLevel(), nullptr);
    EXPECT_EQ(harness.game->GetCurrentLevel()->GetName(), "Level1");
    EXPECT_EQ(harness.game->GetCurrentLevelIndex(), 0u);
}

class VelmoraSoundSwitches : public VelmoraTest::VelmoraSuite {};

TEST_F(VelmoraSoundSwitches, ForceTheVolumesOfTheFirstNamedSoundOfLayerOne) {
    // The switches start out opposite, so a sound governed by the wrong one gets the wrong volume.
    Game().MusicOn = 0;
    Game().EffectsOn = 1;
    harness->GoTo(MyLevelFactory::kLevelIntro);
    Quarrow::Level* level = Game().GetCurrentLevel();
    ASSERT_NE(level, nullptr);
    Quarrow::Layer* layer1 = level->GetLayer(1);
    Quarrow::Layer* layer2 = level->GetLayer(2);

    // The starting volumes differ from the forced ones, 0 or 1 for music and 0 or 0.5 for effects,
    // so an untouched sound can be told from a forced one.
    Quarrow::Sound* firstMusic = AddSound(layer1, "sound_level1", "level1.ogg", 0.7f);
    Quarrow::Sound* secondMusic = AddSound(layer1, "sound_level1", "level1.ogg", 0.8f);
    Quarrow::Sound* effect = AddSound(layer1, "sound_heartbeat", "heartbeat.ogg", 0.9f);
    auto* text = new ("Velmora_GameTest", __LINE__) Quarrow::Text(
        "menu", Quarrow::Game::GetDirectory() + "\\Resources\\Fonts\\DefaultFont\\DefaultFont");
    // The text takes the tune's name and is added before it. A search that stopped at the first
    // match of any class would leave menuMusic at 0.6.
    text->SetName("sound_menu");
    layer1->AddGameObject(text, false, nullptr);
    Quarrow::Sound* menuMusic = AddSound(layer1, "sound_menu", "menu.ogg", 0.6f);
    Quarrow::Sound* otherLayer = AddSound(layer2, "sound_level1", "level1.ogg", 0.3f);

    harness->Step();
    EXPECT_EQ(firstMusic->GetVolume(), 0.0f);
    EXPECT_EQ(secondMusic->GetVolume(), 0.8f);
    EXPECT_EQ(effect->GetVolume(), 0.5f);
    EXPECT_EQ(menuMusic->GetVolume(), 0.0f);
    EXPECT_EQ(otherLayer->GetVolume(), 0.3f);

    // Switching only changes volumes: playing music is neither stopped nor
    // started again.
    Game().MusicOn = 1;
    Game().EffectsOn = 0;
    // Playing gives the sound its source, whose gain is read below. The effect is never played and
    // still has no source at the end.
    firstMusic->Play(true);
    harness->Step();
    EXPECT_EQ(firstMusic->GetVolume(), 1.0f);
    EXPECT_EQ(effect->GetVolume(), 0.0f);
    ASSERT_NE(firstMusic->GetSource(), nullptr);
    EXPECT_EQ(firstMusic->GetSource()->GetGain(), 1.0f);
    // The state is recorded, not expected to be true, so the checks below hold whether or not the
    // sound is playing at this moment.
    const bool playing = firstMusic->IsPlaying();
    Game().MusicOn = 0;
    harness->Step();
    EXPECT_EQ(firstMusic->GetSource()->GetGain(), 0.0f);
    EXPECT_EQ(firstMusic->IsPlaying(), playing);
    Game().MusicOn = 1;
    harness->Step();
    EXPECT_EQ(firstMusic->GetSource()->GetGain(), 1.0f);
    EXPECT_EQ(firstMusic->IsPlaying(), playing);
    EXPECT_EQ(effect->GetSource(), nullptr);

    // The switches belong to the game, not to the values SetUp resets, so they would otherwise
    // stay changed for the suite's next test.
    Game().MusicOn = 1;
    Game().EffectsOn = 1;
}

// One level whose only layer holds a menu tune.
class OneLayerFactory : public Quarrow::LevelFactory {
public:
    uint32_t GetLevelCount() override { return 1; }
    Quarrow::Level* CreateLevel(uint32_t) override {
        auto* level = new ("Velmora_GameTest", __LINE__) Quarrow::Level();
        auto* layer = new ("Velmora_GameTest", __LINE__) Quarrow::Layer(0.0f);
        level->AddLayer(layer);
        // The single layer has index 0, so the tune sits where the volume pass does not look. The
        // pointer is null until the level is built.
        tune = AddSound(layer, "sound_menu", "menu.ogg", 0.3f);
        return level;
    }
    bool GetLevelIndex(const std::string&, uint32_t&) override { return false; }
    Quarrow::Sound* tune = nullptr;
};

TEST(VelmoraHooks, LeaveALevelWithoutLayerOneAndEveryContactAsTheyCame) {
    ScriptedInput input;
    Engine::ApplicationSettings settings = Velmora::Settings();
    settings.fullScreen = false;
    auto* factory = new ("Velmora_GameTest", __LINE__) OneLayerFactory();
    Core::SmartPointer<Velmora> game = new ("Velmora_GameTest", __LINE__) Velmora(factory, settings, 0);
    game->GetWindow()->SetVisible(false);
    game->SetFixedTimeStep(VelmoraTest::kStepMilliseconds);
    game->SetRenderingEnabled(false);
    game->MusicOn = 0;
    // The first update builds the level; the others give the volume pass more chances to touch the
    // tune, which with music off would drop from 0.3 to 0.
    for (int frame = 0; frame < 3; ++frame)
        game->Update();
    EXPECT_EQ(factory->tune->GetVolume(), 0.3f);
    EXPECT_EQ(game->GetMasterVolume(), 1.0f);

    float restitution = 0.3f;
    float friction = 0.5f;
    // The hook is called directly with null for both objects: it accepts the contact and leaves
    // both coefficients as they were.
    EXPECT_TRUE(game->OnPhysicsContact(nullptr, nullptr, &restitution, &friction));
    EXPECT_EQ(restitution, 0.3f);
    EXPECT_EQ(friction, 0.5f);

    game->Shutdown();
    game = nullptr;
    FrameworkTest::TakeQuitRequest();
}

}  // namespace
