#include "Engine_RenderingApplication.h"

#include "Internal_Keyboard.h"
#include "Internal_Mouse.h"
#include "Internal_OGLRenderer.h"
#include "PAL_ThreadManager.h"

namespace Engine {

namespace {

RenderingApplication* g_renderingApplication = nullptr;
FontCache* g_fontCache = nullptr;

// The request the renderer will make for its window.
Renderer::PixelFormat PixelFormatRequest(const Renderer::RendererSettings& settings) {
    Renderer::PixelFormat request;
    request.colorBits = settings.colorBits;
    request.depthBits = settings.depthBits;
    request.stencilBits = settings.stencilBits;
    request.samples = settings.samples;
    request.multisample = settings.samples != 0;
    request.swapMethod = Renderer::kSwapExchange;
    return request;
}

}  // namespace

RenderingApplication::RenderingApplication(const ApplicationSettings& settings) {
    // The adapter is acquired and the frame timer stands stopped by now.
    Renderer::RendererSettings rendererSettings(settings.width, settings.height);
    rendererSettings.refreshRate = settings.refreshRate;
    rendererSettings.samples = settings.samples;
    rendererSettings.fullScreen = settings.fullScreen;
    rendererSettings.verticalSync = settings.verticalSync;

    // The window, with the pixel format the renderer will ask for.
    const int32_t pixelFormat = adapterHolder.Get()->ChoosePixelFormat(PixelFormatRequest(rendererSettings));
    if (const Renderer::PixelFormat* format = adapterHolder.Get()->GetPixelFormat(pixelFormat))
        Renderer::Platform::ApplyPixelFormat(*format);
    window = std::make_unique<RenderingWindow>(settings.width, settings.height);

    g_renderingApplication = this;
    g_fontCache = &fontCache;

    // Styled before it is shown: without a window manager a shown window
    // keeps the top-most mark it had.
    int32_t windowedX = 0;
    int32_t windowedY = 0;
    window->GetPosition(windowedX, windowedY);
    if (settings.fullScreen) {
        window->SetBorder(false);
        window->SetPosition(0, 0);
        window->SetClientSize(settings.width, settings.height);
        window->SetTopMost(true);
    }
    window->SetResizable(false);
    window->SetMaximizeBox(false);
    window->SetVisible(true);
    window->SetCloseCallback(&RenderingApplication::OnWindowClose);

    mouse = Input::MouseImp::Create();
    mouse->SetWindow(window->GetHandle());
    keyboard = Input::KeyboardImp::Create();

    // The renderer switches the display mode when full screen is asked and
    // the display takes the mode.
    rendererSettings.window = window.get();
    renderer = Renderer::OGLRenderer::Create(rendererSettings);
    // A refused mode leaves a bordered window that is not top-most, where a
    // windowed start would have put it. It is restyled hidden, since no
    // window manager may be there to take the mark off a shown one.
    if (settings.fullScreen && !renderer->GetSettings().fullScreen) {
        window->SetVisible(false);
        window->SetBorder(true);
        window->SetTopMost(false);
        window->SetPosition(windowedX, windowedY);
        window->SetVisible(true);
    }
}

RenderingApplication::~RenderingApplication() {
    fontCache.Clear();
    resourceBasePath = Core::String();
    // The renderer restores the desktop display mode as it goes.
    renderer = nullptr;
    keyboard = nullptr;
    mouse = nullptr;
    window.reset();
    if (g_renderingApplication == this) {
        g_renderingApplication = nullptr;
        g_fontCache = nullptr;
    }
}

RenderingApplication* RenderingApplication::GetInstance() { return g_renderingApplication; }

FontCache* RenderingApplication::GetFontCache() { return g_fontCache; }

void RenderingApplication::BeginFrame() { frameTimer.Start(); }

void RenderingApplication::EndFrame() {
    renderer->Present();
    // A yielding wait: the thread never sleeps longer than its time slice.
    if (frameLimited) {
        while (frameTimer.GetElapsed() < frameTime)
            Idle();
    }
    measuredFrameRate = 1000.0 / frameTimer.GetElapsed();
    frameTimer.Clear();
}

void RenderingApplication::Idle() { PAL::ThreadManager::Sleep(0, nullptr); }

void RenderingApplication::OnWindowClose(PAL::Window*, uint8_t*) {
    if (Application* application = Application::GetInstance())
        application->Quit();
}

void RenderingApplication::SetFrameRate(double framesPerSecond) {
    targetFrameRate = framesPerSecond;
    frameTime = 1000.0 / framesPerSecond;
}

bool RenderingApplication::IsFullScreen() const { return renderer->GetSettings().fullScreen; }

void RenderingApplication::SetFullScreen(bool fullScreen) {
    if (fullScreen != IsFullScreen())
        renderer->ToggleFullScreen();
}

void RenderingApplication::ToggleFullScreen() { renderer->ToggleFullScreen(); }

void RenderingApplication::SetVSync(bool on) { renderer->SetVSync(on); }

bool RenderingApplication::GetVSync() const { return renderer->GetVSync(); }

}  // namespace Engine
