#pragma once
// The game object that carries a viewport's scene-graph camera. One camera at
// a time is the active camera, at which the sound listener stands. This build
// keeps a place and the layer that holds the camera.

#include "Core_Object.h"
#include "Engine_Camera.h"
#include "Math_Vector2D.h"

namespace Quarrow {

class Layer;

class Camera : public Core::Object {
public:
    static constexpr const char* kScriptName = "Camera";

    // The first camera made becomes the active camera.
    explicit Camera(float fieldOfView = 45.0f);
    ~Camera() override;

    void PushToScript(lua_State* state) override;

    Engine::Camera* GetRenderCamera() const { return renderCamera; }
    const Math::Point2D& GetPosition() const { return position; }
    void SetPosition(const Math::Point2D& point) { position = point; }
    // The layer the camera is in; null when it is in none.
    Layer* GetLayer() const { return layer; }
    void SetLayer(Layer* holder) { layer = holder; }

    void MakeActiveListener();
    static Camera* GetActiveCamera();

private:
    Core::SmartPointer<Engine::Camera> renderCamera;
    Math::Point2D position;
    Layer* layer = nullptr;
};

}  // namespace Quarrow
