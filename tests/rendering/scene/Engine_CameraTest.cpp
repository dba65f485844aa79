/*
 * Checks that a camera and a viewport each change the renderer's state on Apply and give back on
 * Restore what was there before. State is set up through the fixture's renderer, whose fields hold
 * the current values and whose call log gives their order. What the nodes want drawn goes to the
 * fixture's render queue instead, so the drawing tests read its blended items or background quads.
 * A camera mounted under a group gets its placement from the group's Update, which has to run
 * before results that depend on it are read.
 */
#include <gtest/gtest.h>

#include "Engine_Camera.h"
#include "Engine_TransformationGroup.h"
#include "Engine_Viewport.h"
#include "SceneFixture.h"
#include "SceneTestSupport.h"

namespace {

using Core::SmartPointer;
using Engine::Camera;
using Engine::Viewport;
using SceneTest::Calls;

// Compares the floats exactly, so the expected matrix has to come from the same arithmetic as the
// actual one. EXPECT_EQ does not stop the loop, so one run reports each element that differs.
void ExpectMatrix(const Math::Matrix4x4& actual, const Math::Matrix4x4& expected) {
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(actual.m[i], expected.m[i]) << "element " << i;
}

using CameraTest = SceneTest::SceneFixture;

TEST_F(CameraTest, ApplySetsTheProjectionAndTheInverseOfItsPlacementAndRestorePutsThemBack) {
    SmartPointer<Engine::TransformationGroup> mount = new Engine::TransformationGroup();
    mount->SetTransformation(Math::Matrix4x4::Translation(100.0f, 50.0f, 300.0f));
    SmartPointer<Camera> camera = new Camera(45.0f, 1.0f, 5000.0f);
    mount->AddChild(camera);
    // The camera is given no placement of its own: the update hands it the mount's translation,
    // which Apply then inverts for the view matrix.
    mount->Update(0.0f);

    // Neither matrix matches what Apply is about to set, so finding them again after Restore shows
    // that they were saved and not rebuilt.
    const Math::Matrix4x4 view = Math::Matrix4x4::Translation(3.0f, 0.0f, 0.0f);
    const Math::Matrix4x4 projection = Math::Matrix4x4::Scaling(4.0f, 4.0f, 4.0f);
    renderer->SetViewMatrix(view);
    renderer->SetProjectionMatrix(projection);

    camera->Apply(*renderer, 1024, 768);
    // The aspect ratio is width over height, 1024 / 768 = 1.3333334. It is compared exactly, so
    // the literal has to round to the same float as the division.
    ExpectMatrix(renderer->projection, Math::Matrix4x4::Perspective(45.0f, 1.3333334f, 1.0f, 5000.0f));
    Math::Matrix4x4 inverse;
    Math::Matrix4x4::Inverse(inverse, Math::Matrix4x4::Translation(100.0f, 50.0f, 300.0f));
    ExpectMatrix(renderer->view, inverse);
    // The frustum is the camera's, moved to where it stands.
    Math::Frustum expected;
    camera->SetupFrustum(expected, 1024, 768);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(camera->GetFrustum()->corners[i].x, expected.corners[i].x);
    // The near distance is 1, so a near corner of a camera standing at z 300 stays within a few
    // units of 300. A frustum left at the origin would fail here.
    EXPECT_GT(camera->GetFrustum()->corners[0].z, 290.0f);

    camera->Restore(*renderer);
    ExpectMatrix(renderer->view, view);
    ExpectMatrix(renderer->projection, projection);

    Math::Vector3D position;
    camera->GetPosition(position);
    EXPECT_EQ(position.x, 100.0f);
    EXPECT_EQ(position.y, 50.0f);
    EXPECT_EQ(position.z, 300.0f);
}

// A new camera has a local box reaching 1 from its centre and a world box reaching 10. The first
// update works the world box out again from the local one, so the starting size is lost: with the
// mount at x 20, corners 0 and 1 land at 20 + 1 = 21 and 20 - 1 = 19, not at 30 and 10.
TEST_F(CameraTest, BoundingVolumeStartsAsAScaledCubeAndFollowsTheCamera) {
    SmartPointer<Camera> camera = new Camera(45.0f, 1.0f, 100.0f);
    EXPECT_EQ(camera->GetNodeType(), Engine::Node::kTypeCamera);
    EXPECT_EQ(camera->GetBoundingVolume().GetLocalBox().corners[0].x, 1.0f);
    EXPECT_EQ(camera->GetBoundingVolume().GetWorldBox().corners[0].x, 10.0f);
    EXPECT_EQ(camera->GetBoundingVolume().GetWorldBox().corners[6].z, -10.0f);

    SmartPointer<Engine::TransformationGroup> mount = new Engine::TransformationGroup();
    mount->SetTransformation(Math::Matrix4x4::Translation(20.0f, 0.0f, 0.0f));
    mount->AddChild(camera);
    mount->Update(0.0f);
    EXPECT_EQ(camera->GetBoundingVolume().GetWorldBox().corners[0].x, 21.0f);
    EXPECT_EQ(camera->GetBoundingVolume().GetWorldBox().corners[1].x, 19.0f);
}

TEST_F(CameraTest, FrustumMeshHasTheDebugBoxLayout) {
    SmartPointer<Camera> camera = new Camera(45.0f, 1.0f, 100.0f);
    SmartPointer<Engine::Mesh> mesh = camera->GetFrustumMesh();
    ASSERT_EQ(mesh->GetPartCount(), 1);
    // The last index is inclusive: a box has 6 faces of 2 triangles with 3 indices each, 36 in
    // all, numbered 0 to 35. The 8 vertices are shared between the faces.
    EXPECT_EQ(mesh->GetPart(0)->lastIndex, 35);
    EXPECT_TRUE(mesh->GetPart(0)->blended);
    ASSERT_EQ(mesh->GetVertices().size(), 8u);
    EXPECT_EQ(mesh->GetIndices().size(), 36u);
    for (const Math::Color& color : mesh->GetColors()) {
        EXPECT_EQ(color.r, 1.0f);
        EXPECT_EQ(color.a, 0.5f);
    }
}

TEST_F(CameraTest, ShownFrustumAndBoxAreSubmittedWithTheCamerasEffect) {
    SmartPointer<Camera> camera = new Camera(45.0f, 1.0f, 100.0f);
    camera->Apply(*renderer, 800, 600);
    camera->Render();
    // With neither display switched on, rendering a camera queues nothing.
    EXPECT_TRUE(Queue().GetBlendedItems().empty());

    camera->SetShowFrustum(true);
    camera->SetShowBoundingVolume(true, false);
    camera->RenderSubtree();
    ASSERT_EQ(Queue().GetBlendedItems().size(), 2u);
    // The frustum is the second of the two items, after the box. This reference points into the
    // queue's own list, so it must not be used once the queue is cleared.
    const Engine::RenderItem& frustum = Queue().GetBlendedItems()[1];
    EXPECT_EQ(frustum.effect.Get(), camera->GetEffect().Get());
    EXPECT_EQ(frustum.mesh.Get(), camera->GetFrustumMesh().Get());
    EXPECT_EQ(frustum.mesh->GetVertices()[6].z, camera->GetFrustum()->corners[6].z);
    // The queue lets go of the mesh without harming the camera.
    Queue().Clear();
    // The queued item held a reference to the mesh as well. A count above two here would mean that
    // the queue still keeps the mesh alive after Clear.
    EXPECT_EQ(camera->GetFrustumMesh()->GetReferenceCount(), 2);
}

// The field of view is changed after construction, so a copy made from the constructor's 60
// degrees instead of the current 30 would fail. The frustum mesh has to be separate because its
// vertices follow the frustum of one particular camera.
TEST_F(CameraTest, CopySharesTheEffectAndCopiesTheFrustumMesh) {
    SmartPointer<Camera> camera = new Camera(60.0f, 2.0f, 300.0f);
    camera->SetFOV(30.0f);
    SmartPointer<Camera> copy = camera->Clone();
    EXPECT_EQ(copy->GetEffect().Get(), camera->GetEffect().Get());
    EXPECT_NE(copy->GetFrustumMesh().Get(), camera->GetFrustumMesh().Get());
    EXPECT_EQ(copy->GetFOV(), 30.0f);
    copy->Apply(*renderer, 100, 100);
    // Element 5 is the vertical scale of a perspective matrix and depends on the field of view, so
    // it shows that the copied angle reaches the renderer.
    EXPECT_EQ(renderer->projection.m[5], Math::Matrix4x4::Perspective(30.0f, 1.0f, 2.0f, 300.0f).m[5]);
}

using ViewportTest = SceneTest::SceneFixture;

TEST_F(ViewportTest, ApplyConfinesToTheRectangleAndRestorePutsTheRendererBack) {
    Renderer::ViewportParameters before;
    before.width = 640;
    before.height = 480;
    before.farDepth = 0.5f;
    renderer->SetViewport(before);
    Renderer::ScissorState scissor;
    scissor.width = 33;
    renderer->SetScissorState(scissor);

    SmartPointer<Viewport> viewport = new Viewport(10, 20, 300, 200, 0);
    viewport->SetBackgroundColor(Math::Color(0.5f, 0.0f, 0.0f, 1.0f));
    // Drops the calls made while setting up, so that the log compared below begins with Apply.
    renderer->ClearLog();
    viewport->Apply(*renderer);
    EXPECT_EQ(renderer->viewport.x, 10);
    EXPECT_EQ(renderer->viewport.height, 200);
    EXPECT_EQ(renderer->viewport.farDepth, 1.0f);
    EXPECT_TRUE(renderer->scissor.enabled);
    EXPECT_EQ(renderer->scissor.width, 300);
    viewport->Clear(*renderer);
    viewport->ClearColor(*renderer);
    viewport->Restore(*renderer);

    // The scissor state has to be read before Apply replaces it, or Restore would have nothing to
    // put back. Both clears fall between Apply and Restore, while the rectangle is still in force.
    const Calls expected = {"GetScissorState", "SetViewport(10, 20, 300, 200)", "SetScissorState", "ClearAll",
                            "ClearColor", "SetViewport(0, 0, 640, 480)", "SetScissorState"};
    EXPECT_EQ(renderer->calls, expected);
    EXPECT_EQ(renderer->viewport.farDepth, 0.5f);
    EXPECT_TRUE(renderer->scissor == scissor);
    EXPECT_EQ(viewport->GetBackgroundColor()->r, 0.5f);
}

TEST_F(ViewportTest, BackgroundIsQueuedOnlyWithAPicture) {
    SmartPointer<Viewport> viewport = new Viewport(10, 20, 300, 200, 0);
    viewport->DrawBackground();
    EXPECT_TRUE(Queue().GetBackgroundQuads().empty());

    viewport->SetBackgroundTexture(SceneTest::MakeTexture("sky"));
    viewport->DrawBackground();
    ASSERT_EQ(Queue().GetBackgroundQuads().size(), 1u);
    const Engine::TextRenderContext& quad = Queue().GetBackgroundQuads()[0];
    EXPECT_EQ(quad.effect.Get(), Queue().GetQuadEffect().Get());
    EXPECT_EQ(SceneTest::TextureName(quad.texture), "sky");
    // The corners run around the rectangle from its origin: 10 + 300 = 310 gives the far x and 20
    // + 200 = 220 the far y. The texture coordinates follow the same order, so the picture covers
    // the rectangle exactly once.
    const float corners[12] = {10, 20, 0, 310, 20, 0, 310, 220, 0, 10, 220, 0};
    const float coordinates[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(quad.GetVertices()[i], corners[i]);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(quad.GetTexCoords()[i], coordinates[i]);
    Math::Color color;
    quad.GetColor(color);
    EXPECT_EQ(color.r, 1.0f);
    EXPECT_EQ(color.a, 1.0f);
}

}  // namespace
