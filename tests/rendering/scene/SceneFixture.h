#pragma once
// A recording renderer as the current renderer, and a scene graph drawing
// with it (its render queue is the current queue).

#include <gtest/gtest.h>

#include "Core_Object.h"
#include "Engine_SceneGraph.h"
#include "RecordingRenderer.h"

namespace SceneTest {

class SceneFixture : public ::testing::Test {
protected:
    static constexpr int32_t kScreenWidth = 800;
    static constexpr int32_t kScreenHeight = 600;

    Engine::RenderQueue& Queue() { return scene->GetRenderQueue(); }

    Core::SmartPointer<RecordingRenderer> renderer{new RecordingRenderer(kScreenWidth, kScreenHeight)};
    Core::SmartPointer<Engine::SceneGraph> scene{new Engine::SceneGraph(renderer.Get())};
};

// A texture held by a counted reference.
inline Core::SmartPointer<Renderer::ITexture> MakeTexture(const char* name) { return new NamedTexture(name); }

}  // namespace SceneTest
