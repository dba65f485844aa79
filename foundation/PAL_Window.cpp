#include "PAL_Window.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "PAL_Error.h"
#include "PAL_Picture.h"
#include "PAL_Platform.h"
#include "PAL_SDLSystemInput.h"
#include "PAL_Sanitizer.h"
#include "PAL_XDisplay.h"

#ifdef QUARROW_ADDRESS_SANITIZER
#include <dlfcn.h>
#endif

namespace PAL {
namespace {

// Name under which an SDL window carries its PAL::Window.
constexpr const char* kWindowDataName = "PAL::Window";

// SDL stays up for the rest of the process once a part of it is started, and
// is shut down at exit, so that what it holds of the system is released.
void ShutDownSdlAtExit() {
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    std::atexit(SDL_Quit);
}

// Sanitizer builds only. Mesa unloads its driver when the last window or GL
// context goes, before LeakSanitizer looks at exit; blocks the driver still
// holds then show as leaks from an unknown module that no suppression can
// name. Pinned before SDL loads it, the driver stays, its blocks stay
// reachable, and every leak reported is ours.
void KeepGLDriverResident() {
#ifdef QUARROW_ADDRESS_SANITIZER
    for (const char* driver : {"swrast_dri.so", "kms_swrast_dri.so"}) {
        const std::string path = std::string(QUARROW_GL_DRIVER_DIRECTORY) + "/" + driver;
        dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
#endif
}

// Drivers that draw where nobody can see: SDL falls back to them when it
// reaches no display, so one is taken only when SDL_VIDEODRIVER names it.
bool ShowsNothing(const char* driver) {
    for (const char* invisible : {"offscreen", "dummy", "evdev"}) {
        if (SDL_strcasecmp(driver, invisible) == 0)
            return true;
    }
    return false;
}

// SDL_VIDEODRIVER is a comma-separated list of drivers to try.
bool IsAskedFor(const char* driver) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!asked)
        return false;
    const size_t length = std::strlen(driver);
    for (const char* entry = asked; *entry != '\0';) {
        const char* end = std::strchr(entry, ',');
        const size_t entryLength = end ? size_t(end - entry) : std::strlen(entry);
        if (entryLength == length && SDL_strncasecmp(entry, driver, length) == 0)
            return true;
        if (!end)
            break;
        entry = end + 1;
    }
    return false;
}

// What a player reads when the game cannot show itself: what stood in the
// way, and what to do about it. The whole report must fit in 511 characters.
std::string NoDisplayMessage(const std::string& reason) {
    const char* display = std::getenv("DISPLAY");
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool askedForOthers = asked && asked[0] != '\0' && !IsAskedFor("x11");
    const std::string virtualScreen =
        "scripts/play.sh, which opens a virtual screen when no display can be used.";
    std::string message = "No display could be opened (" + reason + "). ";
    if (askedForOthers) {
        message += "SDL_VIDEODRIVER asks for \"" + std::string(asked) + "\". ";
    } else if (display && display[0] != '\0') {
        message += "DISPLAY is \"" + std::string(display) + "\", ";
        switch (ProbeXServer(display)) {
            case XServerAnswer::kNothing:
                return message +
                       "but no X server answers there; the session that set it may have ended. Set DISPLAY to a "
                       "running display, or start the game with " +
                       virtualScreen;
            case XServerAnswer::kAnswers:
                return message +
                       "where an X server answers but refused the game: it lets in only programs with its "
                       "authority (XAUTHORITY or ~/.Xauthority), which sudo may not pass on. Start the game as "
                       "the display's user, or with " +
                       virtualScreen;
            case XServerAnswer::kUnknown:
                message += "which could not be opened. ";
                break;
        }
    } else {
        message += "DISPLAY is not set. ";
    }
    return message + "Start the game from a desktop session, or with " + virtualScreen;
}

void InitializeEventQueue() {
    if (SDL_WasInit(SDL_INIT_EVENTS))
        return;
    ShutDownSdlAtExit();
    SDL_InitSubSystem(SDL_INIT_EVENTS);
}

SDL_Rect GetUsableArea() {
    SDL_Rect area{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &area) != 0)
        SDL_GetDisplayBounds(0, &area);
    return area;
}

void GetBorderSizes(WindowHandle handle, int& top, int& left) {
    int bottom = 0;
    int right = 0;
    top = 0;
    left = 0;
    if (SDL_GetWindowBordersSize(handle, &top, &left, &bottom, &right) != 0) {
        top = 0;
        left = 0;
    }
}

