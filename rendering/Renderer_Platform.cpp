#include "Renderer_Platform.h"

#include <SDL.h>
#include <SDL_image.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cerrno>
#include <cstring>

#include "PAL_Error.h"
#include "PAL_Picture.h"
#include "PAL_Platform.h"
#include "PAL_Window.h"
#include "Renderer_DisplayModes.h"

namespace Renderer {
namespace Platform {

namespace {

// Window-system constants, spelled out so that no X11 or EGL header is
// needed: the entry points come from SDL by name.
constexpr int kGlxScreen = 0x800C;
constexpr int kEglExtensions = 0x3055;

DisplayMode FromSDL(const SDL_DisplayMode& mode) {
    DisplayMode converted;
    converted.width = mode.w;
    converted.height = mode.h;
    converted.colorBits = SDL_BYTESPERPIXEL(mode.format) * 8;
    converted.refreshRate = mode.refresh_rate;
    return converted;
}

// The display's own record of a mode of its list, for switching to it.
bool FindSDLMode(const DisplayMode& mode, SDL_DisplayMode& found) {
    PAL::StartVideo();
    const int count = SDL_GetNumDisplayModes(0);
    for (int index = 0; index < count; ++index) {
        SDL_DisplayMode candidate;
        if (SDL_GetDisplayMode(0, index, &candidate) == 0 && FromSDL(candidate) == mode) {
            found = candidate;
            return true;
        }
    }
    return false;
}

class SDLDisplayModeService : public DisplayModeService {
public:
    bool GetMode(int32_t index, DisplayMode& mode) override {
        PAL::StartVideo();
        SDL_DisplayMode sdlMode;
        if (index < 0 || index >= SDL_GetNumDisplayModes(0) || SDL_GetDisplayMode(0, index, &sdlMode) != 0)
            return false;
        mode = FromSDL(sdlMode);
        return true;
    }

    bool GetDesktopMode(DisplayMode& mode) override {
        PAL::StartVideo();
        SDL_DisplayMode sdlMode;
        if (SDL_GetDesktopDisplayMode(0, &sdlMode) != 0)
            return false;
        mode = FromSDL(sdlMode);
        return true;
    }

    bool TestMode(const DisplayMode& mode) override {
        SDL_DisplayMode found;
        return FindSDLMode(mode, found);
    }

    bool SwitchToMode(PAL::Window* window, const DisplayMode& mode) override {
        SDL_DisplayMode found;
        if (!window || !window->GetHandle() || !FindSDLMode(mode, found))
            return false;
        return SDL_SetWindowDisplayMode(window->GetHandle(), &found) == 0 &&
               SDL_SetWindowFullscreen(window->GetHandle(), SDL_WINDOW_FULLSCREEN) == 0;
    }

    bool RestoreDesktopMode(PAL::Window* window) override {
        if (!window || !window->GetHandle())
            return false;
        return SDL_SetWindowFullscreen(window->GetHandle(), 0) == 0;
    }
};

// Colour bits as red, green and blue sizes: 8 each from 24 bits up, 5, 6, 5
// for 16 bits.
void ColorSizesFor(const PixelFormat& format, int& red, int& green, int& blue) {
    if (format.redBits || format.greenBits || format.blueBits) {
        red = format.redBits;
        green = format.greenBits;
        blue = format.blueBits;
    } else if (format.colorBits >= 24) {
        red = green = blue = 8;
    } else if (format.colorBits >= 15) {
        red = blue = 5;
        green = format.colorBits == 16 ? 6 : 5;
    } else {
        red = green = blue = 0;
    }
}

int GetAttribute(SDL_GLattr attribute) {
    int value = 0;
    return SDL_GL_GetAttribute(attribute, &value) == 0 ? value : 0;
}

// SDL on X11 speaks GLX unless told to use EGL; its other drivers with
// OpenGL use EGL.
bool UsesEGL() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver)
        return false;
    if (std::strcmp(driver, "x11") == 0)
        return SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE) == SDL_TRUE;
    return true;
}

std::string GetGLXExtensions() {
    using GetCurrentDisplay = void* (*)();
    using GetCurrentContext = void* (*)();
    using QueryContext = int (*)(void*, void*, int, int*);
    using QueryExtensionsString = const char* (*)(void*, int);
    auto getDisplay = reinterpret_cast<GetCurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    auto getContext = reinterpret_cast<GetCurrentContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    auto queryContext = reinterpret_cast<QueryContext>(SDL_GL_GetProcAddress("glXQueryContext"));
    auto query = reinterpret_cast<QueryExtensionsString>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    if (!getDisplay || !getContext || !queryContext || !query)
        return std::string();
    void* display = getDisplay();
    void* context = getContext();
    if (!display || !context)
        return std::string();
    int screen = 0;
    queryContext(display, context, kGlxScreen, &screen);
    const char* extensions = query(display, screen);
    return extensions ? extensions : "";
}

