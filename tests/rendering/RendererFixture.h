#pragma once
// A real OpenGL renderer on a window of its own, for tests that run under
// Xvfb. The renderer is released before its window, as the rendering
// application does.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "Internal_OGLRenderer.h"
#include "PAL_Window.h"
#include "Renderer_IRenderer.h"

namespace RenderingTest {

struct Rgb {
    int r;
    int g;
    int b;
    bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
};

inline void PrintTo(const Rgb& color, std::ostream* out) {
    *out << "(" << color.r << ", " << color.g << ", " << color.b << ")";
}

class RendererFixture : public testing::Test {
protected:
    static constexpr int32_t kWidth = 160;
    static constexpr int32_t kHeight = 120;

    void SetUp() override { CreateRenderer(kWidth, kHeight, false); }
    void TearDown() override { DestroyRenderer(); }

    void CreateRenderer(int32_t width, int32_t height, bool fullScreen) {
        window = std::make_unique<PAL::Window>(width, height);
        // Test programs run side by side on one X screen: a hidden window
        // keeps its pixels whatever another test's window covers.
        if (fullScreen)
            window->SetVisible(true);
        Renderer::RendererSettings settings(width, height);
        settings.window = window.get();
        settings.fullScreen = fullScreen;
        renderer = Renderer::OGLRenderer::Create(settings);
        ogl = static_cast<Renderer::OGLRenderer*>(renderer.Get());
    }

    void DestroyRenderer() {
        ogl = nullptr;
        renderer = nullptr;
        window.reset();
    }

    // The back buffer as RGB bytes, rows bottom-up.
    std::vector<uint8_t> ReadBack() const {
        const Renderer::RendererSettings settings = renderer->GetSettings();
        std::vector<uint8_t> pixels(size_t(settings.width) * settings.height * 3);
        renderer->ReadPixels(pixels.data());
        return pixels;
    }

    // The pixel at (x, y) from the lower left of a read-back buffer.
    Rgb PixelAt(const std::vector<uint8_t>& pixels, int32_t x, int32_t y) const {
        const int32_t width = renderer->GetSettings().width;
        const uint8_t* pixel = &pixels[(size_t(y) * width + x) * 3];
        return {pixel[0], pixel[1], pixel[2]};
    }

    std::unique_ptr<PAL::Window> window;
    Core::SmartPointer<Renderer::IRenderer> renderer;
    Renderer::OGLRenderer* ogl = nullptr;
};

}  // namespace RenderingTest
