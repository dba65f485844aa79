// The demo game on screen: each level clears to its own colour and Space
// cycles through the four. A viewport without a camera draws nothing. The
// showcase level, over a sheet and a font written here, animates its sprite,
// counts up in its text and draws its layer's static geometry.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "../rendering/FontFiles.h"
#include "Input_Keyboard.h"
#include "PAL_ScriptedSystemInput.h"
#include "Quarrow_Camera.h"
#include "Quarrow_SpriteAnimation.h"
#include "Quarrow_Viewport.h"
#include "SaveTestSupport.h"
#include "Velmora_DemoGame.h"

namespace {

using VelmoraDemo::DemoGame;
using VelmoraDemo::DemoLevelFactory;

struct Rgb {
    int r;
    int g;
    int b;

    bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
    bool operator!=(const Rgb& other) const { return !(*this == other); }
};

class DemoGameTest : public ::testing::Test {
protected:
    void SetUp() override { Build(0, VelmoraDemo::ShowcaseContent::FromResources()); }
    void Build(uint32_t startingLevel, const VelmoraDemo::ShowcaseContent& content) {
        PAL::SetSystemInput(&input);
        Engine::ApplicationSettings settings;
        settings.width = 96;
        settings.height = 64;
        settings.fullScreen = false;
        game = new ("Velmora_DemoGameTest", __LINE__) DemoGame(settings, startingLevel, content);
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

TEST_F(DemoGameTest, SpaceCyclesTheLevelsEachClearingToItsColour) {
    Frame();
    game->EndFrame();
    Frame();
    ExpectColour(PixelAt(48, 32), DemoLevelFactory::GetLevelColor(0));

    for (uint32_t step = 1; step <= DemoLevelFactory::kLevelCount; ++step) {
        PressSpace(true);
        Frame();  // the key asks for the next level
        game->EndFrame();
        PressSpace(false);
        Frame();  // the switch happens and the new level clears
        EXPECT_EQ(game->GetCurrentLevelIndex(), step % DemoLevelFactory::kLevelCount);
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
    EXPECT_EQ(inside[1], 255);
    EXPECT_EQ(inside[2], 255);
    EXPECT_EQ(outside[0], 0);
    EXPECT_EQ(outside[2], 0);
}

// The showcase level over fixtures of its own: a sheet of two 16 x 16
// frames, red then blue, a quarter second each, and a font whose digits fill
// their 16-pixel cells in white.
class ShowcaseTest : public DemoGameTest {
protected:
    static constexpr int32_t kCell = 16;

    void SetUp() override {
        RenderingTest::PictureData sheet(2 * kCell, kCell);
        for (int32_t y = 0; y < kCell; ++y) {
            for (int32_t x = 0; x < kCell; ++x) {
                sheet.Set(x, y, 255, 0, 0, 255);
                sheet.Set(kCell + x, y, 0, 0, 255, 255);
            }
        }
        ASSERT_TRUE(RenderingTest::WritePicture(folder.File("sheet.png"), sheet, RenderingTest::PictureKind::kPng));
        const std::string font = folder.File("digits");
        RenderingTest::WriteFontMetrics(font, RenderingTest::UniformMetrics());
        ASSERT_TRUE(RenderingTest::WriteFontPage(font, 256, kCell, "0123456789", {0, 0, kCell, kCell}, 255, 255, 255));

        VelmoraDemo::ShowcaseContent content;
        content.sheetPath = folder.File("sheet.png");
        content.columns = 2;
        content.frameCount = 2;
        // Short enough that the sprite moves on while the frame count has
        // two digits, even when frames come in little more than the 2 ms
        // each waits.
        content.frameTime = 0.1f;
        content.fontPath = font;
        Build(DemoLevelFactory::kShowcaseLevel, content);
    }

    // One frame's picture, read before it is presented.
    std::vector<uint8_t> Screen() {
        Frame();
        std::vector<uint8_t> pixels(96 * 64 * 3);
        game->GetRenderer()->ReadPixels(pixels.data());
        game->EndFrame();
        return pixels;
    }
    // The pixel x across and y down from the top left corner (the read rows
    // run bottom up).
    static Rgb At(const std::vector<uint8_t>& pixels, int32_t x, int32_t y) {
        const uint8_t* pixel = &pixels[(static_cast<size_t>(63 - y) * 96 + x) * 3];
        return {pixel[0], pixel[1], pixel[2]};
    }
    // Pixels of the kind within the rectangle from (x0, y0) to (x1, y1), exclusive.
    template <class Kind>
    static int Count(const std::vector<uint8_t>& pixels, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Kind kind) {
        int count = 0;
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                count += kind(At(pixels, x, y)) ? 1 : 0;
        return count;
    }
    static bool White(const Rgb& pixel) { return pixel == Rgb{255, 255, 255}; }
    // The geometry's yellow, whatever its lines' edges blend.
    static bool Yellow(const Rgb& pixel) { return pixel.r > 150 && pixel.g > 130 && pixel.b < 100; }
    VelmoraDemo::ShowcaseLevel* Showcase() const {
        return dynamic_cast<VelmoraDemo::ShowcaseLevel*>(game->GetCurrentLevel());
    }
    static Rgb FrameColour(uint32_t frame) { return frame == 0 ? Rgb{255, 0, 0} : Rgb{0, 0, 255}; }

    RenderingTest::TemporaryFolder folder;
};

TEST_F(ShowcaseTest, TheSpriteAnimatesTheTextCountsAndTheStaticGeometryShows) {
    Screen();
    ASSERT_NE(Showcase(), nullptr);
    Quarrow::Sprite* sprite = Showcase()->GetSprite();
    EXPECT_EQ(sprite->GetFrameWidth(0), kCell);

    // First sample: the sprite at the centre shows the frame it reports, the
    // counter one digit in the top left corner.
    Screen();
    const std::vector<uint8_t> first = Screen();
    const uint32_t firstFrame = sprite->GetCurrentFrameIndex();
    EXPECT_EQ(At(first, 48, 32), FrameColour(firstFrame));
    const std::string firstCount = Showcase()->GetCounter()->GetText();
    ASSERT_EQ(firstCount.size(), 1u);
    EXPECT_GT(Count(first, 0, 16, 14, 40, White), 0);
    EXPECT_EQ(Count(first, 20, 16, 36, 40, White), 0);
    // The floor 40 % of the height below the centre, the post on the right.
    EXPECT_GT(Count(first, 8, 55, 40, 61, Yellow), 0);
    EXPECT_GT(Count(first, 60, 30, 90, 50, Yellow), 0);

    // Second sample, once the count has grown a digit and the sprite has
    // moved on: the other frame.
    std::vector<uint8_t> second;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline &&
           (Showcase()->GetCounter()->GetText().size() < 2 || sprite->GetCurrentFrameIndex() == firstFrame))
        second = Screen();
    ASSERT_NE(sprite->GetCurrentFrameIndex(), firstFrame);
    ASSERT_EQ(Showcase()->GetCounter()->GetText().size(), 2u);
    EXPECT_EQ(At(second, 48, 32), FrameColour(sprite->GetCurrentFrameIndex()));
    EXPECT_NE(At(second, 48, 32), At(first, 48, 32));
    EXPECT_GT(Count(second, 20, 16, 36, 40, White), 0);
    EXPECT_GT(Count(second, 8, 55, 40, 61, Yellow), 0);

    // Without the display the geometry goes.
    Showcase()->GetShowcaseLayer()->SetVisibleCollisionData(false);
    Screen();
    const std::vector<uint8_t> hidden = Screen();
    EXPECT_EQ(Count(hidden, 0, 0, 96, 64, Yellow), 0);
}

// A sprite just off the screen's edge is outside the viewport until the
// camera's field of view widens: at once, without another frame.
TEST_F(ShowcaseTest, TheFieldOfViewDecidesIsInViewportAtOnce) {
    Screen();
    ASSERT_NE(Showcase(), nullptr);
    Quarrow::Viewport* viewport = Showcase()->GetViewport(0);
    Quarrow::Sprite* sprite = Showcase()->GetSprite();
    Screen();
    EXPECT_TRUE(sprite->IsInViewport(viewport));
    sprite->SetPositionX(48.0f + kCell);
    Screen();
    EXPECT_FALSE(sprite->IsInViewport(viewport));
    viewport->GetCamera()->SetFOV(90.0f);
    EXPECT_TRUE(sprite->IsInViewport(viewport));
    viewport->GetCamera()->SetFOV(45.0f);
    EXPECT_FALSE(sprite->IsInViewport(viewport));
}

TEST_F(ShowcaseTest, AHundredPixelsInThreeColumnsGiveFramesThirtyThreeWide) {
    RenderingTest::PictureData picture(100, 10);
    picture.Fill(0, 255, 0, 255);
    ASSERT_TRUE(RenderingTest::WritePicture(folder.File("wide.png"), picture, RenderingTest::PictureKind::kPng));
    Core::SmartPointer<Quarrow::SpriteAnimation> animation = new ("Velmora_DemoGameTest", __LINE__)
        Quarrow::SpriteAnimation(folder.File("wide.png"), 3, 3, {0.1f, 0.1f});
    EXPECT_EQ(animation->GetFrameWidth(), 33);
    EXPECT_EQ(animation->GetFrameHeight(), 3);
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
