/*
 * Wraps an engine camera in a game object that scripts can create, aim and save. The render camera
 * hangs below the object's node, so moving the node moves the view, while the field of view is
 * kept both here and in the render camera. One global pointer names the active camera, and one
 * global flight state, advanced by key presses, drives whichever camera calls UpdateFromKeyboard.
 * Dispose clears the active pointer when it names the camera being released.
 */
#include "Quarrow_Camera.h"

#include "Core_File.h"
#include "Input_Keyboard.h"
#include "Lua_ScriptEngine.h"
#include "Math_Matrix4x4.h"
#include "Math_Quaternion.h"

namespace Quarrow {

CORE_DEFINE_CLASS(Camera, "Quarrow::Camera", "Quarrow_Camera")

namespace {

// Not an owner; null until a camera is constructed, made active or read from a stream.
Camera* g_activeCamera = nullptr;

// The keyboard flight state every camera shares.
struct Flight {
    Math::Vector3D translation;
    Math::Quaternion orientation;
    // False until the first UpdateFromKeyboard, which then resets the flight before reading the
    // orientation.
    bool started = false;
};
Flight g_flight;

Math::Quaternion Rotation(Math::Vector3D axis, float degrees) {
    Math::Quaternion rotation;
    Math::Quaternion::FromAxisAngle(rotation, axis, degrees);
    rotation.Normalize();
    return rotation;
}

void ResetFlight() {
    g_flight.translation = Math::Vector3D(0.0f, 0.0f, 0.0f);
    // A turn of 0 degrees, so the flight starts unrotated whatever the axis.
    g_flight.orientation = Rotation(Math::Vector3D(0.0f, 0.0f, -1.0f), 0.0f);
    g_flight.started = true;
}

// Transforming the origin as well and subtracting it cancels any offset in the matrix, leaving
// just the turned axis at unit length.
Math::Vector3D Direction(const Math::Matrix4x4& rotation, const Math::Vector3D& axis) {
    Math::Vector3D origin;
    Math::Vector3D end;
    Math::Matrix4x4::TransformPoint(origin, rotation, Math::Vector3D(0.0f, 0.0f, 0.0f));
    Math::Matrix4x4::TransformPoint(end, rotation, axis);
    Math::Vector3D direction = end.Subtract(origin);
    direction.Normalize();
    return direction;
}

Math::Vector3D Scaled(const Math::Vector3D& vector, float factor) {
    return Math::Vector3D(vector.x * factor, vector.y * factor, vector.z * factor);
}

}  // namespace

Camera::Camera(float fieldOfView)
    : renderCamera(new ("Quarrow_Camera", __LINE__) Engine::Camera(fieldOfView, 0.1f, 10000.0f)),
      fieldOfView(fieldOfView) {
    GetNode()->AddChild(renderCamera);
    // The first camera becomes active by itself; later ones must call MakeActiveListener. A copy
    // does not claim the role even when none is active.
    if (!g_activeCamera)
        g_activeCamera = this;
}

Camera::Camera(const Camera& source)
    : GameObject(source),
      renderCamera(source.renderCamera->Clone()),
      fieldOfView(source.fieldOfView),
      released(source.released) {
    GetNode()->AddChild(renderCamera);
    CallCloneHook(source);
}

Camera::~Camera() { Dispose(); }

void Camera::PushToScript(lua_State* state) { Core::PushObjectToScript(state, this, kScriptName); }

Camera* Camera::Clone() const { return new ("Quarrow_Camera", __LINE__) Camera(*this); }

void Camera::Dispose() {
    // Makes a second call do nothing, so the destructor may follow an explicit Dispose. The flag
    // is set before the base is disposed, so a nested call returns here too.
    if (released)
        return;
    if (g_activeCamera == this)
        g_activeCamera = nullptr;
    released = true;
    GameObject::Dispose();
}

void Camera::SetFOV(float degrees) {
    // Both copies must change together: scripts and Save read the field, while BuildFrustum uses
    // the render camera.
    fieldOfView = degrees;
    renderCamera->SetFOV(degrees);
}

void Camera::BuildFrustum(Math::Frustum& frustum, int32_t width, int32_t height) const {
    renderCamera->SetupFrustum(frustum, width, height);
}

void Camera::MakeActiveListener() { g_activeCamera = this; }

Camera* Camera::GetActiveCamera() { return g_activeCamera; }

// Camera::Save does not record which camera is active, so this pair carries it. Both must be
// called at the same point of the stream.
void Camera::WriteActiveCamera(Core::File& file) { file.WriteObject(g_activeCamera); }

void Camera::ReadActiveCamera(Core::File& file) { g_activeCamera = file.ReadObjectAs<Camera>(); }

// Each call advances the shared flight by a fixed step, not scaled by time: calling it for two
// cameras in one frame with the forward key held moves 8 units, not 4.
void Camera::UpdateFromKeyboard() {
    if (!g_flight.started)
        ResetFlight();
    Math::Matrix4x4 rotation;
    // Taken before the keys are read, and used again at the end. Moves therefore show in this
    // call, while turns show from the next one on.
    Math::Quaternion::ToMatrix(g_flight.orientation, rotation);
    const Math::Vector3D forward = Direction(rotation, Math::Vector3D(0.0f, 0.0f, -1.0f));
    const Math::Vector3D right = Direction(rotation, Math::Vector3D(1.0f, 0.0f, 0.0f));
    const Math::Vector3D up = Direction(rotation, Math::Vector3D(0.0f, 1.0f, 0.0f));

    const Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
    // Without a keyboard no key counts as held, and the node still receives the current flight.
    const auto held = [keyboard](int32_t key) { return keyboard && keyboard->IsPressed(key); };
    const auto move = [](const Math::Vector3D& direction, float amount) {
        const Math::Vector3D step = Scaled(direction, amount);
        g_flight.translation = Math::Vector3D(g_flight.translation.x + step.x, g_flight.translation.y + step.y,
                                              g_flight.translation.z + step.z);
    };
    const auto turn = [](const Math::Vector3D& axis, float degrees) {
        // Normalising after every turn keeps rounding errors from building up over many calls.
        g_flight.orientation.MultiplyAssign(Rotation(axis, degrees));
        g_flight.orientation.Normalize();
    };
    if (held(33))  // up arrow
        move(forward, 4.0f);
    if (held(35))  // down arrow
        move(forward, -4.0f);
    if (held(69))  // Q
        move(up, 4.0f);
    if (held(53))  // A
        move(up, -4.0f);
    if (held(78))  // Z
        move(right, -4.0f);
    if (held(76))  // X
        move(right, 4.0f);
    if (held(75))  // W
        turn(right, -4.0f);
    if (held(71))  // S
        turn(right, 4.0f);
    if (held(34))  // right arrow
        turn(up, 4.0f);
    if (held(32))  // left arrow
        turn(up, -4.0f);
    if (held(74))  // V
        turn(forward, 4.0f);
    if (held(55))  // C
        turn(forward, -4.0f);
    // Comes last so that it overrides moves and turns made in the same call.
    if (held(70))  // R
        ResetFlight();

    Math::Matrix4x4 transformation =
        Math::Matrix4x4::Translation(g_flight.translation.x, g_flight.translation.y, g_flight.translation.z);
    transformation.Multiply(transformation, rotation);
    GetNode()->SetTransformation(transformation);
}

// ---- Stream ----------------------------------------------------------------------------

void Camera::Save(Core::File& file) const {
    GameObject::Save(file);
    // Load reads these in the same order and widths after the base's data; a change here needs the
    // same change there.
    file << static_cast<uint8_t>(released) << fieldOfView;
}

void Camera::Load(Core::File& file) {
    GameObject::Load(file);
    uint8_t flag = 0;
    file >> flag >> fieldOfView;
    released = flag != 0;
    // The stream holds only the number, so the render camera must be told, or it would keep its
    // old angle.
    renderCamera->SetFOV(fieldOfView);
}

// ---- Script methods ------------------------------------------------------------------

int Camera::ScriptSetFOV(lua_State* state) {
    // Without an argument the angle stays as it is; one that is not a number raises a Lua error.
    if (lua_gettop(state) >= 1)
        SetFOV(static_cast<float>(luaL_checknumber(state, 1)));
    return 0;
}

int Camera::ScriptGetFOV(lua_State* state) {
    lua_pushnumber(state, fieldOfView);
    return 1;
}

int Camera::ScriptUpdateFromKeyboard(lua_State*) {
    UpdateFromKeyboard();
    return 0;
}

int Camera::ScriptMakeActiveListener(lua_State*) {
    MakeActiveListener();
    return 0;
}

int Camera::ScriptIsActiveListener(lua_State* state) {
    lua_pushboolean(state, IsActiveListener());
    return 1;
}

// An inherited method's address has the type of the class that declares it, which is why some
// entries name GameObject and the camera's own name Camera.
const std::vector<ScriptMethodEntry> Camera::scriptMethods = GameObject::DerivedScriptTable(
    kScriptName,
    {"AddManagedObject", "ChangeNetworkOwner", "GetCollidedCircleData", "GetCollidedLineSegmentData",
     "GetCollidedTileMapData", "GetCollidedSpriteData"},
    {
        {"SaveNetworkData", &ScriptMethod<GameObject, &Camera::ScriptSaveNetworkData>},
        {"LoadNetworkData", &ScriptMethod<GameObject, &Camera::ScriptLoadNetworkData>},
        {"AddManagedObject", &ScriptMethod<GameObject, &Camera::ScriptAddManagedObject>},
        {"SetFOV", &ScriptMethod<Camera, &Camera::ScriptSetFOV>},
        {"GetFOV", &ScriptMethod<Camera, &Camera::ScriptGetFOV>},
        {"UpdateFromKeyboard", &ScriptMethod<Camera, &Camera::ScriptUpdateFromKeyboard>},
        {"MakeActiveListener", &ScriptMethod<Camera, &Camera::ScriptMakeActiveListener>},
        {"IsActiveListener", &ScriptMethod<Camera, &Camera::ScriptIsActiveListener>},
        {"Clone", &ScriptMethod<GameObject, &Camera::ScriptClone>},
    });

namespace {
// Must stay below scriptMethods: statics in one file are initialised in order of definition, and
// data() needs the finished vector. The pointer is kept, so the table must not change afterwards.
const ScriptClassRegistration kCameraClass(Camera::scriptMethods.data(), GameObject::kScriptName);
}  // namespace

}  // namespace Quarrow
