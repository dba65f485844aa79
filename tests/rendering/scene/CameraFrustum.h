#pragma once
// Gives a scene graph the view frustum of a camera at z = 500 looking down
// -z with a 45-degree view: the scene renders once through it, and the
// frustum stays stored for nodes that cull afterwards.

#include "Core_Object.h"
#include "Engine_Camera.h"
#include "Engine_SceneGraph.h"
#include "Engine_TransformationGroup.h"
#include "Engine_Viewport.h"

namespace SceneTest {

inline Core::SmartPointer<Engine::Camera> StoreCameraFrustum(Engine::SceneGraph& scene, int32_t width,
                                                             int32_t height) {
    Core::SmartPointer<Engine::TransformationGroup> mount = new Engine::TransformationGroup();
    mount->SetTransformation(Math::Matrix4x4::Translation(0.0f, 0.0f, 500.0f));
    Core::SmartPointer<Engine::Camera> camera = new Engine::Camera(45.0f, 1.0f, 1000.0f);
    mount->AddChild(camera);
    scene.AddChild(mount);
    scene.UpdateAsCurrent(0.016f);
    Core::SmartPointer<Engine::Viewport> viewport = new Engine::Viewport(0, 0, width, height, 0);
    scene.RenderFromCamera(camera, viewport);
    return camera;
}

}  // namespace SceneTest
