#pragma once
// The renderer's binding to the window system: display modes, OpenGL pixel
// formats and contexts, presentation, entry points, the window-system
// extension string, the swap interval and picture decoding. The only part of
// the renderer that talks to SDL.

#include <cstdint>
#include <string>
#include <vector>

#include "Renderer_PixelFormat.h"

namespace PAL {
class Window;
}

namespace Renderer {

class DisplayModeService;

namespace Platform {

using ContextHandle = void*;

// The live display's modes: the primary display's list, its desktop mode,
// and the switch of a window to full screen and back.
DisplayModeService& GetDisplayModeService();

// The buffers the next window and the next context are made with.
void ApplyPixelFormat(const PixelFormat& format);
// The buffers of the current context, the index left 0.
PixelFormat ReadCurrentPixelFormat();

// The window and context current on the calling thread.
struct CurrentContext {
    void* window = nullptr;
    ContextHandle context = nullptr;
};

// Failures return null or false; a guard around the call reports them.
ContextHandle CreateContext(PAL::Window& window);
bool MakeCurrent(PAL::Window& window, ContextHandle context);
// No context is current on the calling thread afterwards.
bool ReleaseCurrent();
void DeleteContext(ContextHandle context);
CurrentContext GetCurrentContext();
void RestoreCurrentContext(const CurrentContext& current);
void SwapBuffers(PAL::Window& window);
bool SetSwapInterval(int32_t interval);

// The address of an OpenGL function of the current context, null when the
// system does not know the name.
void* GetProcAddress(const char* name);

// The window-system extensions of the current context; empty when the
// system offers none.
std::string GetWindowSystemExtensions();
// True when the window system has swap control and multisampling as core
// features rather than as named extensions.
bool HasCoreSwapControl();
bool HasCoreMultisample();

// The second half of the platform layer's fatal report around a guarded
// call (PAL::SetErrorContext comes first): SDL leaves no error code, so a
// failure without one is given one.
void ReportFailure(bool failed);

// Decodes a PNG, BMP or JPEG file (told by its first bytes, at most
// PAL::kLargestPictureSide a side) into RGBA bytes, top row first.
bool DecodePicture(const std::string& path, int32_t& width, int32_t& height, std::vector<uint8_t>& pixels);

// Sets the picture decoders up on the calling thread, so that DecodePicture
// may then run on several threads at once without racing to set them up.
void PrepareDecodingOnThreads();

// Asks the C library to keep large freed blocks for the next ones rather
// than hand them back to the system: a level switch frees the old level's
// textures and at once makes as many new ones, and every page handed back
// costs a fault when the driver clears the next texture in it.
void KeepFreedTextureMemory();

}  // namespace Platform
}  // namespace Renderer
