#pragma once
// What the display adapter offers, learnt once before any rendering context
// exists: its window-system extensions, its pixel formats and its display
// modes. The adapter is shared by everyone who holds it; the first holder
// builds it through a throw-away hidden window and context, the last one
// lets it go. The rendering context is the OpenGL context of one window.
//
// SDL fixes a window's pixel format when it makes the window, so the
// rendering application chooses and applies the format before its window
// exists; the renderer applies the same format again before it makes its
// context.

#include <cstdint>
#include <vector>

#include "Core_Object.h"
#include "PAL_Window.h"
#include "Renderer_DisplayModes.h"
#include "Renderer_Extensions.h"
#include "Renderer_PixelFormat.h"
#include "Renderer_Platform.h"

namespace Renderer {

class Adapter;

// Keeps one counted reference to the shared adapter from its construction to
// its destruction.
class AdapterHolder {
public:
    AdapterHolder();
    ~AdapterHolder();
    AdapterHolder(const AdapterHolder&) = delete;
    AdapterHolder& operator=(const AdapterHolder&) = delete;

    Adapter* Get() const { return adapter; }

private:
    friend class Adapter;
    Core::SmartPointer<Adapter> adapter;
};

class Adapter : public Core::Object {
public:
    static constexpr int32_t kDummyWindowSide = 100;

    // The first holder builds the shared adapter; every holder references it.
    static void Acquire(AdapterHolder& holder);
    // The last holder's release deletes the adapter.
    static void Release(AdapterHolder& holder);
    // A new counted reference to the shared adapter; null while none exists.
    static Core::SmartPointer<Adapter> GetInstance();
    static int32_t GetHolderCount();

    ~Adapter() override;

    // The extended choice when the window system has multisampling, else the
    // classic one. Answers a 1-based index into the pixel-format list, 0 when
    // no format could be made.
    int32_t ChoosePixelFormat(const PixelFormat& request);
    // Tries the request as it is, then without multisampling, then with the
    // smallest depth and no stencil buffer.
    int32_t GetExtendedPixelFormat(const PixelFormat& request);
    // The request without multisampling, then with the smallest depth and no
    // stencil buffer.
    int32_t GetNormalPixelFormat(const PixelFormat& request);
    // The list entry at a 1-based index; null when there is none.
    const PixelFormat* GetPixelFormat(int32_t index) const;

    // The mode the next test or switch asks for.
    void SetRequestedDisplayMode(int32_t width, int32_t height, int32_t colorBits, int32_t refreshRate);
    const DisplayMode& GetRequestedDisplayMode() const { return requestedMode; }
    // Whether the mode chosen for the requested mode would be accepted.
    bool TestDisplayMode();
    // Chooses, tests and, when the test passes, switches the window to the mode.
    bool ChangeDisplayMode(const DisplayMode& request, PAL::Window* window);
    // On: switches to the requested mode unless a switch is in force. Off:
    // back to the desktop mode when a switch is in force. Each direction is
    // done at most once in a row.
    void SetFullScreenDisplayMode(bool on, PAL::Window* window);
    bool IsDisplayModeSwitched() const { return displayModeSwitched; }

    const DisplayModes& GetDisplayModes() const { return displayModes; }
    bool HasSwapControl() const { return swapControl; }
    bool HasMultisample() const { return multisample; }
    const std::vector<PixelFormat>& GetPixelFormats() const { return pixelFormats; }
    // Distinct multisample counts of the formats found, ascending.
    const std::vector<int32_t>& GetSampleCounts() const { return sampleCounts; }
    const ExtensionList& GetWindowSystemExtensions() const { return windowSystemExtensions; }

    // Reads the window-system list and the flags drawn from it.
    void FillWindowSystemExtensions();

private:
    Adapter();

    // The format in the list equal to the given one, entered when new.
    int32_t EnterPixelFormat(PixelFormat format);
    // The first request of the list that makes a window and context.
    int32_t FirstWorkingFormat(const std::vector<PixelFormat>& tries);

    bool swapControl = false;
    bool displayModeSwitched = false;
    bool multisample = false;
    DisplayModes displayModes;
    DisplayMode requestedMode{100, 100, 16, 60};
    std::vector<PixelFormat> pixelFormats;
    std::vector<int32_t> sampleCounts;
    ExtensionList windowSystemExtensions;
};

// A hidden 100 × 100 window with an OpenGL context current on it, made with
// the pixel format last applied. The context current before it is current
// again after it.
class DummyRenderContext {
public:
    // A required context that cannot be made is fatal; an optional one is
    // left unmade, which tells that its pixel format does not work.
    explicit DummyRenderContext(bool required);
    ~DummyRenderContext();
    DummyRenderContext(const DummyRenderContext&) = delete;
    DummyRenderContext& operator=(const DummyRenderContext&) = delete;

    bool IsMade() const { return context != nullptr; }

private:
    Platform::CurrentContext previous;
    PAL::Window window;
    Platform::ContextHandle context = nullptr;
};

// The OpenGL context of one window. It must be destroyed before its window.
class RenderingContext : public Core::Object {
public:
    // Applies the window's pixel format and makes a context on the window;
    // failure is fatal.
    explicit RenderingContext(PAL::Window* window);
    // Releases and deletes the context.
    ~RenderingContext() override;

    // With a window, the context moves to it. Then it becomes current on its
    // window; on success the entry points are loaded again and the extension
    // lists filled anew.
    bool MakeCurrent(PAL::Window* newWindow);

    const OpenGLExtensions& GetExtensions() const { return extensions; }
    PAL::Window* GetWindow() const { return window; }

private:
    OpenGLExtensions extensions;
    PAL::Window* window;
    Platform::ContextHandle context = nullptr;
    int32_t pixelFormat = 0;
};

}  // namespace Renderer
