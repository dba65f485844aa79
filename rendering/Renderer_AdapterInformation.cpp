/*
 * Builds the one shared adapter, finds pixel formats that work by making throw-away contexts,
 * switches display modes and owns the OpenGL context of a window. The first AdapterHolder
 * constructs the Adapter, which reads the window-system extensions while a required
 * DummyRenderContext is alive. ChoosePixelFormat then applies candidates in turn and lists the
 * first one whose dummy context can be made. RenderingContext later looks up its window's format
 * by 1-based index and applies it again before creating its context.
 */
#include "Renderer_AdapterInformation.h"

#include <algorithm>

#include "PAL_Error.h"
#include "PAL_Window.h"

namespace Renderer {

namespace {

constexpr const char* kSourceFile = "Renderer_AdapterInformation";

// Depth and stencil sizes every window system offers.
constexpr int32_t kSmallestDepthBits = 16;

// Counts no reference itself: the smart pointers of holders and GetInstance callers keep the
// adapter alive, and the destructor sets this back to null.
Adapter* g_sharedAdapter = nullptr;
int32_t g_holderCount = 0;

// The index is left out of the comparison, because EnterPixelFormat looks up formats that have not
// been numbered yet.
bool SamePixelFormat(const PixelFormat& left, const PixelFormat& right) {
    return left.colorBits == right.colorBits && left.redBits == right.redBits &&
           left.greenBits == right.greenBits && left.blueBits == right.blueBits &&
           left.alphaBits == right.alphaBits && left.depthBits == right.depthBits &&
           left.stencilBits == right.stencilBits && left.samples == right.samples &&
           left.multisample == right.multisample && left.swapMethod == right.swapMethod;
}

PixelFormat WithoutMultisampling(PixelFormat format) {
    format.multisample = false;
    format.samples = 0;
    return format;
}

PixelFormat WithSmallestBuffers(PixelFormat format) {
    format = WithoutMultisampling(format);
    // The minimum only ever lowers the depth: a request for 24 bits comes to 16, while a request
    // for 0 stays 0.
    format.depthBits = std::min(format.depthBits, kSmallestDepthBits);
    format.stencilBits = 0;
    return format;
}

}  // namespace

// ---- Holders and the shared adapter ------------------------------------------

AdapterHolder::AdapterHolder() { Adapter::Acquire(*this); }

AdapterHolder::~AdapterHolder() { Adapter::Release(*this); }

void Adapter::Acquire(AdapterHolder& holder) {
    if (g_holderCount++ == 0)
        g_sharedAdapter = new (kSourceFile, __LINE__) Adapter();
    holder.adapter = g_sharedAdapter;
}

void Adapter::Release(AdapterHolder& holder) {
    --g_holderCount;
    // The adapter goes with its last reference, not with the count. If one from GetInstance
    // outlives the last holder, the next holder builds a second adapter, and the comparison in the
    // destructor keeps the older one from clearing the pointer to the newer.
    holder.adapter = nullptr;
}

Core::SmartPointer<Adapter> Adapter::GetInstance() { return g_sharedAdapter; }

int32_t Adapter::GetHolderCount() { return g_holderCount; }

Adapter::Adapter() {
    // The classic request: the desktop's colour depth, 24 depth bits, 8 stencil bits.
    PixelFormat classic;
    classic.colorBits = DisplayModes::GetCurrentDisplayMode().colorBits;
    classic.depthBits = 24;
    classic.stencilBits = 8;
    // The format must be applied before the dummy is made, since a context takes the format last
    // applied.
    Platform::ApplyPixelFormat(classic);
    DummyRenderContext dummy(true);
    FillWindowSystemExtensions();
    // The dummy's own format is the one every window can have.
    EnterPixelFormat(Platform::ReadCurrentPixelFormat());
}

Adapter::~Adapter() {
    // Nothing can reach a deleted adapter.
    if (g_sharedAdapter == this)
        g_sharedAdapter = nullptr;
}

void Adapter::FillWindowSystemExtensions() {
    // The list comes first because both flags below are drawn from it.
    windowSystemExtensions = SplitExtensionString(Platform::GetWindowSystemExtensions().c_str());
    swapControl = OffersSwapControl(windowSystemExtensions);
    multisample = OffersMultisample(windowSystemExtensions);
}

// ---- Pixel formats ------------------------------------------------------------

int32_t Adapter::ChoosePixelFormat(const PixelFormat& request) {
    return multisample ? GetExtendedPixelFormat(request) : GetNormalPixelFormat(request);
}

int32_t Adapter::GetExtendedPixelFormat(const PixelFormat& request) {
    // A request for 24 depth bits, 8 stencil bits and 4 samples is tried as 24/8/4, then 24/8/0,
    // then 16/0/0.
    return FirstWorkingFormat({request, WithoutMultisampling(request), WithSmallestBuffers(request)});
}

int32_t Adapter::GetNormalPixelFormat(const PixelFormat& request) {
    return FirstWorkingFormat({WithoutMultisampling(request), WithSmallestBuffers(request)});
}

int32_t Adapter::FirstWorkingFormat(const std::vector<PixelFormat>& tries) {
    for (const PixelFormat& format : tries) {
        // Nothing undoes this afterwards: on success the chosen format is the last one applied,
        // and when 0 is returned it is the last candidate.
        Platform::ApplyPixelFormat(format);
        // The dummy lives for one pass of the loop, so its window and context are gone before the
        // next format is applied.
        DummyRenderContext dummy(false);
        if (dummy.IsMade())
            return EnterPixelFormat(format);
    }
    return 0;
}

const PixelFormat* Adapter::GetPixelFormat(int32_t index) const {
    if (index < 1 || size_t(index) > pixelFormats.size())
        return nullptr;
    // Points into the vector, so entering another format may move the entry; use the pointer at
    // once and keep the index instead.
    return &pixelFormats[size_t(index) - 1];
}

int32_t Adapter::EnterPixelFormat(PixelFormat format) {
    for (const PixelFormat& entry : pixelFormats)
        if (SamePixelFormat(entry, format))
            return entry.index;
    // Entries are only appended, so an index stays valid for the adapter's life. The constructor
    // enters the dummy's format first, which gets index 1 and leaves 0 free to mean no format.
    format.index = int32_t(pixelFormats.size()) + 1;
    pixelFormats.push_back(format);
    if (format.multisample && std::find(sampleCounts.begin(), sampleCounts.end(), format.samples) == sampleCounts.end()) {
        sampleCounts.push_back(format.samples);
        std::sort(sampleCounts.begin(), sampleCounts.end());
    }
    return format.index;
}

// ---- Display modes --------------------------------------------------------------

void Adapter::SetRequestedDisplayMode(int32_t width, int32_t height, int32_t colorBits, int32_t refreshRate) {
    requestedMode = DisplayMode{width, height, colorBits, refreshRate};
}

bool Adapter::TestDisplayMode() {
    return GetDisplayModeService().TestMode(displayModes.ChooseDisplayMode(requestedMode));
}

bool Adapter::ChangeDisplayMode(const DisplayMode& request, PAL::Window* window) {
    const DisplayMode chosen = displayModes.ChooseDisplayMode(request);
    DisplayModeService& service = GetDisplayModeService();
    // A refused test stops the switch. The displayModeSwitched flag is left to
    // SetFullScreenDisplayMode.
    return service.TestMode(chosen) && service.SwitchToMode(window, chosen);
}

void Adapter::SetFullScreenDisplayMode(bool on, PAL::Window* window) {
    if (on) {
        if (!displayModeSwitched && ChangeDisplayMode(requestedMode, window))
            displayModeSwitched = true;
    } else if (displayModeSwitched && GetDisplayModeService().RestoreDesktopMode(window)) {
        // Cleared only after a successful restore, so a failed one is tried again at the next call
        // with on false.
        displayModeSwitched = false;
    }
}

// ---- Dummy context ----------------------------------------------------------------

DummyRenderContext::DummyRenderContext(bool required)
    : previous(Platform::GetCurrentContext()), window(Adapter::kDummyWindowSide, Adapter::kDummyWindowSide) {
    if (required) {
        PAL::SetErrorContext("SDL_GL_CreateContext", "Renderer::DummyRenderContext::DummyRenderContext",
                             __LINE__, kSourceFile);
    }
    context = Platform::CreateContext(window);
    if (required)
        Platform::ReportFailure(context == nullptr);
    if (context)
        LoadExtensionEntryPoints();
}

// The context is released and deleted here, before the window member is destroyed after this body.
// The previous context is restored even when no dummy context was made.
DummyRenderContext::~DummyRenderContext() {
    if (context) {
        PAL::SetErrorContext("SDL_GL_MakeCurrent", "Renderer::DummyRenderContext::~DummyRenderContext", __LINE__,
                             kSourceFile);
        Platform::ReportFailure(!Platform::ReleaseCurrent());
        Platform::DeleteContext(context);
    }
    Platform::RestoreCurrentContext(previous);
}

// ---- Rendering context ---------------------------------------------------------------

RenderingContext::RenderingContext(PAL::Window* window) : window(window), pixelFormat(window->GetPixelFormat()) {
    const Core::SmartPointer<Adapter> adapter = Adapter::GetInstance();
    // With no shared adapter, or an index not in the list, no format is applied and the context is
    // made with whatever was applied last.
    if (const PixelFormat* format = adapter ? adapter->GetPixelFormat(pixelFormat) : nullptr)
        Platform::ApplyPixelFormat(*format);
    PAL::SetErrorContext("SDL_GL_CreateContext", "Renderer::RenderingContext::RenderingContext", __LINE__,
                         kSourceFile);
    context = Platform::CreateContext(*window);
    Platform::ReportFailure(context == nullptr);
}

RenderingContext::~RenderingContext() {
    PAL::SetErrorContext("SDL_GL_MakeCurrent", "Renderer::RenderingContext::~RenderingContext", __LINE__,
                         kSourceFile);
    Platform::ReportFailure(!Platform::ReleaseCurrent());
    Platform::DeleteContext(context);
}

bool RenderingContext::MakeCurrent(PAL::Window* newWindow) {
    if (newWindow) {
        PAL::SetErrorContext("SDL_GL_MakeCurrent", "Renderer::RenderingContext::MakeCurrent", __LINE__,
                             kSourceFile);
        // The context is let go from the old window before the stored window changes; a null
        // argument skips this and keeps the present window.
        Platform::ReportFailure(!Platform::ReleaseCurrent());
        window = newWindow;
    }
    PAL::SetErrorContext("SDL_GL_MakeCurrent", "Renderer::RenderingContext::MakeCurrent", __LINE__, kSourceFile);
    const bool current = Platform::MakeCurrent(*window, context);
    Platform::ReportFailure(!current);
    if (current) {
        // Loading and filling wait until the context is current; the constructor does neither, so
        // the extension lists are not filled before the first successful call.
        LoadExtensionEntryPoints();
        extensions.Fill();
    }
    return current;
}

}  // namespace Renderer
