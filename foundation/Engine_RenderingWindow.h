#pragma once
// The rendering application's window; the renderer draws into it.

#include "PAL_Window.h"

namespace Engine {

class RenderingWindow : public PAL::Window {
public:
    using PAL::Window::Window;
};

}  // namespace Engine
