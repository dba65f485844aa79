/*
 * Checks how a scene graph becomes the current one and drives its render queue, reading the
 * results from a renderer that records its calls. The fixture supplies scene, renderer and queue;
 * the tests build small trees and run UpdateAsCurrent, which places world matrices and boxes,
 * before they render. RenderFromCamera fills the queue and flushes it, so its effects are read
 * from the logged calls and draws. Draw leaves its items in the queue, where they are inspected
 * directly.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine_Camera.h"
#include "Engine_Lines.h"
#include "Engine_SceneGraph.h"
#include "Engine_TransformationGroup.h"
#include "Engine_Viewport.h"
#include "SceneFixture.h"
#include "SceneTestSupport.h"

namespace {

using Core::SmartPointer;
using Engine::Camera;
using Engine::SceneGraph;
using Engine::Viewport;
using SceneTest::Calls;

using SceneGraphTest = SceneTest::SceneFixture;

// The current graph and the queue instance are global, so construction, UpdateAsCurrent and
// destruction are checked for what they leave there. The graph reports the class name of a plain
// group although its node type is its own.
TEST_F(SceneGraphTest, ConstructionMakesTheGraphAndItsQueueCurrent) {
    EXPECT_EQ(SceneGraph::GetCurrent(), scene.Get());
    EXPECT_EQ(Engine::RenderQueue::GetInstance(), &Queue());
    EXPECT_EQ(Queue().GetRenderer(), renderer.Get());
    EXPECT_EQ(scene->GetNodeType(), Engine::Node::kTypeSceneGraph);
    EXPECT_STREQ(scene->GetClassName(), "Engine::Group");

    {
        SmartPointer<SceneGraph> second = new SceneGraph(renderer.Get());
        EXPECT_EQ(SceneGraph::GetCurrent(), second.Get());
        scene->UpdateAsCurrent(0.0f);
        EXPECT_EQ(SceneGraph::GetCurrent(), scene.Get());
        // Makes the second graph current again before the block releases it: its end must then
        // leave null, not put the first graph back.
        second->UpdateAsCurrent(0.0f);
    }
    // A scene graph that is gone is no longer current.
    EXPECT_EQ(SceneGraph::GetCurrent(), nullptr);
    EXPECT_EQ(Engine::RenderQueue::GetInstance(), nullptr);
}

// The clone shares the renderer but has its own queue and its own child nodes, and the copied
// child names the clone as its parent.
TEST_F(SceneGraphTest, CopyIsDeepWithItsOwnQueueAndBecomesCurrent) {
    scene->AddChild(new Engine::TransformationGroup());
    scene->SetViewportCount(2);
    SmartPointer<SceneGraph> copy = scene->Clone();
    EXPECT_EQ(SceneGraph::GetCurrent(), copy.Get());
    EXPECT_EQ(Engine::RenderQueue::GetInstance(), &copy->GetRenderQueue());
    EXPECT_EQ(copy->GetRenderQueue().GetRenderer(), renderer.Get());
    EXPECT_EQ(copy->GetViewportCount(), 2);
    ASSERT_EQ(copy->GetChildCount(), 1);
    EXPECT_NE(copy->GetChild(0).Get(), scene->GetChild(0).Get());
    EXPECT_EQ(copy->GetChild(0)->GetParent(), copy.Get());
}

// The clear has to cover 800 by 600 although the renderer is set to a 100 by 50 viewport with the
// scissor on, so both are replaced for the clear and restored after it.
TEST_F(SceneGraphTest, ClearScreenClearsTheWholeScreenAndPutsViewportAndScissorBack) {
    Renderer::ViewportParameters viewport;
    viewport.x = 20;
    viewport.width = 100;
    viewport.height = 50;
    renderer->SetViewport(viewport);
    Renderer::ScissorState scissor;
    scissor.enabled = true;
    scissor.y = 4;
    renderer->SetScissorState(scissor);

    renderer->ClearLog();
    scene->ClearScreen(Math::Color(0.0f, 0.0f, 1.0f, 1.0f));
    // The scissor state is read first, while it still holds the caller's value; the last two calls
    // put back the viewport and scissor set above.
    const Calls expected = {"GetScissorState", "SetViewport(0, 0, 800, 600)", "SetScissorState", "ClearColor",
                            "SetViewport(20, 0, 100, 50)", "SetScissorState"};
    EXPECT_EQ(renderer->calls, expected);
    EXPECT_TRUE(renderer->scissor == scissor);
    EXPECT_EQ(renderer->viewport.x, 20);
}

// A camera below a transformation group placed at z = 500.
struct CameraRig {
    SmartPointer<Engine::TransformationGroup> mount{new Engine::TransformationGroup()};
    SmartPointer<Camera> camera{new Camera(45.0f, 1.0f, 1000.0f)};

    // The camera gets its world placement when the scene is next updated, so a test must update
    // after building the rig and before rendering through it.
    explicit CameraRig(SceneGraph& scene) {
        mount->SetTransformation(Math::Matrix4x4::Translation(0.0f, 0.0f, 500.0f));
        mount->AddChild(camera);
        scene.AddChild(mount);
    }
};

TEST_F(SceneGraphTest, RenderFromCameraSubmitsClearsQueuesTheBackgroundFlushesAndRestores) {
    CameraRig rig(*scene);
    SmartPointer<Viewport> viewport = new Viewport(10, 20, 300, 200, 0);
    viewport->SetBackgroundTexture(SceneTest::MakeTexture("backdrop"));
    Engine::RenderItem item = SceneTest::SpriteItem(SceneTest::MakeTexture("ship"), 0.0f, 0.0f, 0.0f);
    scene->AddChild(new SceneTest::ItemNode(item));
    scene->UpdateAsCurrent(0.016f);

    // A view matrix this camera does not produce: its x translation is 1 where the camera's is 0,
    // so the check of m[12] below tells a restored matrix from a leftover one.
    const Math::Matrix4x4 view = Math::Matrix4x4::Translation(1.0f, 1.0f, 1.0f);
    renderer->SetViewMatrix(view);
    renderer->ClearLog();
    scene->RenderFromCamera(rig.camera, viewport);

    // Just the start and the end of the log are compared; the calls between them belong to the
    // drawing of the queued items.
    const Calls opening = {"GetScissorState", "SetViewport(10, 20, 300, 200)", "SetScissorState",
                           "SetProjectionMatrix", "SetViewMatrix", "ClearAll"};
    // Guards the iterator arithmetic below, which would run past the end of a shorter log.
    ASSERT_GE(renderer->calls.size(), opening.size());
    EXPECT_EQ(Calls(renderer->calls.begin(), renderer->calls.begin() + opening.size()), opening);
    const Calls closing = {"SetProjectionMatrix", "SetViewMatrix", "SetViewport(0, 0, 800, 600)", "SetScissorState"};
    EXPECT_EQ(Calls(renderer->calls.end() - closing.size(), renderer->calls.end()), closing);

    // The background is drawn first, then the sprite.
    ASSERT_EQ(renderer->draws.size(), 2u);
    EXPECT_EQ(renderer->draws[0].texture, "backdrop");
    EXPECT_EQ(renderer->draws[1].texture, "ship");
    // The sprite is seen through the camera: the inverse of its placement.
    EXPECT_EQ(renderer->draws[1].view.m[14], -500.0f);
    // The flush must empty the queue, or the next camera would draw these items again.
    EXPECT_EQ(Queue().GetBlendedItems().size(), 0u);
    EXPECT_EQ(Queue().GetBackgroundQuads().size(), 0u);
    EXPECT_EQ(renderer->view.m[12], 1.0f);
    EXPECT_FALSE(renderer->scissor.enabled);
    // The graph keeps a copy of the camera's frustum.
    EXPECT_EQ(scene->GetFrustum().corners[0].z, rig.camera->GetFrustum()->corners[0].z);
}

// The viewport count and index, set by the caller before each render, decide whether overlays are
// drawn. With a count of 2, index 0 holds the item back and index 1 draws it after the sprite.
TEST_F(SceneGraphTest, OverlayItemsAppearOnlyInTheLastOfTwoViewports) {
    CameraRig rig(*scene);
    SmartPointer<Viewport> left = new Viewport(0, 0, 400, 600, 0);
    SmartPointer<Viewport> right = new Viewport(400, 0, 400, 600, 0);
    Engine::RenderItem overlay = SceneTest::SpriteItem(SceneTest::MakeTexture("hud"), 0.0f, 0.0f, 0.0f);
    overlay.overlay = true;
    scene->AddChild(new SceneTest::ItemNode(overlay));
    Engine::RenderItem sprite = SceneTest::SpriteItem(SceneTest::MakeTexture("ship"), 0.0f, 0.0f, 0.0f);
    scene->AddChild(new SceneTest::ItemNode(sprite));
    scene->UpdateAsCurrent(0.016f);

    scene->SetViewportCount(2);
    scene->SetCurrentViewportIndex(0);
    renderer->ClearLog();
    scene->RenderFromCamera(rig.camera, left);
    ASSERT_EQ(renderer->draws.size(), 1u);
    EXPECT_EQ(renderer->draws[0].texture, "ship");

    scene->SetCurrentViewportIndex(1);
    renderer->ClearLog();
    scene->RenderFromCamera(rig.camera, right);
    ASSERT_EQ(renderer->draws.size(), 2u);
    EXPECT_EQ(renderer->draws[0].texture, "ship");
    EXPECT_EQ(renderer->draws[1].texture, "hud");
    EXPECT_TRUE(Queue().GetOverlayItems().empty());
}

TEST_F(SceneGraphTest, DebugBoxesAreSubmittedOnlyWhenShown) {
    SmartPointer<Engine::TransformationGroup> group = new Engine::TransformationGroup();
    group->SetTransformation(Math::Matrix4x4::Translation(50.0f, 0.0f, 0.0f));
    scene->AddChild(group);
    scene->UpdateAsCurrent(0.0f);
    scene->Draw(&scene->GetFrustum());
    EXPECT_TRUE(Queue().GetBlendedItems().empty());

    // Nothing clears the queue between the two Draw calls. The first left the blended list empty,
    // so both items counted below come from the second.
    scene->SetShowBoundingVolume(true, true);
    scene->Draw(&scene->GetFrustum());
    // The scene graph's box and the group's, both blended debug meshes.
    ASSERT_EQ(Queue().GetBlendedItems().size(), 2u);
    // The root submits before its child, so index 1 is the group's box. Its vertices are already
    // in world space: the group stands at x = 50 and the corner lies 5 further, giving 55. The
    // world matrix therefore carries no translation, which would move the box a second time.
    const Engine::RenderItem& box = Queue().GetBlendedItems()[1];
    EXPECT_EQ(box.effect.Get(), group->GetEffect().Get());
    EXPECT_EQ(box.meshPart, 0);
    EXPECT_EQ(box.primitiveType, 4);
    EXPECT_EQ(box.mesh->GetVertices()[0].x, 55.0f);
    EXPECT_EQ(box.worldMatrix.m[12], 0.0f);
}

// The lines node takes its y of 40 from the group above it. The root's box then runs from its own
// lower edge at -5 to the group's upper edge at 40 + 5 = 45.
TEST_F(SceneGraphTest, UpdateWalksTheTreeAndGrowsTheRootsBox) {
    SmartPointer<Engine::TransformationGroup> group = new Engine::TransformationGroup();
    group->SetTransformation(Math::Matrix4x4::Translation(0.0f, 40.0f, 0.0f));
    SmartPointer<Engine::Lines> lines = new Engine::Lines();
    group->AddChild(lines);
    scene->AddChild(group);
    scene->UpdateAsCurrent(0.0f);
    EXPECT_EQ(lines->GetStoredWorldMatrix().m[13], 40.0f);
    EXPECT_EQ(scene->GetBoundingVolume().GetWorldBox().corners[0].y, 45.0f);
    EXPECT_EQ(scene->GetBoundingVolume().GetWorldBox().corners[4].y, -5.0f);
}

}  // namespace
