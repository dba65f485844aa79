/*
 * These tests drive a real window through the SDL event queue and check what comes out: callbacks,
 * flags, sizes, key and mouse state. Most event tests follow one path: install recording
 * callbacks, queue events by hand, call PAL::PumpMessages, then compare the recorded names with
 * the expected order. The pump's result matters as well, since false means that a quit was met.
 * The record and the veto switches are globals shared by the tests here, so they must be reset
 * before a test relies on them. The remaining tests cover window placement, the icon, teardown and
 * the lifetime of the GL driver.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <link.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Internal_Mouse.h"
#include "PAL_SDLSystemInput.h"
#include "PAL_Sanitizer.h"
#include "PAL_Window.h"
#include "WindowTest.h"

namespace {

using PAL::Window;

// What the callbacks saw, in order.
std::vector<std::string> g_calls;
// Commands whose callback vetoes.
bool g_vetoMinimize = false;
bool g_vetoMaximize = false;
bool g_vetoRestore = false;
bool g_vetoClose = false;

void Record(const std::string& call) { g_calls.push_back(call); }

// Clears the record and the vetoes first, because both are globals and outlive the test that set
// them. The lambdas capture nothing and read the veto switches when called, so a test may flip a
// switch after installing. Names ending in a question mark are requests that can be vetoed; the
// others are notices of something that has happened.
void InstallRecorder(Window& window) {
    g_calls.clear();
    g_vetoMinimize = g_vetoMaximize = g_vetoRestore = g_vetoClose = false;
    Window::Callbacks& callbacks = window.GetCallbacks();
    callbacks.minimizeCommand = [](Window*, uint8_t* veto) {
        Record("minimize?");
        *veto = g_vetoMinimize;
    };
    callbacks.maximizeCommand = [](Window*, uint8_t* veto) {
        Record("maximize?");
        *veto = g_vetoMaximize;
    };
    callbacks.restoreCommand = [](Window*, uint8_t* veto) {
        Record("restore?");
        *veto = g_vetoRestore;
    };
    callbacks.minimized = [](Window*) { Record("minimized"); };
    callbacks.maximized = [](Window*) { Record("maximized"); };
    callbacks.restored = [](Window*) { Record("restored"); };
    callbacks.sizing = [](Window*, int32_t width, int32_t height) {
        Record("sizing " + std::to_string(width) + "x" + std::to_string(height));
    };
    callbacks.shown = [](Window*, uint8_t shown) { Record(shown ? "shown" : "hidden"); };
    callbacks.paint = [](Window*) { Record("paint"); };
    callbacks.destroy = [](Window*) { Record("destroy"); };
    callbacks.activate = [](Window*, uint8_t active) { Record(active ? "active" : "inactive"); };
    window.SetCloseCallback([](Window*, uint8_t* veto) {
        Record("close?");
        *veto = g_vetoClose;
    });
}

// Looks without taking: SDL_PEEKEVENT leaves the events queued, so asking does not disturb a later
// pump. Only the first 64 user events are examined. If SDL reports an error the count is negative,
// the loop does not run and the answer is false.
bool IsUserEventQueued(int32_t code) {
    SDL_Event events[64];
    const int count = SDL_PeepEvents(events, 64, SDL_PEEKEVENT, SDL_USEREVENT, SDL_USEREVENT);
    for (int i = 0; i < count; ++i) {
        if (events[i].user.code == code)
            return true;
    }
    return false;
}

// User events serve as markers here. No recorder callback reports them, so whether one is still
// queued shows how far a pump got.
void PushUserEvent(int32_t code) {
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    event.user.code = code;
    SDL_PushEvent(&event);
}

void PushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

TEST(WindowPlacement, ClientIsCentredOnlyWhenTheAreaIsLargerBothWays) {
    struct Case {
        int32_t areaWidth;
        int32_t areaHeight;
        int32_t width;
        int32_t height;
        int32_t x;
        int32_t y;
    };
    // The offset is half the spare room, rounded down: 1920 - 1024 = 896 gives 448, and 1040 - 768
    // = 272 gives 136. With 3 spare pixels it is 1, with 1 spare pixel it is 0. The 2000x768 row
    // has room in width but none in height, so both coordinates stay 0 rather than only y.
    const Case cases[] = {
        {1920, 1040, 1024, 768, 448, 136},
        {1280, 1024, 1024, 768, 128, 128},
        {1027, 771, 1024, 768, 1, 1},
        {1025, 769, 1024, 768, 0, 0},
        {1024, 768, 1024, 768, 0, 0},
        {2000, 768, 1024, 768, 0, 0},
        {1024, 2000, 1024, 768, 0, 0},
        {800, 600, 1024, 768, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that the function writes both outputs, even where the expected
        // value is 0.
        int32_t x = -1;
        int32_t y = -1;
        PAL::ComputeWindowPosition(c.areaWidth, c.areaHeight, c.width, c.height, x, y);
        EXPECT_EQ(x, c.x) << c.areaWidth << "x" << c.areaHeight;
        EXPECT_EQ(y, c.y) << c.areaWidth << "x" << c.areaHeight;
    }
}

TEST_F(WindowTest, NewWindowIsHiddenCentredWithItsClientSize) {
    for (const auto& size : {std::pair<int32_t, int32_t>{640, 480}, {1024, 768}}) {
        Window window(size.first, size.second);
        ASSERT_NE(window.GetHandle(), nullptr) << SDL_GetError();
        const SDL_Rect area = UsableArea();
        // UsableArea starts from an empty rectangle and ignores SDL's result, so a zero width
        // means that no bounds were obtained.
        ASSERT_GT(area.w, 0);
        int32_t expectedX = 0;
        int32_t expectedY = 0;
        PAL::ComputeWindowPosition(area.w, area.h, size.first, size.second, expectedX, expectedY);
        int x = -1;
        int y = -1;
        SDL_GetWindowPosition(window.GetHandle(), &x, &y);
        // ComputeWindowPosition works relative to the area. The area's own origin has to be added,
        // as a panel at the top or left can move it away from 0,0.
        EXPECT_EQ(x, area.x + expectedX);
        EXPECT_EQ(y, area.y + expectedY);
        int32_t width = 0;
        int32_t height = 0;
        window.GetClientSize(width, height);
        EXPECT_EQ(width, size.first);
        EXPECT_EQ(height, size.second);

        const uint32_t flags = SDL_GetWindowFlags(window.GetHandle());
        EXPECT_TRUE(flags & SDL_WINDOW_HIDDEN);
        EXPECT_TRUE(flags & SDL_WINDOW_OPENGL);
        EXPECT_TRUE(flags & SDL_WINDOW_RESIZABLE);
        EXPECT_FALSE(flags & SDL_WINDOW_BORDERLESS);
        EXPECT_FALSE(window.IsVisible());
        EXPECT_TRUE(window.HasBorder());
        EXPECT_TRUE(window.HasCaption());
        EXPECT_TRUE(window.HasMinimizeBox());
        EXPECT_TRUE(window.HasMaximizeBox());
        EXPECT_TRUE(window.IsResizable());
        EXPECT_STREQ(window.GetTitle(), "");
        EXPECT_STREQ(window.GetIconPath(), "");
        EXPECT_EQ(window.GetPixelFormat(), 0);
        EXPECT_EQ(Window::FromHandle(window.GetHandle()), &window);
    }
}

TEST_F(WindowTest, StyleSwitchesKeepTheClientSize) {
    Window window(640, 480);
    ASSERT_NE(window.GetHandle(), nullptr);
    window.SetVisible(true);
    DiscardEvents();
    // One setter call, followed by the two SDL flags expected after it.
    struct Step {
        void (Window::*set)(bool);
        bool value;
        bool borderless;
        bool resizable;
    };
    // The steps build on each other, so their order matters. Without a border the window is not
    // resizable, even when SetResizable(true) is called, but the setting is remembered and returns
    // with the border. Without a caption the window is borderless too, yet it can still be
    // resizable. The minimize and maximize boxes change neither flag.
    const Step steps[] = {
        {&Window::SetBorder, false, true, false},      {&Window::SetResizable, true, true, false},
        {&Window::SetBorder, true, false, true},       {&Window::SetResizable, false, false, false},
        {&Window::SetCaption, false, true, false},     {&Window::SetResizable, true, true, true},
        {&Window::SetCaption, true, false, true},      {&Window::SetMaximizeBox, false, false, true},
        {&Window::SetMinimizeBox, false, false, true},
    };
    for (const Step& step : steps) {
        (window.*step.set)(step.value);
        const uint32_t flags = SDL_GetWindowFlags(window.GetHandle());
        EXPECT_EQ((flags & SDL_WINDOW_BORDERLESS) != 0, step.borderless);
        EXPECT_EQ((flags & SDL_WINDOW_RESIZABLE) != 0, step.resizable);
        int32_t width = 0;
        int32_t height = 0;
        // Checked after each step, since adding or removing decorations must not eat into the
        // client area.
        window.GetClientSize(width, height);
        EXPECT_EQ(width, 640);
        EXPECT_EQ(height, 480);
    }
    EXPECT_FALSE(window.HasMaximizeBox());
    EXPECT_FALSE(window.HasMinimizeBox());
    // The border setting was last switched on in the third step. Removing the caption made the
    // window borderless for a while but did not change that setting.
    EXPECT_TRUE(window.HasBorder());
}

TEST_F(WindowTest, VisibilityTitleSizeAndPosition) {
    Window window(320, 240);
    ASSERT_NE(window.GetHandle(), nullptr);
    window.SetVisible(true);
    EXPECT_TRUE(window.IsVisible());
    EXPECT_TRUE(SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_SHOWN);
    window.SetVisible(false);
    EXPECT_FALSE(window.IsVisible());
    EXPECT_TRUE(SDL_GetWindowFlags(window.GetHandle()) & SDL_WINDOW_HIDDEN);

    window.SetTitle("Velmora");
    EXPECT_STREQ(window.GetTitle(), "Velmora");
    EXPECT_STREQ(SDL_GetWindowTitle(window.GetHandle()), "Velmora");

    window.SetClientSize(400, 300);
    int32_t width = 0;
    int32_t height = 0;
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);

    window.SetPosition(10, 20);
    int32_t x = -1;
    int32_t y = -1;
    window.GetPosition(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);

    window.SetTopMost(true);
    window.SetTopMost(false);
    window.SetPixelFormat(7);
    EXPECT_EQ(window.GetPixelFormat(), 7);
}

TEST_F(WindowTest, IconIsLoadedFromItsPicture) {
    const std::string path = testing::TempDir() + "window_icon.bmp";
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(picture, nullptr);
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 200, 40, 40, 255));
    // SDL_SaveBMP returns 0 on success. The file must exist before SetIcon is given its path.
    ASSERT_EQ(SDL_SaveBMP(picture, path.c_str()), 0);
    SDL_FreeSurface(picture);

    Window window(320, 240);
    window.SetIcon(path.c_str());
    EXPECT_EQ(window.GetIconPath(), path);
    // A missing picture leaves the window without it but keeps the path.
    window.SetIcon("missing\\GameIcon.ico");
    EXPECT_STREQ(window.GetIconPath(), "missing\\GameIcon.ico");
    std::remove(path.c_str());
}

// The events are queued by hand without changing the SDL window, so the callbacks answer to the
// events alone. The move at the end has no entry in the expected list.
TEST_F(WindowTest, WindowEventsReachTheirCallbacks) {
    Window window(320, 240);
    ASSERT_NE(window.GetHandle(), nullptr);
    InstallRecorder(window);
    PushWindowEvent(window, SDL_WINDOWEVENT_SHOWN);
    PushWindowEvent(window, SDL_WINDOWEVENT_EXPOSED);
    PushWindowEvent(window, SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480);
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(window, SDL_WINDOWEVENT_HIDDEN);
    PushWindowEvent(window, SDL_WINDOWEVENT_MOVED, 5, 5);
    EXPECT_TRUE(PAL::PumpMessages());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"shown", "paint", "sizing 640x480", "active", "inactive",
                                                  "hidden"}));
}

TEST_F(WindowTest, SizeStateChangesAskTheirCommandFirst) {
    Window window(320, 240);
    ASSERT_NE(window.GetHandle(), nullptr);
    InstallRecorder(window);
    PushWindowEvent(window, SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(window, SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(window, SDL_WINDOWEVENT_MAXIMIZED);
    PushWindowEvent(window, SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(PAL::PumpMessages());
    // Each change appears as a pair, the question before the notice. Restoring asks restoreCommand
    // whether the window was minimized or maximized before.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"minimize?", "minimized", "restore?", "restored", "maximize?",
                                                  "maximized", "restore?", "restored"}));
}

TEST_F(WindowTest, VetoedSizeStateChangesAreUndoneWithoutNotice) {
    Window window(320, 240);
    ASSERT_NE(window.GetHandle(), nullptr);
    InstallRecorder(window);
    g_vetoMinimize = true;
    g_vetoMaximize = true;
    PushWindowEvent(window, SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(window, SDL_WINDOWEVENT_MAXIMIZED);
    // The window never left its normal state: the restore that undoing raises is no change.
    PushWindowEvent(window, SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(PAL::PumpMessages());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"minimize?", "maximize?"}));

    g_calls.clear();
    g_vetoMinimize = false;
    // A vetoed restore leaves the window minimized. The second minimize event is therefore no
    // change: it asks nothing, and the record ends at the restore question.
    g_vetoRestore = true;
    PushWindowEvent(window, SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(window, SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(window, SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(PAL::PumpMessages());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"minimize?", "minimized", "restore?"}));
}

TEST_F(WindowTest, CloseQuitsUnlessVetoed) {
    Window window(320, 240);
    ASSERT_NE(window.GetHandle(), nullptr);

    // Without a callback a close is a quit request.
    PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
    // The first pump consumes the quit, so the second returns true. A quit that stayed behind
    // would end every later pump as well.
    EXPECT_FALSE(PAL::PumpMessages());
    EXPECT_TRUE(PAL::PumpMessages());

    InstallRecorder(window);
    g_vetoClose = true;
    PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(PAL::PumpMessages());
    EXPECT_EQ(g_calls, std::vector<std::string>{"close?"});

    g_vetoClose = false;
    PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(PAL::PumpMessages());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"close?", "close?"}));
    // The window outlives the close.
    EXPECT_NE(window.GetHandle(), nullptr);

    // A callback that asks to quit itself, as the application's does: one
    // close is still one quit, and the next pump runs on.
    window.GetCallbacks().close = [](Window*, uint8_t*) { PAL::PostQuit(); };
    PushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(PAL::PumpMessages());
    EXPECT_TRUE(PAL::PumpMessages());
}

TEST_F(WindowTest, PumpStopsAtTheQuitAndLeavesWhatFollowsQueued) {
    Window window(320, 240);
    ASSERT_NE(window.GetHandle(), nullptr);
    InstallRecorder(window);
    SDL_Event space{};
    space.type = SDL_KEYDOWN;
    space.key.keysym.scancode = SDL_SCANCODE_SPACE;

    // Marker 1 lies before the quit and marker 2 after it, with a window event on each side. This
    // shows both that the pump handles what comes before the quit and that it does not reach past
    // it.
    PushUserEvent(1);
    PushWindowEvent(window, SDL_WINDOWEVENT_SHOWN);
    SDL_PushEvent(&space);
    PushQuit();
    PushUserEvent(2);
    PushWindowEvent(window, SDL_WINDOWEVENT_EXPOSED);

    EXPECT_FALSE(PAL::PumpMessages());
    EXPECT_EQ(g_calls, std::vector<std::string>{"shown"});
    PAL::KeyStates keys{};
    PAL::SDLSystemInput::GetInstance().ReadKeyStates(keys);
    // The key table is indexed by key code, not by SDL scancode: the space bar is found at 0x20.
    EXPECT_EQ(keys[0x20], 1);
    EXPECT_FALSE(IsUserEventQueued(1));
    EXPECT_TRUE(IsUserEventQueued(2));

    EXPECT_TRUE(PAL::PumpMessages());
    EXPECT_FALSE(IsUserEventQueued(2));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"shown", "paint"}));

    // The key state lives in the shared input instance, so the key is released again for tests
    // that run later in the same process.
    space.type = SDL_KEYUP;
    SDL_PushEvent(&space);
    EXPECT_TRUE(PAL::PumpMessages());
}

TEST_F(WindowTest, PostQuitEndsTheNextPump) {
    PAL::PostQuit();
    EXPECT_FALSE(PAL::PumpMessages());
    EXPECT_TRUE(PAL::PumpMessages());
}

TEST_F(WindowTest, DestoryDetachesTheRenderingContextOnce) {
    Window window(320, 240);
    ASSERT_NE(window.GetHandle(), nullptr);
    InstallRecorder(window);
    SDL_GLContext context = SDL_GL_CreateContext(window.GetHandle());
    ASSERT_NE(context, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_GL_MakeCurrent(window.GetHandle(), context), 0);
    window.SetPixelFormat(3);

    // Kept aside because GetHandle returns null after Destory, while the lookup by the old handle
    // still has to be tried.
    const PAL::WindowHandle handle = window.GetHandle();
    window.Destory();
    EXPECT_EQ(window.GetHandle(), nullptr);
    EXPECT_EQ(window.GetPixelFormat(), 0);
    // Destory only detaches the context from the thread. The context still belongs to the test,
    // which deletes it below.
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_EQ(g_calls, std::vector<std::string>{"destroy"});
    EXPECT_EQ(Window::FromHandle(handle), nullptr);
    SDL_GL_DeleteContext(context);

    // Calls on a destroyed window do nothing.
    window.Destory();
    window.SetTitle("gone");
    window.SetBorder(false);
    // The values start at -1 so that the zeros checked below must have been written by
    // GetClientSize.
    int32_t width = -1;
    int32_t height = -1;
    window.GetClientSize(width, height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(g_calls, std::vector<std::string>{"destroy"});
}

TEST_F(WindowTest, EventsOfADestroyedWindowAreDropped) {
    uint32_t windowId = 0;
    {
        // The inner scope destroys the window but keeps its id. A close without a callback would
        // count as a quit, so a pump that returns true shows that the event was dropped.
        Window window(320, 240);
        ASSERT_NE(window.GetHandle(), nullptr);
        windowId = SDL_GetWindowID(window.GetHandle());
    }
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&event);
    EXPECT_TRUE(PAL::PumpMessages());
}

TEST_F(WindowTest, MouseFollowsPumpedEventsAndTheSystemCursorOutside) {
    Window window(320, 240);
    ASSERT_NE(window.GetHandle(), nullptr);
    PAL::ClientRectangle client;
    ASSERT_TRUE(PAL::SDLSystemInput::GetInstance().GetClientRectangle(window.GetHandle(), client));
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window.GetHandle(), &x, &y);
    EXPECT_EQ(client.x, x);
    EXPECT_EQ(client.y, y);
    EXPECT_EQ(client.width, 320);
    EXPECT_EQ(client.height, 240);

    Core::SmartPointer<Input::Mouse> mouse = Input::MouseImp::Create();
    mouse->SetWindow(window.GetHandle());
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(window.GetHandle());
    motion.motion.x = 30;
    motion.motion.y = 40;
    SDL_PushEvent(&motion);
    ASSERT_TRUE(PAL::PumpMessages());
    // Past the start-up latch: the first frame may be held back, never the second.
    mouse->Update();
    mouse->Update();
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.windowID = motion.motion.windowID;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 30;
    press.button.y = 40;
    SDL_PushEvent(&press);
    ASSERT_TRUE(PAL::PumpMessages());
    mouse->Update();

    int32_t clientX = -1;
    int32_t clientY = -1;
    mouse->GetPositionXY(clientX, clientY);
    EXPECT_EQ(clientX, 30);
    // The mouse counts y upwards from the bottom row, while SDL counts down from the top. In a
    // client area 240 high, SDL row 40 becomes 239 - 40 = 199.
    EXPECT_EQ(clientY, 239 - 40);
    EXPECT_TRUE(mouse->IsInWindow());
    EXPECT_TRUE(mouse->IsTriggered(0));

    press.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&press);
    PAL::PumpMessages();

    // A cursor that leaves the window sends it no events: the system cursor
    // is still the position, clamped to the client area and outside it. (The
    // pointer is moved here only, so that no test running beside this one
    // sees it move.)
    ASSERT_GE(x, 30);
    SDL_WarpMouseGlobal(x - 30, y + 100);
    ASSERT_TRUE(PAL::PumpMessages());
    mouse->Update();
    mouse->GetPositionXY(clientX, clientY);
    // The cursor is at client x -30, which is clamped to 0. Row 100 is within the height and only
    // flipped: 239 - 100 = 139.
    EXPECT_EQ(clientX, 0);
    EXPECT_EQ(clientY, 139);
    EXPECT_FALSE(mouse->IsInWindow());
}

// Walks the shared objects loaded in this process and looks for a name ending in "_dri.so". The
// lambda has to be free of captures to serve as a C callback, so the result travels through the
// void pointer.
bool IsGLDriverLoaded() {
    bool loaded = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            const std::string suffix = "_dri.so";
            // The length test comes first because the subtraction is unsigned and would wrap for
            // names shorter than the suffix.
            if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                *static_cast<bool*>(found) = true;
            // Zero continues the walk; any other value would end it.
            return 0;
        },
        &loaded);
    return loaded;
}

// Under the sanitizers Mesa's driver must outlive the display connection,
// which SDL closes at exit: unloaded before the leak check, the blocks it
// still holds would be reported as leaks of an unknown module, on the
// processors where it keeps some.
TEST_F(WindowTest, GLDriverOutlivesTheDisplayUnderSanitizers) {
#ifndef QUARROW_ADDRESS_SANITIZER
    GTEST_SKIP() << "only sanitizer builds keep the driver";
#endif
    // In this style the child process runs the test program afresh instead of continuing from a
    // fork, so it does not inherit SDL or display state from earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child closes its window before SDL_Quit, then reports whether the driver is still
    // loaded. Both the exit code and the text on stderr must match. std::_Exit ends the child
    // without running exit handlers or static destructors.
    EXPECT_EXIT(
        {
            {
                Window window(64, 48);
                if (!window.GetHandle() || !IsGLDriverLoaded()) {
                    std::fprintf(stderr, "a GL window did not load Mesa's driver\n");
                    std::_Exit(2);
                }
            }
            SDL_Quit();
            std::fprintf(stderr, "driver %s\n", IsGLDriverLoaded() ? "kept" : "unloaded");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "driver kept");
}

}  // namespace
