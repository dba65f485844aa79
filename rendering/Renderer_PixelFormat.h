#pragma once
// A pixel format, both as a request and as an entry of the adapter's list:
// the buffers a window's OpenGL drawing surface has.

#include <cstdint>

namespace Renderer {

// How the back buffer reaches the front; the window system may ignore it.
enum SwapMethod : int32_t {
    kSwapUnspecified = 0,
    kSwapExchange = 1,
    kSwapCopy = 2,
    kSwapUndefined = 3,
};

struct PixelFormat {
    // 1-based position in the adapter's list; 0 in a request.
    int32_t index = 0;
    int32_t colorBits = 0;
    int32_t redBits = 0;
    int32_t greenBits = 0;
    int32_t blueBits = 0;
    int32_t alphaBits = 0;
    int32_t depthBits = 0;
    int32_t stencilBits = 0;
    int32_t samples = 0;
    bool multisample = false;
    int32_t swapMethod = kSwapUnspecified;
};

}  // namespace Renderer