void DispatchEvent(const SDL_Event& event) {
    SDLSystemInput::GetInstance().HandleEvent(event);
    if (event.type != SDL_WINDOWEVENT)
        return;
    if (Window* window = Window::FromHandle(SDL_GetWindowFromID(event.window.windowID)))
        window->WindowProc(event.window);
}

}  // namespace

void StartVideo() {
    static bool started = false;
    if (started)
        return;
    started = true;
    KeepGLDriverResident();
    ShutDownSdlAtExit();
    // A close only asks the window; the quit request is the window's own decision.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SetErrorContext("SDL_InitSubSystem", "PAL::StartVideo", __LINE__, "PAL_Window");
    std::string failure;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        failure = SDL_GetError();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (failure.empty() && driver && ShowsNothing(driver) && !IsAskedFor(driver))
        failure = std::string("SDL fell back to its \"") + driver + "\" driver, which shows nothing";
    if (!failure.empty()) {
        SDL_SetError("%s", NoDisplayMessage(failure).c_str());
        SetLastError(ENXIO);
        ReportLastError(true);
    }
    if (driver && SDL_strcasecmp(driver, "x11") == 0)
        EndProcessWhenXDisplayIsLost();
    // Keys are not turned into characters.
    SDL_StopTextInput();
}

void ComputeWindowPosition(int32_t areaWidth, int32_t areaHeight, int32_t width, int32_t height, int32_t& x,
                           int32_t& y) {
    if (areaWidth > width && areaHeight > height) {
        x = (areaWidth - width) / 2;
        y = (areaHeight - height) / 2;
    } else {
        x = 0;
        y = 0;
    }
}

Window::Window(int32_t clientWidth, int32_t clientHeight) {
    StartVideo();
    const SDL_Rect area = GetUsableArea();
    int32_t x = 0;
    int32_t y = 0;
    ComputeWindowPosition(area.w, area.h, clientWidth, clientHeight, x, y);
    // SDL places the client area, so the frame grows around it.
    handle = SDL_CreateWindow("", area.x + x, area.y + y, clientWidth, clientHeight,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!handle)
        return;
    SDL_SetWindowData(handle, kWindowDataName, this);
}

Window::~Window() { Destory(); }

Window* Window::FromHandle(WindowHandle handle) {
    return handle ? static_cast<Window*>(SDL_GetWindowData(handle, kWindowDataName)) : nullptr;
}

void Window::SetVisible(bool flag) {
    visible = flag ? 1 : 0;
    if (visible)
        SDL_ShowWindow(handle);
    else
        SDL_HideWindow(handle);
}

void Window::SetBorder(bool flag) {
    border = flag ? 1 : 0;
    UpdateStyle();
}

void Window::SetCaption(bool flag) {
    caption = flag ? 1 : 0;
    UpdateStyle();
}

void Window::SetMinimizeBox(bool flag) {
    minimizeBox = flag ? 1 : 0;
    UpdateStyle();
}

void Window::SetMaximizeBox(bool flag) {
    maximizeBox = flag ? 1 : 0;
    UpdateStyle();
}

void Window::SetResizable(bool flag) {
    resizable = flag ? 1 : 0;
    UpdateStyle();
}

