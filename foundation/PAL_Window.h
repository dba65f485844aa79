#pragma once
// The platform layer's top-level window over SDL2 and the message pump of the
// frame loop. Window events reach a table of thirteen callbacks; the pump
// dispatches every waiting event and reports the quit request.

#include <cstdint>

#include "Core_Memory.h"

struct SDL_Window;
struct SDL_WindowEvent;

namespace PAL {

using WindowHandle = SDL_Window*;

// Starts SDL's video once for the process; display modes and the first
// window need it. Where no display can be opened, which includes SDL falling
// back to a driver that shows nothing without SDL_VIDEODRIVER naming it, the
// error report says so and ends the process.
void StartVideo();

class Window {
public:
    // Every callback gets the window first. A veto flag comes in cleared;
    // setting it drops the request.
    struct Callbacks {
        void (*minimizeCommand)(Window* window, uint8_t* veto) = nullptr;
        void (*maximizeCommand)(Window* window, uint8_t* veto) = nullptr;
        void (*restoreCommand)(Window* window, uint8_t* veto) = nullptr;
        void (*minimized)(Window* window) = nullptr;
        void (*maximized)(Window* window) = nullptr;
        void (*restored)(Window* window) = nullptr;
        void (*sizing)(Window* window, int32_t clientWidth, int32_t clientHeight) = nullptr;
        void (*shown)(Window* window, uint8_t shown) = nullptr;
        void (*paint)(Window* window) = nullptr;
        void (*close)(Window* window, uint8_t* veto) = nullptr;
        // The window is created by its constructor, before an owner can set
        // this slot: kept for the table's layout, never called.
        void (*create)(Window* window) = nullptr;
        void (*destroy)(Window* window) = nullptr;
        void (*activate)(Window* window, uint8_t active) = nullptr;
    };
    using CloseCallback = void (*)(Window* window, uint8_t* veto);

    // Creates the window hidden, its client area centred on the display's
    // usable area when it fits there, else at the area's corner. A window
    // that cannot be created leaves the handle null.
    Window(int32_t clientWidth, int32_t clientHeight);
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    void SetVisible(bool visible);
    bool IsVisible() const { return visible != 0; }

    // Style switches; each applies the whole style again.
    void SetBorder(bool border);
    void SetCaption(bool caption);
    void SetMinimizeBox(bool box);
    void SetMaximizeBox(bool box);
    void SetResizable(bool resizable);
    bool HasBorder() const { return border != 0; }
    bool HasCaption() const { return caption != 0; }
    bool HasMinimizeBox() const { return minimizeBox != 0; }
    bool HasMaximizeBox() const { return maximizeBox != 0; }
    bool IsResizable() const { return resizable != 0; }
    // Applies the flags; the client area keeps its size.
    void UpdateStyle();

    void SetTopMost(bool topMost);
    // Keeps the top-left corner.
    void SetClientSize(int32_t width, int32_t height);
    void GetClientSize(int32_t& width, int32_t& height) const;
    // Outer top-left corner in screen coordinates.
    void SetPosition(int32_t x, int32_t y);
    void GetPosition(int32_t& x, int32_t& y) const;

    void SetTitle(const char* title);
    const char* GetTitle() const { return title.c_str(); }
    // Keeps the path even when the picture cannot be read.
    void SetIcon(const char* path);
    const char* GetIconPath() const { return iconPath.c_str(); }

    // SDL chooses the visual when the renderer creates its context; the index
    // is kept for it.
    void SetPixelFormat(int32_t index) { pixelFormat = index; }
    int32_t GetPixelFormat() const { return pixelFormat; }

    void SetCloseCallback(CloseCallback callback) { callbacks.close = callback; }
    Callbacks& GetCallbacks() { return callbacks; }

    WindowHandle GetHandle() const { return handle; }

    // Detaches a current rendering context from the window and destroys it.
    void Destory();

    // Handles one window event that the pump dispatched to this window.
    void WindowProc(const SDL_WindowEvent& event);

    // The window a handle belongs to, null for a foreign or no window.
    static Window* FromHandle(WindowHandle handle);

private:
    enum class SizeState { kNormal, kMinimized, kMaximized };

    // Asks a command callback; true when it vetoed.
    bool IsVetoed(void (*command)(Window*, uint8_t*));
    void ChangeSizeState(SizeState newState, void (*command)(Window*, uint8_t*), void (*notify)(Window*));
    void ApplySizeState(SizeState state);

    WindowHandle handle = nullptr;
    Core::String title;
    Core::String iconPath;
    uint8_t minimizeBox = 1;
    uint8_t maximizeBox = 1;
    uint8_t caption = 1;
    uint8_t border = 1;
    uint8_t visible = 0;
    uint8_t resizable = 1;
    Callbacks callbacks;
    int32_t pixelFormat = 0;
    SizeState sizeState = SizeState::kNormal;
};

// Client origin for a window of the given client size on an area: centred when
// the area is larger in both directions, else the area's corner.
void ComputeWindowPosition(int32_t areaWidth, int32_t areaHeight, int32_t width, int32_t height, int32_t& x,
                           int32_t& y);

// Dispatches every waiting event; false as soon as it takes the quit request,
// leaving the events behind it queued.
bool PumpMessages();
// Queues a quit request.
void PostQuit();

}  // namespace PAL
