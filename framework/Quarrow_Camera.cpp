#include "Quarrow_Camera.h"

#include "Lua_ScriptEngine.h"

namespace Quarrow {

namespace {

Camera* g_activeCamera = nullptr;

const ScriptMethodEntry kCameraMethods[] = {{Camera::kScriptName, nullptr}, {nullptr, nullptr}};
const ScriptClassRegistration kCameraClass(kCameraMethods);

}  // namespace

Camera::Camera(float fieldOfView)
    : renderCamera(new ("Quarrow_Camera", __LINE__) Engine::Camera(fieldOfView, 0.1f, 10000.0f)) {
    if (!g_activeCamera)
        g_activeCamera = this;
}

Camera::~Camera() {
    if (g_activeCamera == this)
        g_activeCamera = nullptr;
}

void Camera::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

void Camera::MakeActiveListener() { g_activeCamera = this; }

Camera* Camera::GetActiveCamera() { return g_activeCamera; }

}  // namespace Quarrow
