#pragma once
// A hidden window with the OpenGL renderer and a scene graph on it, for
// tests that draw a scene and read the frame back.

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine_Camera.h"
#include "Engine_SceneGraph.h"
#include "Engine_TransformationGroup.h"
#include "Engine_Viewport.h"
#include "Internal_OGLRenderer.h"
#include "Math_Matrix4x4.h"
#include "PAL_Window.h"

namespace TestSupport {

class GLSceneWindow {
public:
    GLSceneWindow(int32_t width, int32_t height) : width(width), height(height) {}

    // Hidden, so that other tests' windows on the same X screen cannot cover
    // the pixels read back.
    void Open() {
        window = std::make_unique<PAL::Window>(width, height);
        Renderer::RendererSettings settings(width, height);
        settings.window = window.get();
        renderer = Renderer::OGLRenderer::Create(settings);
        scene = new Engine::SceneGraph(renderer.Get());
    }

    void Close() {
        scene = nullptr;
        renderer = nullptr;
        window.reset();
    }

    // The camera distance at which a 45-degree view shows one world unit per
    // pixel in the plane z = 0.
    float OnePixelPerUnitDistance() const {
        return static_cast<float>(height) / (2.0f * static_cast<float>(std::tan(0.39269908169872414)));
    }

    // A new group in the scene, moved to (x, y, z).
    Core::SmartPointer<Engine::TransformationGroup> Mount(float x, float y, float z) {
        Core::SmartPointer<Engine::TransformationGroup> mount = new Engine::TransformationGroup();
        mount->SetTransformation(Math::Matrix4x4::Translation(x, y, z));
        scene->AddChild(mount);
        return mount;
    }

    // One frame through a single viewport as the framework runs it, then the
    // pixels.
    void RenderFrame(Engine::Camera* camera, Engine::Viewport* viewport, float dt) {
        scene->UpdateAsCurrent(dt);
        scene->ClearScreen(Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
        scene->SetViewportCount(1);
        scene->SetCurrentViewportIndex(0);
        scene->RenderFromCamera(camera, viewport);
        ReadPixels();
    }

    // The frame as RGB bytes, bottom row first.
    void ReadPixels() {
        pixels.assign(size_t(width) * height * 3, 0);
        renderer->ReadPixels(pixels.data());
    }

    // The RGB bytes of the pixel at (x, y) from the lower-left corner.
    const uint8_t* Pixel(int32_t x, int32_t y) const { return &pixels[(size_t(y) * width + x) * 3]; }

    // The pixel whose lower-left corner lies at (x, y) from the centre.
    const uint8_t* PixelFromCentre(int32_t x, int32_t y) const { return Pixel(width / 2 + x, height / 2 + y); }

    const int32_t width;
    const int32_t height;
    std::unique_ptr<PAL::Window> window;
    Core::SmartPointer<Renderer::IRenderer> renderer;
    Core::SmartPointer<Engine::SceneGraph> scene;
    std::vector<uint8_t> pixels;
};

}  // namespace TestSupport
