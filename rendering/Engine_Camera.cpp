/*
 * Turns a camera's place in the scene into what the renderer needs to draw from it. Update
 * refreshes the world matrix; Apply then derives projection, view and frustum from it and sets
 * aside the renderer's matrices for Restore, so the two calls must be paired around the drawing.
 * The corners left by the latest Apply also feed the debug mesh that Render submits.
 */
#include "Engine_Camera.h"

#include "Engine_RenderItem.h"
#include "Internal_RenderQueue.h"
#include "Renderer_IRenderer.h"

namespace Engine {

namespace {

constexpr Math::Color kFrustumColor(1.0f, 1.0f, 1.0f, 0.5f);

// The cube of half-size 1 in box corner order.
Math::BoundingBox UnitCube() {
    Math::BoundingBox box;
    box.corners[0].Set(1.0f, 1.0f, 1.0f);
    box.corners[1].Set(-1.0f, 1.0f, 1.0f);
    box.corners[2].Set(-1.0f, 1.0f, -1.0f);
    box.corners[3].Set(1.0f, 1.0f, -1.0f);
    box.corners[4].Set(1.0f, -1.0f, 1.0f);
    box.corners[5].Set(-1.0f, -1.0f, 1.0f);
    box.corners[6].Set(-1.0f, -1.0f, -1.0f);
    box.corners[7].Set(1.0f, -1.0f, -1.0f);
    return box;
}

}  // namespace

Camera::Camera(float fieldOfView, float nearPlane, float farPlane)
    : effect(Renderer::Effect::CreateTransparentEffect()),
      fieldOfView(fieldOfView),
      frustumMesh(new ("Engine_Camera", __LINE__) Mesh()),
      nearPlane(nearPlane),
      farPlane(farPlane) {
    // The first update replaces this world box with the cube moved by the
    // world matrix.
    boundingVolume.SetBox(UnitCube());
    boundingVolume.Transform(Math::Matrix4x4::Scaling(10.0f, 10.0f, 10.0f));

    MeshPart part;
    part.firstIndex = 0;
    part.lastIndex = BoundingVolume::kDebugIndexCount - 1;
    part.reserved = -1;
    part.blended = true;
    frustumMesh->AddPart(part);
    // The vertices must exist before MoveFrustumMesh, which overwrites them by index; the black
    // set here is replaced there too.
    for (int i = 0; i < Math::Frustum::kCornerCount; ++i) {
        frustumMesh->AddVertex(Math::Vector3D(0.0f, 0.0f, 0.0f));
        frustumMesh->AddColor(Math::Color(0.0f, 0.0f, 0.0f, 1.0f));
    }
    // Borrowing the debug box's indices works only while frustum corners are numbered like box
    // corners.
    for (uint32_t index : BoundingVolume::kDebugIndices)
        frustumMesh->AddIndex(index);
    MoveFrustumMesh();
}

// The mesh is cloned because each camera rewrites its vertices in place; a shared one would show
// the frustum of whichever camera moved it last.
Camera::Camera(const Camera& other)
    : Node(other),
      effect(other.effect),
      fieldOfView(other.fieldOfView),
      savedProjection(other.savedProjection),
      savedView(other.savedView),
      viewFrustum(other.viewFrustum),
      frustumMesh(other.frustumMesh->Clone()),
      showFrustum(other.showFrustum),
      nearPlane(other.nearPlane),
      farPlane(other.farPlane) {}

Camera* Camera::Clone() const { return new ("Engine_Camera", __LINE__) Camera(*this); }

void Camera::Update(float dt) {
    RunUpdateHooks(dt);
    TakeParentWorldMatrix();
    boundingVolume.Transform(worldMatrix);
    MergeIntoParent();
}

void Camera::Render() {
    if (showBoundingVolume) {
        boundingVolume.UpdateDebugMesh();
        SubmitDebugBox(effect);
    }
    if (showFrustum) {
        MoveFrustumMesh();
        RenderQueue* queue = RenderQueue::GetInstance();
        if (!queue)
            return;
        // No world matrix is set on the item: the corners come from a frustum already updated with
        // the camera's.
        RenderItem item;
        item.effect = effect;
        item.mesh = frustumMesh;
        item.meshPart = 0;
        item.primitiveType = 4;
        queue->SubmitItem(item);
    }
}

void Camera::GetPosition(Math::Vector3D& out) const {
    // Reading the parent's stored matrix shows a move of the parent before the camera's own Update
    // has taken it over.
    const Math::Matrix4x4& placement = parent ? parent->GetStoredWorldMatrix() : worldMatrix;
    Math::Matrix4x4::TransformPoint(out, placement, Math::Vector3D(0.0f, 0.0f, 0.0f));
}

Math::Matrix4x4 Camera::ComputeProjection(int32_t width, int32_t height) const {
    // Cast first: 1920 by 1080 gives about 1.78, where integer division would give 1. The height
    // must not be 0.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    return Math::Matrix4x4::Perspective(fieldOfView, aspect, nearPlane, farPlane);
}

void Camera::SetupFrustum(Math::Frustum& frustum, int32_t width, int32_t height) const {
    frustum.SetFromProjection(ComputeProjection(width, height));
    frustum.Update(worldMatrix);
}

void Camera::Apply(Renderer::IRenderer& renderer, int32_t width, int32_t height) {
    const Math::Matrix4x4 projection = ComputeProjection(width, height);
    viewFrustum.SetFromProjection(projection);
    viewFrustum.Update(worldMatrix);
    // There is one saved pair, so a second Apply before Restore would overwrite the matrices to
    // put back.
    savedProjection = renderer.GetProjectionMatrix();
    savedView = renderer.GetViewMatrix();
    renderer.SetProjectionMatrix(projection);
    Math::Matrix4x4 view;
    // For an unrotated camera at x = 5, the inverse moves a world point at x = 5 to x = 0.
    Math::Matrix4x4::Inverse(view, worldMatrix);
    renderer.SetViewMatrix(view);
}

void Camera::Restore(Renderer::IRenderer& renderer) {
    renderer.SetProjectionMatrix(savedProjection);
    renderer.SetViewMatrix(savedView);
}

void Camera::MoveFrustumMesh() {
    for (int i = 0; i < Math::Frustum::kCornerCount; ++i) {
        frustumMesh->SetVertex(i, viewFrustum.corners[i]);
        frustumMesh->SetColor(i, kFrustumColor);
    }
}

}  // namespace Engine
