/*
 * Runs a whole application with its window, renderer and input devices, and checks what it sets
 * up, how it paces frames and how it enters and leaves full screen. The application is reached
 * through static accessors, so a test holds one at a time and releases it before building the
 * next. Tests that must record or refuse a display mode install a fake service before the
 * application is built, because a full-screen start asks for its mode during construction. Frame
 * pacing is judged by the number of idle steps and by the measured rate.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>

#include "Engine_RenderingApplication.h"
#include "FakeDisplayModeService.h"
#include "PAL_Window.h"
#include "Renderer_AdapterInformation.h"

namespace {

using Engine::ApplicationSettings;
using Engine::RenderingApplication;
using RenderingTest::FakeDisplayModeService;
using RenderingTest::ScopedDisplayModeService;

// Asks SDL for the flag, so the answer does not depend on what the window class remembers.
bool IsTopMost(const PAL::Window& window) {
    return (SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_ALWAYS_ON_TOP) != 0;
}

// Sets the fields the tests rely on for a windowed start. Fields not named here keep the defaults
// of ApplicationSettings.
ApplicationSettings Windowed(int32_t width, int32_t height) {
    ApplicationSettings settings;
    settings.width = width;
    settings.height = height;
    settings.refreshRate = 60;
    settings.samples = 0;
    settings.fullScreen = false;
    settings.verticalSync = false;
    return settings;
}

// Counts the idle steps of the frame limiter.
class CountingApplication : public RenderingApplication {
public:
    using RenderingApplication::RenderingApplication;
    // Counts first and then passes the call on, so that the limiter still waits in the way it does
    // without the counter.
    void Idle() override {
        ++idleCalls;
        RenderingApplication::Idle();
    }
    int idleCalls = 0;
};

class RenderingApplicationTest : public testing::Test {
protected:
    void Build(const ApplicationSettings& settings) {
        application = new ("Engine_RenderingApplicationTest", __LINE__) CountingApplication(settings);
    }
    // Runs after the test body has ended. Locals of the body, such as an installed fake display,
    // are gone by then, so an application still held here outlives them.
    void TearDown() override { application = nullptr; }

    Core::SmartPointer<CountingApplication> application;
};

TEST_F(RenderingApplicationTest, ConstructionBuildsEverythingWithTheDefaults) {
    Build(Windowed(320, 240));
    EXPECT_EQ(RenderingApplication::GetInstance(), application.Get());
    EXPECT_EQ(Engine::Application::GetInstance(), application.Get());
    ASSERT_NE(RenderingApplication::GetFontCache(), nullptr);
    EXPECT_TRUE(RenderingApplication::GetFontCache()->IsEmpty());
    // The two defaults belong together: 1000 frames a second leave 1000 / 1000 = 1 ms for a frame.
    EXPECT_EQ(application->GetFrameRate(), 1000.0);
    EXPECT_EQ(application->GetFrameTime(), 1.0);
    EXPECT_FALSE(application->IsFrameLimited());
    EXPECT_EQ(application->GetMeasuredFrameRate(), 0.0);
    EXPECT_TRUE(application->resourceBasePath.empty());

    ASSERT_NE(application->GetRenderer(), nullptr);
    // A count of 1 means the application is the sole owner, so the renderer goes away with it. The
    // mouse and keyboard below follow the same rule.
    EXPECT_EQ(application->GetRenderer()->GetReferenceCount(), 1);
    EXPECT_EQ(Renderer::IRenderer::GetInstance().Get(), application->GetRenderer());
    ASSERT_NE(application->GetMouse(), nullptr);
    EXPECT_EQ(application->GetMouse()->GetReferenceCount(), 1);
    ASSERT_NE(application->GetKeyboard(), nullptr);
    EXPECT_EQ(application->GetKeyboard()->GetReferenceCount(), 1);
    // Two holders share the adapter while the application lives. The destruction test expects this
    // count to fall back to 0.
    EXPECT_EQ(Renderer::Adapter::GetHolderCount(), 2);

    PAL::Window& window = *application->GetWindow();
    EXPECT_TRUE(window.IsVisible());
    EXPECT_FALSE(window.IsResizable());
    EXPECT_FALSE(window.HasMaximizeBox());
    EXPECT_TRUE(window.HasBorder());
    int32_t width = 0;
    int32_t height = 0;
    // The client size leaves out the border, so it has to equal the requested size exactly.
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);

    const Renderer::RendererSettings settings = application->GetRenderer()->GetSettings();
    EXPECT_EQ(settings.width, 320);
    EXPECT_EQ(settings.refreshRate, 60);
    EXPECT_EQ(settings.depthBits, 24);
    EXPECT_EQ(settings.stencilBits, 8);
    EXPECT_EQ(settings.window, &window);
    EXPECT_FALSE(application->IsFullScreen());
}

TEST_F(RenderingApplicationTest, DestructionReleasesEverything) {
    Build(Windowed(320, 240));
    Core::SmartPointer<Engine::BitmapFont> font;
    RenderingApplication::GetFontCache()->GetFont(font, "DefaultFont");
    // One reference is the cache's and one is the test's. Destroying the application removes the
    // cache's share, and the font lives on through the test's pointer.
    EXPECT_EQ(font->GetReferenceCount(), 2);
    application = nullptr;
    EXPECT_EQ(font->GetReferenceCount(), 1);
    EXPECT_EQ(RenderingApplication::GetInstance(), nullptr);
    EXPECT_EQ(RenderingApplication::GetFontCache(), nullptr);
    EXPECT_FALSE(Renderer::IRenderer::GetInstance());
    EXPECT_EQ(Renderer::Adapter::GetHolderCount(), 0);
}

TEST_F(RenderingApplicationTest, FrameRateSetsTheFrameTime) {
    Build(Windowed(320, 240));
    application->SetFrameRate(60.0);
    EXPECT_EQ(application->GetFrameRate(), 60.0);
    // Frame time is in milliseconds: 1000 / 60 is about 16.67.
    EXPECT_DOUBLE_EQ(application->GetFrameTime(), 1000.0 / 60.0);
}

TEST_F(RenderingApplicationTest, WithoutTheLimiterEndFrameNeverIdles) {
    Build(Windowed(320, 240));
    // With the limiter on, this rate would stretch the frame to a full second. Without it EndFrame
    // returns at once, and the measured rate lies above 1.
    application->SetFrameRate(1.0);
    application->BeginFrame();
    application->EndFrame();
    EXPECT_EQ(application->idleCalls, 0);
    EXPECT_GT(application->GetMeasuredFrameRate(), 1.0);
}

TEST_F(RenderingApplicationTest, LimiterIdlesUntilTheFrameTimeHasPassed) {
    Build(Windowed(320, 240));
    // A quarter of a second is far longer than one frame's work.
    application->SetFrameRate(4.0);
    // Setting a rate does not switch the limiter on; it needs this call too.
    application->SetFrameLimit(true);
    EXPECT_TRUE(application->IsFrameLimited());
    application->BeginFrame();
    application->EndFrame();
    EXPECT_GT(application->idleCalls, 0);
    // The frame lasted at least its 250 ms.
    EXPECT_LE(application->GetMeasuredFrameRate(), 4.0);
    EXPECT_GT(application->GetMeasuredFrameRate(), 0.0);
}

TEST_F(RenderingApplicationTest, SetFullScreenTogglesOnlyOnAChange) {
    FakeDisplayModeService display({{1024, 768, 32, 60}});
    ScopedDisplayModeService installed(display);
    Build(Windowed(640, 480));
    // The window is already windowed, so the request must end before any mode is even tested.
    application->SetFullScreen(false);
    EXPECT_TRUE(display.tested.empty());
    EXPECT_FALSE(application->IsFullScreen());

    application->SetFullScreen(true);
    EXPECT_EQ(display.switched.size(), 1u);
    EXPECT_TRUE(application->IsFullScreen());
    // A repeated request leaves the count at one switch. A second switch would also need a second
    // restore.
    application->SetFullScreen(true);
    EXPECT_EQ(display.switched.size(), 1u);

    application->ToggleFullScreen();
    EXPECT_FALSE(application->IsFullScreen());
    EXPECT_EQ(display.restoreCount, 1);
}

TEST_F(RenderingApplicationTest, VerticalSyncForwardsToTheRenderer) {
    Build(Windowed(320, 240));
    application->SetVSync(true);
    EXPECT_TRUE(application->GetVSync());
    EXPECT_TRUE(application->GetRenderer()->GetVSync());
    application->SetVSync(false);
    EXPECT_FALSE(application->GetVSync());
}

TEST_F(RenderingApplicationTest, GameSettingsStartFullScreenWithVerticalSync) {
    // Size, refresh rate and samples stay at their defaults here, and no fake is installed, so the
    // mode goes to the test server's own display.
    ApplicationSettings settings;
    settings.fullScreen = true;
    settings.verticalSync = true;
    Build(settings);
    EXPECT_TRUE(application->IsFullScreen());
    EXPECT_TRUE(application->GetVSync());
    EXPECT_FALSE(application->GetWindow()->HasBorder());
    application->BeginFrame();
    application->EndFrame();
}

TEST_F(RenderingApplicationTest, FullScreenTheDisplayRefusesKeepsABorderedWindow) {
    // Smaller than the test screen, so that a windowed start is centred.
    Build(Windowed(640, 480));
    // Records where a windowed start puts a window of this size. The refused full-screen start
    // below has to land on the same spot.
    int32_t windowedX = 0;
    int32_t windowedY = 0;
    application->GetWindow()->GetPosition(windowedX, windowedY);
    application = nullptr;

    FakeDisplayModeService display({{640, 480, 32, 60}});
    display.acceptModes = false;
    ScopedDisplayModeService installed(display);
    ApplicationSettings settings = Windowed(640, 480);
    settings.fullScreen = true;
    Build(settings);
    // The mode was asked about and turned down, so no switch may follow.
    EXPECT_FALSE(display.tested.empty());
    EXPECT_TRUE(display.switched.empty());
    EXPECT_FALSE(application->IsFullScreen());
    EXPECT_FALSE(application->GetRenderer()->GetSettings().fullScreen);

    PAL::Window& window = *application->GetWindow();
    EXPECT_TRUE(window.HasBorder());
    EXPECT_FALSE(IsTopMost(window));
    int32_t width = 0;
    int32_t height = 0;
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    int32_t x = 0;
    int32_t y = 0;
    window.GetPosition(x, y);
    // Guards the two comparisons after it: if the windowed start also sat at 0, a window left in
    // the corner would pass unnoticed.
    EXPECT_GT(windowedX, 0);
    EXPECT_EQ(x, windowedX);
    EXPECT_EQ(y, windowedY);
}

TEST_F(RenderingApplicationTest, OnlyAGrantedFullScreenWindowIsBorderlessAtTheCornerAndTopMost) {
    // The test server's own display takes the mode; a fake one refuses it.
    const struct {
        const char* name;
        bool displayRefuses;
    } rows[] = {
        {"granted", false},
        {"refused", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        FakeDisplayModeService refusing({{1024, 768, 32, 60}});
        refusing.acceptModes = false;
        // Stays empty in the granted row, so the display in place is used there. Being declared
        // after the fake, it is destroyed before the object it refers to.
        std::optional<ScopedDisplayModeService> installed;
        if (row.displayRefuses)
            installed.emplace(refusing);
        ApplicationSettings settings;
        settings.fullScreen = true;
        Build(settings);
        const bool granted = !row.displayRefuses;
        ASSERT_EQ(application->IsFullScreen(), granted);

        // SDL's own record of the window, not the window class's flags.
        SDL_Window* handle = application->GetWindow()->GetHandle();
        const Uint32 flags = SDL_GetWindowFlags(handle);
        EXPECT_EQ((flags & SDL_WINDOW_BORDERLESS) != 0, granted);
        EXPECT_EQ((flags & SDL_WINDOW_ALWAYS_ON_TOP) != 0, granted);
        EXPECT_NE(flags & SDL_WINDOW_SHOWN, 0u);
        if (granted) {
            // Starting at -1 makes sure that a 0 read below was written by SDL.
            int x = -1;
            int y = -1;
            SDL_GetWindowPosition(handle, &x, &y);
            EXPECT_EQ(x, 0);
            EXPECT_EQ(y, 0);
        }
        // Releases the application while the row's fake still exists, and before the next row
        // builds another.
        application = nullptr;
    }
}

TEST_F(RenderingApplicationTest, ClosingTheWindowEndsTheFrameLoop) {
    Build(Windowed(320, 240));
    // Shows that building the application leaves no pending end of the loop, so the false below
    // comes from the close handler.
    EXPECT_TRUE(PAL::PumpMessages());
    // Calls the handler directly in place of a close event from the window system.
    RenderingApplication::OnWindowClose(application->GetWindow(), nullptr);
    EXPECT_FALSE(PAL::PumpMessages());
}

}  // namespace
