// The demo game on screen: each level clears to its own colour and Space
// cycles through the three. A viewport without a camera draws nothing.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "Input_Keyboard.h"
#include "PAL_ScriptedSystemInput.h"
#include "Quarrow_Camera.h"
#include "Quarrow_Viewport.h"
#include "SaveTestSupport.h"
#include "Velmora_DemoGame.h"

namespace {

using Velmora::DemoGame;
using Velmora::DemoLevelFactory;

struct Rgb {
    int r;
    int g;
    int b;
};

class DemoGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        PAL::SetSystemInput(&input);
        Engine::ApplicationSettings settings;
        settings.width = 96;
        settings.height = 64;
        settings.fullScreen = false;
        game = new ("Velmora_DemoGameTest", __LINE__) DemoGame(settings);
        game->SetFrameLimit(false);
        game->GetWindow()->SetVisible(false);
    }
    void TearDown() override {
        game->Shutdown();
        game = nullptr;
        PAL::SetSystemInput(nullptr);
    }

    // One frame; the back buffer is read before it is presented.
    void Frame() {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        game->BeginFrame();
        game->Update();
    }
    Rgb PixelAt(int32_t x, int32_t y) {
        std::vector<uint8_t> pixels(96 * 64 * 3);
        game->GetRenderer()->ReadPixels(pixels.data());
        const uint8_t* pixel = &pixels[(static_cast<size_t>(y) * 96 + x) * 3];
        game->EndFrame();
        return {pixel[0], pixel[1], pixel[2]};
    }
    static void ExpectColour(const Rgb& pixel, const Math::Color& colour) {
        EXPECT_NEAR(pixel.r, std::lround(colour.r * 255), 1);
        EXPECT_NEAR(pixel.g, std::lround(colour.g * 255), 1);
        EXPECT_NEAR(pixel.b, std::lround(colour.b * 255), 1);
    }
    void PressSpace(bool down) { input.SetKey(Input::VirtualKeyFromKeyCode(Input::kKeySpace), down); }
    void SetKey(int32_t key, bool down) { input.SetKey(Input::VirtualKeyFromKeyCode(key), down); }
    // A frame with the key down, then one with it up.
    void Tap(int32_t key) {
        SetKey(key, true);
        Frame();
        game->EndFrame();
        SetKey(key, false);
        Frame();
        game->EndFrame();
    }

    PAL::ScriptedSystemInput input;
    Core::SmartPointer<DemoGame> game;
};

TEST_F(DemoGameTest, SpaceCyclesThreeLevelsEachClearingToItsColour) {
    Frame();
    game->EndFrame();
    Frame();
    ExpectColour(PixelAt(48, 32), DemoLevelFactory::GetLevelColor(0));

    for (uint32_t step = 1; step <= 3; ++step) {
        PressSpace(true);
        Frame();  // the key asks for the next level
        game->EndFrame();
        PressSpace(false);
        Frame();  // the switch happens and the new level clears
        EXPECT_EQ(game->GetCurrentLevelIndex(), step % 3);
        ExpectColour(PixelAt(10, 50), DemoLevelFactory::GetLevelColor(step));
    }
}

