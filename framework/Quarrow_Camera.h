#pragma once
// The game object that carries a viewport's scene-graph camera. One camera at
// a time is the active camera, at which the sound listener stands; the first
// camera made becomes it. A camera can also fly freely under the keyboard for
// inspecting a scene (UpdateFromKeyboard); that flight state is shared by all
// cameras.
//
// Stream layout: the game object's, then released (u8) and the field of view
// (f32, degrees).

#include "Engine_Camera.h"
#include "Math_Frustum.h"
#include "Quarrow_GameObject.h"

namespace Quarrow {

class Camera : public GameObject {
    CORE_DECLARE_CLASS(Camera)
public:
    static constexpr const char* kScriptName = "Camera";
    static const std::vector<ScriptMethodEntry> scriptMethods;

    // The registered factory makes a camera of 45 degrees.
    explicit Camera(float fieldOfView = 45.0f);
    Camera(const Camera& source);
    ~Camera() override;

    void PushToScript(lua_State* state) override;
    Camera* Clone() const override;
    void Save(Core::File& file) const override;
    void Load(Core::File& file) override;
    void Dispose() override;

    Engine::Camera* GetRenderCamera() const { return renderCamera; }
    void SetFOV(float degrees);
    float GetFOV() const { return fieldOfView; }
    // The view frustum of a viewport of that size.
    void BuildFrustum(Math::Frustum& frustum, int32_t width, int32_t height) const;

    void MakeActiveListener();
    bool IsActiveListener() const { return GetActiveCamera() == this; }
    static Camera* GetActiveCamera();
    static void WriteActiveCamera(Core::File& file);
    static void ReadActiveCamera(Core::File& file);

    // One step of keyboard flight: 4 units or 4 degrees per key held.
    void UpdateFromKeyboard();

private:
    int ScriptSetFOV(lua_State* state);
    int ScriptGetFOV(lua_State* state);
    int ScriptUpdateFromKeyboard(lua_State* state);
    int ScriptMakeActiveListener(lua_State* state);
    int ScriptIsActiveListener(lua_State* state);

    Core::SmartPointer<Engine::Camera> renderCamera;
    float fieldOfView;
    bool released = false;
};

}  // namespace Quarrow
