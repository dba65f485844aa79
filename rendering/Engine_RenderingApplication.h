#pragma once
// The concrete application the game is built on. It owns the window, the
// mouse and keyboard, the renderer, the font cache and the frame timing with
// its frame limiter, and it holds the resource base path through which
// sprite animations find their pictures.

#include <cstdint>
#include <memory>

#include "Core_Core.h"
#include "Core_Memory.h"
#include "Engine_Application.h"
#include "Engine_FontCache.h"
#include "Engine_RenderingWindow.h"
#include "Input_Keyboard.h"
#include "Input_Mouse.h"
#include "Renderer_AdapterInformation.h"
#include "Renderer_IRenderer.h"

namespace Engine {

// Passed by value to the rendering application; the game asks for
// {1024, 768, 60, 0, full screen, vertical sync}.
struct ApplicationSettings {
    int32_t width = 1024;
    int32_t height = 768;
    // Hz, used when the display mode is switched.
    int32_t refreshRate = 60;
    // Multisample count; 0 for none.
    int32_t samples = 0;
    bool fullScreen = false;
    bool verticalSync = false;
};

class RenderingApplication : public Application {
public:
    explicit RenderingApplication(const ApplicationSettings& settings);
    ~RenderingApplication() override;

    // Starts the frame timer.
    void BeginFrame() override;
    void Update() override {}
    // Presents the frame, then, with the limiter on, yields until the frame
    // time has passed since BeginFrame, and measures the frame rate.
    void EndFrame() override;
    void Shutdown() override {}
    // Gives up the rest of the processor's time slice.
    virtual void Idle();

    // The window's close callback: ends the frame loop, never vetoes.
    static void OnWindowClose(PAL::Window* window, uint8_t* veto);

    // Frames per second; the frame time becomes 1000 / fps milliseconds.
    void SetFrameRate(double framesPerSecond);
    double GetFrameRate() const { return targetFrameRate; }
    double GetFrameTime() const { return frameTime; }
    void SetFrameLimit(bool limited) { frameLimited = limited; }
    bool IsFrameLimited() const { return frameLimited; }
    // Measured at the last EndFrame; 0 before the first.
    double GetMeasuredFrameRate() const { return measuredFrameRate; }

    Renderer::IRenderer* GetRenderer() const { return renderer; }
    Input::Mouse* GetMouse() const { return mouse; }
    Input::Keyboard* GetKeyboard() const { return keyboard; }
    RenderingWindow* GetWindow() const { return window.get(); }

    // The renderer's current display state.
    bool IsFullScreen() const;
    // Toggles only when the flag differs from the current state.
    void SetFullScreen(bool fullScreen);
    void ToggleFullScreen();
    void SetVSync(bool on);
    bool GetVSync() const;

    static RenderingApplication* GetInstance();
    // Bitmap fonts by name, filled as fonts are first asked for and emptied
    // only by the destructor; null while no rendering application exists.
    static FontCache* GetFontCache();

    // Set by the framework's sprite loader before it reads a sprite's
    // animations; the application never reads it.
    Core::String resourceBasePath;

private:
    Renderer::AdapterHolder adapterHolder;
    Core::Timer frameTimer;
    // Made in the constructor once its pixel format is applied: SDL fixes a
    // window's pixel format when it makes the window.
    std::unique_ptr<RenderingWindow> window;
    FontCache fontCache;
    Core::SmartPointer<Input::Mouse> mouse;
    Core::SmartPointer<Input::Keyboard> keyboard;
    Core::SmartPointer<Renderer::IRenderer> renderer;
    // Milliseconds per frame.
    double frameTime = 1.0;
    double targetFrameRate = 1000.0;
    double measuredFrameRate = 0.0;
    bool frameLimited = false;
};

}  // namespace Engine
