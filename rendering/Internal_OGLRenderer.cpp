// The OpenGL renderer's life: it is made on the window's context, reads the
// extension lists and capabilities there, and switches the display between a
// window and full screen. Its other parts have files of their own: states,
// textures, lights, client arrays, held draws, matrices and the frame buffer.

#include "Internal_OGLRenderer.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <memory>

#include "Internal_OGLRendererHelpers.h"
#include "PAL_Window.h"
#include "Renderer_Platform.h"
#include "Renderer_TextureCache.h"

namespace Renderer {

namespace {

constexpr const char* kSourceFile = "Internal_OGLRenderer";

// The renderer made last, while it lives: textures are made in its context.
// Not counted, so that a texture released while the renderer is destroyed
// does not reach it.
OGLRenderer* g_textureRenderer = nullptr;

OGLRenderer* CurrentOGLRenderer() { return dynamic_cast<OGLRenderer*>(IRenderer::GetInstance().Get()); }

}  // namespace

bool IsExtensionSupported(const char* name) {
    const OGLRenderer* renderer = CurrentOGLRenderer();
    return renderer && HasExtension(renderer->GetGLExtensions(), name);
}

void BeforeTextureObjectChange() {
    if (OGLRenderer* renderer = g_textureRenderer) {
        renderer->SubmitHeldDraws();
        renderer->ForgetDriverTextures();
    }
}

// ---- Construction and destruction --------------------------------------------

Core::SmartPointer<IRenderer> OGLRenderer::Create(const RendererSettings& settings) {
    OGLRenderer* renderer = new (kSourceFile, __LINE__) OGLRenderer(settings);
    SetInstance(renderer);
    g_textureRenderer = renderer;
    return renderer;
}

OGLRenderer::OGLRenderer(const RendererSettings& requested) : settings(requested) {
    ForgetDriverTextures();
    viewport = ViewportParameters{0, 0, settings.width, settings.height, 0.0f, 1.0f};
    material = new (kSourceFile, __LINE__)
        Material(0.2f, 0.2f, 0.2f, 1.0f, 0.8f, 0.8f, 0.8f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    colorMask = new (kSourceFile, __LINE__) ColorMaskState();
    scissor = new (kSourceFile, __LINE__) ScissorState();
    alphaBlending = new (kSourceFile, __LINE__) AlphaBlendingState();
    alphaTesting = new (kSourceFile, __LINE__) AlphaTestingState();
    culling = new (kSourceFile, __LINE__) CullingState();
    fog = new (kSourceFile, __LINE__) FogState();
    filling = new (kSourceFile, __LINE__) FillingState();
    shading = new (kSourceFile, __LINE__) ShadingState();
    depthBuffer = new (kSourceFile, __LINE__) DepthBufferState();
    stencilBuffer = new (kSourceFile, __LINE__) StencilBufferState();
    triangleOffset = new (kSourceFile, __LINE__) TriangleOffsetState();
    dithering = new (kSourceFile, __LINE__) DitheringState();
    point = new (kSourceFile, __LINE__) PointState();
    line = new (kSourceFile, __LINE__) LineState();
    textureUnits = {new (kSourceFile, __LINE__) TextureUnit0State(), new (kSourceFile, __LINE__) TextureUnit1State(),
                    new (kSourceFile, __LINE__) TextureUnit2State(), new (kSourceFile, __LINE__) TextureUnit3State(),
                    new (kSourceFile, __LINE__) TextureUnit4State(), new (kSourceFile, __LINE__) TextureUnit5State(),
                    new (kSourceFile, __LINE__) TextureUnit6State(), new (kSourceFile, __LINE__) TextureUnit7State()};
    lighting = new (kSourceFile, __LINE__) LightingState();
    normalizeNormals = new (kSourceFile, __LINE__) NormalizeNormalsState();

    // Full screen only when the display takes the mode.
    if (settings.fullScreen) {
        Adapter& shared = *adapter.Get();
        shared.SetRequestedDisplayMode(settings.width, settings.height, settings.colorBits, settings.refreshRate);
        if (shared.TestDisplayMode())
            shared.SetFullScreenDisplayMode(true, settings.window);
        else
            settings.fullScreen = false;
    }

    PixelFormat request;
    request.colorBits = settings.colorBits;
    request.depthBits = settings.depthBits;
    request.stencilBits = settings.stencilBits;
    request.samples = settings.samples;
    request.multisample = settings.samples != 0;
    request.swapMethod = kSwapExchange;
    settings.window->SetPixelFormat(adapter.Get()->ChoosePixelFormat(request));

    renderingContext = new (kSourceFile, __LINE__) RenderingContext(settings.window);
    renderingContext->MakeCurrent(nullptr);

    FillExtensionLists();
    DetectCapabilities();
    SetVSync(settings.verticalSync);

    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glHint(GL_FOG_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);

    SetWorldMatrix(Math::Matrix4x4());
    SetViewMatrix(Math::Matrix4x4());
    SetProjectionMatrix(Math::Matrix4x4());
    if (multitexture) {
        SetTextureUnitActive(0);
        driverActiveUnit = 0;
    }
    textureMatrices[0] = Math::Matrix4x4();
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(textureMatrices[0].m);
    // The driver starts from white: it is given the renderer's own starting
    // colour, so that a draw before any SetCurrentColor shows the colour
    // GetCurrentColor reports, held or drawn at once.
    SendCurrentColor();

    SetViewport(viewport);
    textureCache = std::make_unique<TextureCache>();
}

OGLRenderer::~OGLRenderer() {
    if (g_textureRenderer == this)
        g_textureRenderer = nullptr;
    textureCache.reset();
    renderingContext = nullptr;
    if (settings.fullScreen)
        adapter.Get()->SetFullScreenDisplayMode(false, settings.window);
}

void OGLRenderer::FillExtensionLists() {
    glExtensions = SplitExtensionString(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
    gluExtensions = SplitExtensionString(reinterpret_cast<const char*>(gluGetString(GLU_EXTENSIONS)));
    FillWindowSystemExtensions();
}

void OGLRenderer::FillWindowSystemExtensions() {
    windowSystemExtensions = SplitExtensionString(Platform::GetWindowSystemExtensions().c_str());
}

void OGLRenderer::DetectCapabilities() {
    multitexture = HasExtension(glExtensions, "GL_ARB_multitexture") && GetExtensionEntryPoints().activeTexture &&
                   GetExtensionEntryPoints().clientActiveTexture;
    textureUnitCount = 1;
    if (multitexture) {
        GLint units = 1;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS_ARB, &units);
        textureUnitCount = units;
    }
    // The window system's list: swap control is no OpenGL extension here.
    swapControl = OffersSwapControl(windowSystemExtensions);
}

// ---- Display ---------------------------------------------------------------------------------

void OGLRenderer::SetVSync(bool on) {
    settings.verticalSync = on;
    // A window system that refuses the interval keeps the request recorded;
    // the frame limiter paces frames without it.
    if (swapControl)
        Platform::SetSwapInterval(on ? 1 : 0);
}

void OGLRenderer::ToggleFullScreen() {
    SubmitHeldDraws();
    if (settings.fullScreen) {
        LeaveFullScreen();
    } else {
        Adapter& shared = *adapter.Get();
        shared.SetRequestedDisplayMode(settings.width, settings.height, settings.colorBits, settings.refreshRate);
        if (!shared.TestDisplayMode()) {
            SetVSync(settings.verticalSync);
            return;
        }
        EnterFullScreen();
    }
    settings.fullScreen = !settings.fullScreen;
    SetVSync(settings.verticalSync);
}

void OGLRenderer::EnterFullScreen() {
    PAL::Window& window = *settings.window;
    glFinish();
    window.GetPosition(savedWindowX, savedWindowY);
    window.SetVisible(false);
    adapter.Get()->SetFullScreenDisplayMode(true, &window);
    window.SetBorder(false);
    window.SetPosition(0, 0);
    window.SetClientSize(settings.width, settings.height);
    window.SetVisible(true);
    window.SetTopMost(true);
}

void OGLRenderer::LeaveFullScreen() {
    PAL::Window& window = *settings.window;
    glFinish();
    adapter.Get()->SetFullScreenDisplayMode(false, &window);
    window.SetBorder(true);
    // Without a window manager the window keeps the screen's size unless
    // told its own again.
    window.SetClientSize(settings.width, settings.height);
    window.SetPosition(savedWindowX, savedWindowY);
    window.SetVisible(true);
    window.SetTopMost(false);
}

}  // namespace Renderer