void Window::UpdateStyle() {
    if (!handle)
        return;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(handle, &width, &height);
    // SDL draws the caption with the frame and offers no minimize or maximize
    // box switch: those two flags are only kept.
    SDL_SetWindowBordered(handle, border && caption ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(handle, border && resizable ? SDL_TRUE : SDL_FALSE);
    int newWidth = 0;
    int newHeight = 0;
    SDL_GetWindowSize(handle, &newWidth, &newHeight);
    if (newWidth != width || newHeight != height)
        SDL_SetWindowSize(handle, width, height);
}

void Window::SetTopMost(bool topMost) { SDL_SetWindowAlwaysOnTop(handle, topMost ? SDL_TRUE : SDL_FALSE); }

void Window::SetClientSize(int32_t width, int32_t height) { SDL_SetWindowSize(handle, width, height); }

void Window::GetClientSize(int32_t& width, int32_t& height) const {
    int w = 0;
    int h = 0;
    if (handle)
        SDL_GetWindowSize(handle, &w, &h);
    width = w;
    height = h;
}

void Window::SetPosition(int32_t x, int32_t y) {
    int top = 0;
    int left = 0;
    GetBorderSizes(handle, top, left);
    SDL_SetWindowPosition(handle, x + left, y + top);
}

void Window::GetPosition(int32_t& x, int32_t& y) const {
    int clientX = 0;
    int clientY = 0;
    int top = 0;
    int left = 0;
    if (handle) {
        SDL_GetWindowPosition(handle, &clientX, &clientY);
        GetBorderSizes(handle, top, left);
    }
    x = clientX - left;
    y = clientY - top;
}

void Window::SetTitle(const char* text) {
    title = text ? text : "";
    SDL_SetWindowTitle(handle, title.c_str());
}

void Window::SetIcon(const char* path) {
    iconPath = path ? path : "";
    SDL_Surface* icon = LoadPicture(iconPath.c_str());
    if (!icon)
        return;
    SDL_SetWindowIcon(handle, icon);
    SDL_FreeSurface(icon);
}

void Window::Destory() {
    pixelFormat = 0;
    if (!handle)
        return;
    if (callbacks.destroy)
        callbacks.destroy(this);
    if (SDL_GL_GetCurrentWindow() == handle) {
        SetErrorContext("SDL_GL_MakeCurrent", "PAL::Window::Destory", __LINE__, "PAL_Window");
        const bool failed = SDL_GL_MakeCurrent(handle, nullptr) != 0;
        // SDL leaves no error code of its own.
        if (failed && GetLastError() == 0)
            SetLastError(EIO);
        ReportLastError(failed);
    }
    SDL_SetWindowData(handle, kWindowDataName, nullptr);
    SDL_DestroyWindow(handle);
    handle = nullptr;
}

bool Window::IsVetoed(void (*command)(Window*, uint8_t*)) {
    uint8_t veto = 0;
    if (command)
        command(this, &veto);
    return veto != 0;
}

void Window::ApplySizeState(SizeState state) {
    switch (state) {
        case SizeState::kNormal:
            SDL_RestoreWindow(handle);
            break;
        case SizeState::kMinimized:
            SDL_MinimizeWindow(handle);
            break;
        case SizeState::kMaximized:
            SDL_MaximizeWindow(handle);
            break;
    }
}

void Window::ChangeSizeState(SizeState newState, void (*command)(Window*, uint8_t*), void (*notify)(Window*)) {
    // The event that follows undoing a vetoed change reports the state the
    // window kept, and is no change.
    if (newState == sizeState)
        return;
    // SDL reports a minimize, maximize or restore only once it happened: a
    // veto is honoured by undoing the change.
    if (IsVetoed(command)) {
        ApplySizeState(sizeState);
        return;
    }
    sizeState = newState;
    if (notify)
        notify(this);
}

void Window::WindowProc(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            ChangeSizeState(SizeState::kMinimized, callbacks.minimizeCommand, callbacks.minimized);
            break;
        case SDL_WINDOWEVENT_MAXIMIZED:
            ChangeSizeState(SizeState::kMaximized, callbacks.maximizeCommand, callbacks.maximized);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            ChangeSizeState(SizeState::kNormal, callbacks.restoreCommand, callbacks.restored);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (callbacks.sizing)
                callbacks.sizing(this, event.data1, event.data2);
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_HIDDEN:
            if (callbacks.shown)
                callbacks.shown(this, event.event == SDL_WINDOWEVENT_SHOWN ? 1 : 0);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            if (callbacks.paint)
                callbacks.paint(this);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (callbacks.activate)
                callbacks.activate(this, event.event == SDL_WINDOWEVENT_FOCUS_GAINED ? 1 : 0);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            // The window stays open: its owner destroys it after the loop.
            if (!IsVetoed(callbacks.close))
                PostQuit();
            break;
        default:
            break;
    }
}

bool PumpMessages() {
    InitializeEventQueue();
    SDL_PumpEvents();
    SDLSystemInput::GetInstance().BeginEvents();
    SDL_Event event;
    // One at a time, so that whatever stands behind the quit request stays queued.
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        if (event.type == SDL_QUIT)
            return false;
        DispatchEvent(event);
    }
    return true;
}

// A quit request already waiting is not doubled: the application's close
// callback asks to quit and the window then does too, and a second request
// left queued would end the next pump at once.
void PostQuit() {
    InitializeEventQueue();
    if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT) > 0)
        return;
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

}  // namespace PAL

#ifdef QUARROW_ADDRESS_SANITIZER
// SDL opens a D-Bus connection, and libdbus keeps a block until dbus_shutdown,
// which SDL 2.26 never calls: not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
