/*
 * Creates a renderer in windowed and full-screen mode and checks that settings, window state,
 * display mode and cleared pixels agree. Each test creates its own renderer, because size and
 * starting mode are what it varies. The last two install a fake display service before creation,
 * so that mode switches and restores can be refused or counted.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "FakeDisplayModeService.h"
#include "PAL_Window.h"
#include "RendererFixture.h"

namespace {

using namespace Renderer;
using RenderingTest::FakeDisplayModeService;
using RenderingTest::RendererFixture;
using RenderingTest::Rgb;
using RenderingTest::ScopedDisplayModeService;

// The tests run on a 1024 × 768 screen, the display's only mode.
constexpr int32_t kScreenWidth = 1024;
constexpr int32_t kScreenHeight = 768;

bool IsFullScreenWindow(const PAL::Window& window) {
    return (SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_FULLSCREEN) != 0;
}

// The window system applies size changes through events.
void SettleWindow() {
    // Ten passes of at least 10 ms give the window system about 100 ms to deliver the events of a
    // mode change.
    for (int pass = 0; pass < 10; ++pass) {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
}

class RendererDisplayTest : public RendererFixture {
protected:
    // Left empty so that no renderer exists before the test body chooses its size and mode.
    void SetUp() override {}
};

TEST_F(RendererDisplayTest, StartsWindowedOnTheWholeScreenAndClears) {
    CreateRenderer(kScreenWidth, kScreenHeight, false);
    EXPECT_FALSE(renderer->GetSettings().fullScreen);
    EXPECT_FALSE(IsFullScreenWindow(*window));
    renderer->ClearAll(Math::Color(0.0f, 1.0f, 0.0f, 1.0f), 1.0f, 0);
    const std::vector<uint8_t> pixels = ReadBack();
    EXPECT_EQ(PixelAt(pixels, 0, 0), (Rgb{0, 255, 0}));
    EXPECT_EQ(PixelAt(pixels, kScreenWidth - 1, kScreenHeight - 1), (Rgb{0, 255, 0}));
}

TEST_F(RendererDisplayTest, StartsFullScreenAndClears) {
    CreateRenderer(kScreenWidth, kScreenHeight, true);
    EXPECT_TRUE(renderer->GetSettings().fullScreen);
    EXPECT_TRUE(IsFullScreenWindow(*window));
    EXPECT_TRUE(Adapter::GetInstance()->IsDisplayModeSwitched());
    renderer->ClearAll(Math::Color(1.0f, 0.0f, 1.0f, 1.0f), 1.0f, 0);
    const std::vector<uint8_t> pixels = ReadBack();
    EXPECT_EQ(PixelAt(pixels, 0, 0), (Rgb{255, 0, 255}));
    EXPECT_EQ(PixelAt(pixels, kScreenWidth / 2, kScreenHeight / 2), (Rgb{255, 0, 255}));
    renderer->Present();
}

TEST_F(RendererDisplayTest, ToggleFullScreenRoundTrips) {
    CreateRenderer(640, 480, false);
    // Requested before the first toggle, so the checks after each switch show that the setting
    // survives both directions.
    renderer->SetVSync(true);

    renderer->ToggleFullScreen();
    SettleWindow();
    EXPECT_TRUE(renderer->GetSettings().fullScreen);
    EXPECT_TRUE(IsFullScreenWindow(*window));
    EXPECT_FALSE(window->HasBorder());
    EXPECT_TRUE(window->IsVisible());
    EXPECT_TRUE(renderer->GetVSync());

    renderer->ToggleFullScreen();
    SettleWindow();
    EXPECT_FALSE(renderer->GetSettings().fullScreen);
    EXPECT_FALSE(IsFullScreenWindow(*window));
    EXPECT_TRUE(window->HasBorder());
    int32_t width = 0;
    int32_t height = 0;
    window->GetClientSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    EXPECT_FALSE(Adapter::GetInstance()->IsDisplayModeSwitched());
    EXPECT_TRUE(renderer->GetVSync());
}

TEST_F(RendererDisplayTest, RefusedModeKeepsTheRendererWindowed) {
    FakeDisplayModeService display({{kScreenWidth, kScreenHeight, 32, 60}});
    // Set before creation, because the renderer already asks for full screen while it is being
    // created.
    display.acceptModes = false;
    ScopedDisplayModeService installed(display);
    CreateRenderer(640, 480, true);
    EXPECT_FALSE(renderer->GetSettings().fullScreen);

    renderer->ToggleFullScreen();
    EXPECT_FALSE(renderer->GetSettings().fullScreen);
    EXPECT_TRUE(display.switched.empty());
    EXPECT_TRUE(window->HasBorder());
    EXPECT_TRUE(window->IsVisible());
    DestroyRenderer();
    // No switch succeeded, so there is nothing to restore: neither the refusals nor the
    // destruction may count as a restore.
    EXPECT_EQ(display.restoreCount, 0);
}

TEST_F(RendererDisplayTest, FullScreenRendererRestoresTheDesktopOnceAsItGoes) {
    FakeDisplayModeService display({{800, 600, 32, 60}, {kScreenWidth, kScreenHeight, 32, 60}});
    ScopedDisplayModeService installed(display);
    CreateRenderer(800, 600, true);
    EXPECT_TRUE(renderer->GetSettings().fullScreen);
    // Asserted, not just expected, because the next line reads element 0.
    ASSERT_EQ(display.switched.size(), 1u);
    EXPECT_EQ(display.switched[0], (DisplayMode{800, 600, 32, 60}));
    // Destroyed while the fake is still installed, so that the restore is counted there.
    DestroyRenderer();
    EXPECT_EQ(display.restoreCount, 1);
}

}  // namespace