TEST_F(DemoGameTest, ViewportWithoutCameraDrawsNothing) {
    Frame();
    game->EndFrame();
    Quarrow::Level* level = game->GetCurrentLevel();
    level->SetClearBackBuffer(false);
    Core::SmartPointer<Quarrow::Viewport> viewport =
        new ("Velmora_DemoGameTest", __LINE__) Quarrow::Viewport(0, 0, 96, 64);
    viewport->SetClearColor(Math::Color(1.0f, 1.0f, 1.0f, 1.0f));
    level->AddViewport(viewport);
    game->GetRenderer()->ClearAll(Math::Color(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    Frame();
    const Rgb pixel = PixelAt(48, 32);
    EXPECT_EQ(pixel.r, 0);
    EXPECT_EQ(pixel.g, 0);
    EXPECT_EQ(pixel.b, 0);
}

TEST_F(DemoGameTest, ViewportWithCameraClearsItsRectangleOnly) {
    Frame();
    game->EndFrame();
    Quarrow::Level* level = game->GetCurrentLevel();
    level->SetClearBackBuffer(false);
    Core::SmartPointer<Quarrow::Viewport> viewport =
        new ("Velmora_DemoGameTest", __LINE__) Quarrow::Viewport(0, 0, 48, 64);
    viewport->SetClearColor(Math::Color(1.0f, 1.0f, 1.0f, 1.0f));
    // The viewport keeps its camera alive.
    viewport->SetCamera(new ("Velmora_DemoGameTest", __LINE__) Quarrow::Camera());
    level->AddViewport(viewport);
    game->GetRenderer()->ClearAll(Math::Color(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
    Frame();
    std::vector<uint8_t> pixels(96 * 64 * 3);
    game->GetRenderer()->ReadPixels(pixels.data());
    game->EndFrame();
    const uint8_t* inside = &pixels[(32 * 96 + 20) * 3];
    const uint8_t* outside = &pixels[(32 * 96 + 80) * 3];
    EXPECT_EQ(inside[0], 255);
    EXPECT_EQ(inside[2], 255);
    EXPECT_EQ(outside[0], 0);
    EXPECT_EQ(outside[2], 0);
}

// Keys recorded on one level play back to the same picture; the world from
// before the playback comes back after it.
TEST_F(DemoGameTest, RecordedKeysPlayBackToTheSamePicture) {
    SaveTest::ReplayLock lock;
    SaveTest::SaveFolder saves;
    const std::string name = saves.Unique("demo");
    saves.Adopt(name + "_gameSaved");
    saves.Adopt(name + "_replayData");
    saves.Adopt("gameSaved_OnReplayStart");
    game->SetReplayName(name);
    const int32_t keyR = Input::kKeyA + ('R' - 'A');
    const int32_t keyP = Input::kKeyA + ('P' - 'A');
    for (int i = 0; i < 2; ++i) {
        Frame();
        game->EndFrame();
    }

    Tap(keyR);
    ASSERT_TRUE(game->IsRecording());
    for (int i = 0; i < 40; ++i) {
        SetKey(i < 30 ? Input::kKeyRight : Input::kKeyLeft, true);
        Frame();
        game->EndFrame();
        SetKey(Input::kKeyRight, false);
        SetKey(Input::kKeyLeft, false);
    }
    for (int i = 0; i < 4; ++i) {
        Frame();
        game->EndFrame();
    }
    Frame();
    const Rgb recorded = PixelAt(48, 32);
    EXPECT_GT(recorded.g, std::lround(DemoLevelFactory::GetLevelColor(0).g * 255) + 5);
    Tap(keyR);
    ASSERT_FALSE(game->IsRecording());
    ASSERT_TRUE(SaveTest::SaveFolder::Exists(name + "_replayData"));

    Tap(Input::kKeySpace);
    Frame();
    const Rgb before = PixelAt(48, 32);
    ExpectColour(before, DemoLevelFactory::GetLevelColor(1));

    SetKey(keyP, true);
    Frame();
    game->EndFrame();
    SetKey(keyP, false);
    ASSERT_TRUE(game->IsPlaying());
    Rgb played{};
    for (int i = 0; i < 200 && game->IsPlaying(); ++i) {
        Frame();
        played = PixelAt(48, 32);
    }
    ASSERT_FALSE(game->IsPlaying());
    EXPECT_EQ(played.r, recorded.r);
    EXPECT_EQ(played.g, recorded.g);
    EXPECT_EQ(played.b, recorded.b);
    Frame();
    const Rgb after = PixelAt(48, 32);
    EXPECT_EQ(after.g, before.g);
    EXPECT_EQ(game->GetCurrentLevelIndex(), 1u);
}

}  // namespace