std::string GetEGLExtensions() {
    using GetCurrentDisplay = void* (*)();
    using QueryString = const char* (*)(void*, int);
    auto getDisplay = reinterpret_cast<GetCurrentDisplay>(SDL_GL_GetProcAddress("eglGetCurrentDisplay"));
    auto query = reinterpret_cast<QueryString>(SDL_GL_GetProcAddress("eglQueryString"));
    if (!getDisplay || !query)
        return std::string();
    void* display = getDisplay();
    if (!display)
        return std::string();
    const char* extensions = query(display, kEglExtensions);
    return extensions ? extensions : "";
}

}  // namespace

DisplayModeService& GetDisplayModeService() {
    static SDLDisplayModeService service;
    return service;
}

void ApplyPixelFormat(const PixelFormat& format) {
    int red = 0;
    int green = 0;
    int blue = 0;
    ColorSizesFor(format, red, green, blue);
    // Fixed-function calls need the compatibility profile.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, format.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, format.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, format.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, format.multisample ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, format.multisample ? format.samples : 0);
}

PixelFormat ReadCurrentPixelFormat() {
    PixelFormat format;
    format.redBits = GetAttribute(SDL_GL_RED_SIZE);
    format.greenBits = GetAttribute(SDL_GL_GREEN_SIZE);
    format.blueBits = GetAttribute(SDL_GL_BLUE_SIZE);
    format.alphaBits = GetAttribute(SDL_GL_ALPHA_SIZE);
    // Colour bits count red, green and blue, not alpha.
    format.colorBits = format.redBits + format.greenBits + format.blueBits;
    format.depthBits = GetAttribute(SDL_GL_DEPTH_SIZE);
    format.stencilBits = GetAttribute(SDL_GL_STENCIL_SIZE);
    format.multisample = GetAttribute(SDL_GL_MULTISAMPLEBUFFERS) != 0;
    format.samples = format.multisample ? GetAttribute(SDL_GL_MULTISAMPLESAMPLES) : 0;
    format.swapMethod = kSwapExchange;
    return format;
}

ContextHandle CreateContext(PAL::Window& window) {
    if (!window.GetHandle())
        return nullptr;
    return SDL_GL_CreateContext(window.GetHandle());
}

bool MakeCurrent(PAL::Window& window, ContextHandle context) {
    return window.GetHandle() && SDL_GL_MakeCurrent(window.GetHandle(), context) == 0;
}

bool ReleaseCurrent() { return SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr) == 0; }

CurrentContext GetCurrentContext() { return {SDL_GL_GetCurrentWindow(), SDL_GL_GetCurrentContext()}; }

void RestoreCurrentContext(const CurrentContext& current) {
    if (current.context)
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(current.window), current.context);
}

void ReportFailure(bool failed) {
    if (failed && PAL::GetLastError() == 0)
        PAL::SetLastError(EIO);
    PAL::ReportLastError(failed);
}

void DeleteContext(ContextHandle context) {
    if (context)
        SDL_GL_DeleteContext(context);
}

void SwapBuffers(PAL::Window& window) {
    if (window.GetHandle())
        SDL_GL_SwapWindow(window.GetHandle());
}

bool SetSwapInterval(int32_t interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

void* GetProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

std::string GetWindowSystemExtensions() { return UsesEGL() ? GetEGLExtensions() : GetGLXExtensions(); }

bool HasCoreSwapControl() { return UsesEGL(); }

bool HasCoreMultisample() { return UsesEGL(); }

bool DecodePicture(const std::string& path, int32_t& width, int32_t& height, std::vector<uint8_t>& pixels) {
    SDL_Surface* decoded = PAL::LoadPicture(path.c_str());
    if (!decoded)
        return false;
    // Decoders deliver many layouts; RGBA32 is R, G, B, A bytes in memory.
    // PNGs with alpha usually come so already and need no conversion.
    SDL_Surface* rgba = decoded;
    if (decoded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(decoded);
        if (!rgba)
            return false;
    }
    width = rgba->w;
    height = rgba->h;
    // Rows are appended rather than copied over a zeroed buffer.
    pixels.clear();
    pixels.reserve(size_t(width) * size_t(height) * 4);
    SDL_LockSurface(rgba);
    const size_t rowBytes = size_t(width) * 4;
    for (int32_t row = 0; row < height; ++row) {
        const auto* source = static_cast<const uint8_t*>(rgba->pixels) + size_t(row) * size_t(rgba->pitch);
        pixels.insert(pixels.end(), source, source + rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

void PrepareDecodingOnThreads() {
    // SDL shares one format record among the surfaces of a pixel layout and
    // frees it with the last of them; holding the decoders' usual layouts
    // keeps their records made once, here, rather than on whichever thread
    // decodes first.
    static const bool prepared = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) != 0 &&
                                 SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32) != nullptr &&
                                 SDL_AllocFormat(SDL_PIXELFORMAT_RGB24) != nullptr;
    (void)prepared;
}

void KeepFreedTextureMemory() {
#if defined(__GLIBC__)
    // Blocks up to the largest threshold the library takes come from its
    // heap, and up to 512 MiB free at the heap's top stays there: a level's
    // textures and the pictures decoded for them.
    static const bool kept = mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1 && mallopt(M_TRIM_THRESHOLD, 512 << 20) == 1;
    (void)kept;
#endif
}

}  // namespace Platform
}  // namespace Renderer
