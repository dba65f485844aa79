#pragma once
// A camera: a scene-graph leaf below the transformation group of the
// framework's camera object. Its world matrix is its place and orientation;
// when a viewport renders it turns its field of view, clip planes and the
// viewport's aspect ratio into the projection, inverts its world matrix into
// the view matrix and keeps the view frustum that drawable nodes cull
// against.
//
// Not registered: a saved camera is written and read as a plain node.

#include <cstdint>

#include "Engine_Mesh.h"
#include "Engine_Node.h"
#include "Math_Frustum.h"
#include "Math_Matrix4x4.h"
#include "Math_Vector3D.h"
#include "Renderer_Effect.h"

namespace Renderer {
class IRenderer;
}

namespace Engine {

class Camera : public Node {
public:
    // Field of view in degrees, vertical.
    Camera(float fieldOfView, float nearPlane, float farPlane);
    // Shares the effect; the frustum mesh is copied.
    Camera(const Camera& other);

    Camera* Clone() const override;

    int32_t GetNodeType() const override { return kTypeCamera; }
    // As a plain node, with its bounding volume moved by the new world
    // matrix before it is merged into the parent's.
    void Update(float dt) override;
    // Submits the debug box and the frustum mesh when they are shown.
    void Render() override;
    void RenderSubtree() override { Render(); }

    void SetFOV(float degrees) { fieldOfView = degrees; }
    float GetFOV() const { return fieldOfView; }
    const Math::Frustum* GetFrustum() const { return &viewFrustum; }
    // Where the camera stands: the origin through the parent's world matrix.
    void GetPosition(Math::Vector3D& out) const;

    // Sets the renderer's projection and view for a viewport of the size and
    // refreshes the frustum; Restore puts the renderer's matrices back.
    void Apply(Renderer::IRenderer& renderer, int32_t width, int32_t height);
    void Restore(Renderer::IRenderer& renderer);
    // Fills the frustum as Apply fills the camera's, leaving the renderer
    // alone.
    void SetupFrustum(Math::Frustum& frustum, int32_t width, int32_t height) const;

    void SetShowFrustum(bool show) { showFrustum = show; }
    Core::SmartPointer<Mesh> GetFrustumMesh() const { return frustumMesh; }
    Core::SmartPointer<Renderer::Effect> GetEffect() const { return effect; }

private:
    Math::Matrix4x4 ComputeProjection(int32_t width, int32_t height) const;
    // The frustum mesh's vertices become the frustum's corners.
    void MoveFrustumMesh();

    Core::SmartPointer<Renderer::Effect> effect;
    float fieldOfView;
    Math::Matrix4x4 savedProjection;
    Math::Matrix4x4 savedView;
    Math::Frustum viewFrustum;
    // Owned by the camera for its whole life; counted because render items
    // refer to it.
    Core::SmartPointer<Mesh> frustumMesh;
    bool showFrustum = false;
    float nearPlane;
    float farPlane;
};

}  // namespace Engine
