/*
 * Runs whole applications through the frame loop and compares the calls they log with an expected
 * sequence. A factory function fills the smart pointer, the loop repeats BeginFrame, Update and
 * EndFrame until a quit is seen, and then Shutdown and the deletion follow. The application is
 * gone once RunApplication returns, so it leaves its findings in globals, which the fixtures
 * reset. The windowed test quits through an SDL close event, and the last test enters through
 * ApplicationMain, which calls the global CreateApplication.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "Core_Core.h"
#include "Engine_Application.h"
#include "Engine_RenderingWindow.h"
#include "WindowTest.h"

namespace {

// Every call the frame loop made, in order, and what the core said at the
// application's deletion.
std::vector<std::string> g_log;
bool g_coreUpAtDeletion = false;
bool g_instanceAtDeletion = false;

// Records the frame loop's calls and asks to quit in a chosen frame.
class RecordingApplication : public Engine::Application {
public:
    explicit RecordingApplication(int quitFrame) : quitFrame(quitFrame) {}
    // Records whether the core is still up and the instance still registered, which shows that the
    // application is deleted before either goes away.
    ~RecordingApplication() override {
        g_log.push_back("deleted");
        g_coreUpAtDeletion = Core::IsInitialized();
        g_instanceAtDeletion = Engine::Application::GetInstance() == this;
    }

    void BeginFrame() override { g_log.push_back("BeginFrame"); }
    void Update() override {
        ++frame;
        g_log.push_back(Core::IsInitialized() ? "Update" : "Update without core");
        // The count is raised first, so frames start at 1 and a quitFrame of 0 never quits.
        if (frame == quitFrame)
            Quit();
    }
    void EndFrame() override { g_log.push_back("EndFrame"); }
    void Shutdown() override { g_log.push_back("Shutdown"); }

private:
    int frame = 0;
    int quitFrame;
};

std::vector<std::string> Frames(int count) {
    std::vector<std::string> calls;
    for (int i = 0; i < count; ++i)
        calls.insert(calls.end(), {"BeginFrame", "Update", "EndFrame"});
    return calls;
}

// A count of 3 gives nine frame calls, then "Shutdown" and "deleted"; a count of 0 leaves just
// those two.
std::vector<std::string> FramesThenShutdown(int count) {
    std::vector<std::string> calls = Frames(count);
    calls.insert(calls.end(), {"Shutdown", "deleted"});
    return calls;
}

Core::SmartPointer<Engine::Application>& CreateQuittingInThirdFrame(Core::SmartPointer<Engine::Application>& app,
                                                                    const char*) {
    app = new ("Engine_ApplicationTest", __LINE__) RecordingApplication(3);
    return app;
}

// Leaves the pointer empty, the case of a game that makes no application.
Core::SmartPointer<Engine::Application>& CreateNothing(Core::SmartPointer<Engine::Application>& app, const char*) {
    return app;
}

// The demo's shape: a 1024 x 768 window whose close quits.
class WindowedApplication : public RecordingApplication {
public:
    // Passes 0 so that the recording base never quits, leaving the window's close as the only way
    // out.
    WindowedApplication() : RecordingApplication(0), window(1024, 768) {
        window.SetCloseCallback([](PAL::Window*, uint8_t*) { Engine::Application::GetInstance()->Quit(); });
        window.SetVisible(true);
    }

    void Update() override {
        RecordingApplication::Update();
        // Counts for itself, as the base's counter is private. Pushed during the second update,
        // the close is read when the third pass begins.
        if (++frames == 2)
            closeRequested = PushClose();
    }

    Engine::RenderingWindow window;
    bool closeRequested = false;

private:
    bool PushClose() {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        // The event names its window by ID, which is how the close finds its way to this one.
        event.window.windowID = SDL_GetWindowID(window.GetHandle());
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        return SDL_PushEvent(&event) == 1;
    }

    int frames = 0;
};

// Does not own the application and dangles once the run has ended, so the test reads only the
// saved position.
WindowedApplication* g_windowed = nullptr;
int g_windowX = -1;
int g_windowY = -1;

Core::SmartPointer<Engine::Application>& CreateWindowed(Core::SmartPointer<Engine::Application>& app, const char*) {
    g_windowed = new ("Engine_ApplicationTest", __LINE__) WindowedApplication();
    app = g_windowed;
    // Read while the window exists; after the run there is nothing left to ask.
    SDL_GetWindowPosition(g_windowed->window.GetHandle(), &g_windowX, &g_windowY);
    return app;
}

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        g_coreUpAtDeletion = false;
        g_instanceAtDeletion = false;
        // Pumping first moves waiting system events into SDL's queue, so the flush drops them too
        // and no leftover quit ends the next run early.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
};

TEST_F(ApplicationTest, QuitInUpdateEndsTheLoopAfterThatFrame) {
    EXPECT_EQ(Engine::RunApplication("ignored", &CreateQuittingInThirdFrame), 0);
    EXPECT_EQ(g_log, FramesThenShutdown(3));
    EXPECT_TRUE(g_coreUpAtDeletion);
    EXPECT_TRUE(g_instanceAtDeletion);
    EXPECT_FALSE(Core::IsInitialized());
    EXPECT_EQ(Engine::Application::GetInstance(), nullptr);
}

TEST_F(ApplicationTest, QuitRequestedBeforeTheLoopRunsNoFrame) {
    // Posted after SetUp's flush, which would otherwise have removed it.
    PAL::PostQuit();
    EXPECT_EQ(Engine::RunApplication("", &CreateQuittingInThirdFrame), 0);
    EXPECT_EQ(g_log, FramesThenShutdown(0));
}

TEST_F(ApplicationTest, NoApplicationRunsNothing) {
    EXPECT_EQ(Engine::RunApplication("", &CreateNothing), 0);
    // Not even "Shutdown" is logged, as there is no object to call it on.
    EXPECT_TRUE(g_log.empty());
    EXPECT_FALSE(Core::IsInitialized());
}

TEST_F(ApplicationTest, CommandLineJoinsTheArgumentsAfterTheProgramName) {
    char program[] = "velmora";
    char first[] = "-a";
    char second[] = "b c";
    char* arguments[] = {program, first, second};
    EXPECT_EQ(Engine::JoinCommandLine(1, arguments), "");
    // Arguments are joined by single spaces without quotes, so "b c" can no longer be told from
    // two arguments.
    EXPECT_EQ(Engine::JoinCommandLine(3, arguments), "-a b c");
}

class WindowedApplicationTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        g_log.clear();
        g_windowed = nullptr;
    }
};

TEST_F(WindowedApplicationTest, ClosingTheWindowEndsTheLoopOnce) {
    EXPECT_EQ(Engine::RunApplication("", &CreateWindowed), 0);
    // The close arrived at the top of the third pass.
    EXPECT_EQ(g_log, FramesThenShutdown(2));
    EXPECT_TRUE(g_coreUpAtDeletion);
    EXPECT_FALSE(Core::IsInitialized());

    // The client area was centred by the placement rule.
    const SDL_Rect area = UsableArea();
    int32_t x = 0;
    int32_t y = 0;
    // The result is relative to the usable area, so the area's own origin is added before
    // comparing with the screen position.
    PAL::ComputeWindowPosition(area.w, area.h, 1024, 768, x, y);
    EXPECT_EQ(g_windowX, area.x + x);
    EXPECT_EQ(g_windowY, area.y + y);

    // The callback's quit request and the window's own make one quit: none
    // is left to end a later pump.
    SDL_Event events[4];
    // Peeking counts the quit events without removing them.
    EXPECT_EQ(SDL_PeepEvents(events, 4, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 0);
}

}  // namespace

// The game's entry: here the recording application, quitting in frame 2.
Core::SmartPointer<Engine::Application>& CreateApplication(Core::SmartPointer<Engine::Application>& application,
                                                           const char* commandLine) {
    // Logged before the application exists, so the command line stands ahead of the first frame in
    // the expected list.
    g_log.push_back(std::string("CreateApplication ") + commandLine);
    application = new ("Engine_ApplicationTest", __LINE__) RecordingApplication(2);
    return application;
}

namespace {

TEST_F(ApplicationTest, ApplicationMainRunsTheGamesApplication) {
    EXPECT_EQ(ApplicationMain("--window"), 0);
    std::vector<std::string> expected{"CreateApplication --window"};
    const std::vector<std::string> rest = FramesThenShutdown(2);
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(g_log, expected);
}

}  // namespace
