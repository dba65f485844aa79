// A game object in a network game: its full state and its update on the
// network stream, the smoothing of a replica, its owner and the input that
// drives it.
//
// Full state (NetworkSave / NetworkLoad; f32 and u32 4 bytes little-endian,
// points as two f32, colours as R, G, B, A f32, strings as a u32 length and
// the characters):
//   name                        string
//   position, centre            point each
//   rotation, scale X, scale Y  f32 each
//   node visible                u8
//   life time, age, z-order     f32 each
//   modulation colour           colour
//   two zeros                   u32 each
//   networked                   u8; when 1: owner player id, object id (u32 each)
//   script hooks enabled        u8
//   script name                 string
//   script cloned, script loaded  u8 each
//   then whatever the script's "NetworkSave" writes
//
// Update (NetworkSyncSend / NetworkSyncReceive):
//   name                        string (empty: the name stays)
//   position, centre            point each
//   rotation, scale X, scale Y  f32 each
//   node visible                u8
//   modulation colour           colour
//   script hooks enabled, script loaded   u8 each
//   when both are 1: script name (string), then whatever the script's
//   "NetworkSyncSend" writes
//
// Opacity, mounts, the collision and physics ids and the ID are not sent.
// A stream that runs out stops the object's read before anything is applied;
// a script name runs only when it names a script file that exists directly
// in Resources/Scripts.

#include <cstdio>

#include "Core_File.h"
#include "Input_Keyboard.h"
#include "Input_Mouse.h"
#include "Lua_ScriptEngine.h"
#include "PAL_Platform.h"
#include "Physics_Engine.h"
#include "Quarrow_GameEngines.h"
#include "Quarrow_GameObject.h"
#include "Quarrow_Network.h"
#include "Quarrow_ScriptArguments.h"

namespace Quarrow {

namespace {

// Points the object's network stream at the file while a script hook runs,
// unless the network layer has pointed it somewhere already.
class NetworkStreamScope {
public:
    NetworkStreamScope(GameObject& object, Core::File& file) : object(object), set(!object.GetNetworkStream()) {
        if (set)
            object.SetNetworkStream(&file);
    }
    ~NetworkStreamScope() {
        if (set)
            object.SetNetworkStream(nullptr);
    }
    NetworkStreamScope(const NetworkStreamScope&) = delete;
    NetworkStreamScope& operator=(const NetworkStreamScope&) = delete;

private:
    GameObject& object;
    bool set;
};

void WritePoint(Core::File& file, const Math::Point2D& point) { file << point.x << point.y; }

void ReadPoint(Core::File& file, Math::Point2D& point) { file >> point.x >> point.y; }

}  // namespace

// ---- Full state ----------------------------------------------------------------------

void GameObject::NetworkSave(Core::File& file) {
    file << name;
    WritePoint(file, position);
    WritePoint(file, center);
    file << rotation << scaleX << scaleY;
    file << static_cast<uint8_t>(GetVisible());
    file << lifeTime << age << zOrder;
    Math::WriteColor(file, modulationColor);
    file << uint32_t{0} << uint32_t{0};
    file << static_cast<uint8_t>(IsNetworked());
    if (IsNetworked())
        file << networkIdentity->GetOwnerID() << networkIdentity->GetObjectID();
    file << static_cast<uint8_t>(scriptHooksEnabled);
    file << scriptName;
    file << static_cast<uint8_t>(scriptCloned) << static_cast<uint8_t>(scriptLoaded);
    if (scriptHooksEnabled && script && !script->IsNotLoaded() && scriptLoaded) {
        NetworkStreamScope scope(*this, file);
        script->CallHook("NetworkSave");
    }
}

void GameObject::NetworkLoad(Core::File& file) {
    std::string readName;
    Math::Point2D readPosition;
    Math::Point2D readCenter;
    float readRotation = 0.0f;
    float readScaleX = 1.0f;
    float readScaleY = 1.0f;
    uint8_t visible = 1;
    float readLifeTime = 0.0f;
    float readAge = 0.0f;
    float readZOrder = 0.0f;
    Math::Color readColor = modulationColor;
    uint32_t unused[2] = {};
    uint8_t networked = 0;
    uint32_t ownerId = 0;
    uint32_t objectId = 0;
    uint8_t hooks = 0;
    std::string readScriptName;
    uint8_t cloned = 0;
    uint8_t loaded = 0;

    file >> readName;
    ReadPoint(file, readPosition);
    ReadPoint(file, readCenter);
    file >> readRotation >> readScaleX >> readScaleY >> visible;
    file >> readLifeTime >> readAge >> readZOrder;
    Math::ReadColor(file, readColor);
    file >> unused[0] >> unused[1] >> networked;
    if (networked == 1)
        file >> ownerId >> objectId;
    file >> hooks >> readScriptName >> cloned >> loaded;
    if (file.HasFailed())
        return;

    SetName(readName);
    position = readPosition;
    networkTargetPosition = readPosition;
    center = readCenter;
    rotation = readRotation;
    networkTargetRotation = readRotation;
    firstSyncPending = true;
    scaleX = readScaleX;
    scaleY = readScaleY;
    node->SetVisible(visible != 0, true);
    lifeTime = readLifeTime;
    age = readAge;
    zOrder = readZOrder;
    modulationColor = readColor;
    // Replicas follow their host and have no physics of their own.
    if (physicsId != 0)
        RemoveRigidBody();
    if (networked == 1)
        networkIdentity = new ("Quarrow_GameObject", __LINE__) NetObjectID(ownerId, objectId);
    sharedScript = nullptr;
    scriptHooksEnabled = hooks != 0;
    const bool runnable = IsRunnableNetworkScript(readScriptName);
    scriptName = runnable ? readScriptName : std::string();
    scriptCloned = cloned != 0;
    scriptLoaded = loaded != 0;
    UpdateTransform();
    if (!scriptHooksEnabled || !scriptLoaded || !runnable)
        return;
    RunScript();
    if (script && !script->IsNotLoaded()) {
        NetworkStreamScope scope(*this, file);
        script->CallHook("NetworkLoad");
    }
}

// ---- Update ----------------------------------------------------------------------------

void GameObject::NetworkSyncSend(Core::File& file) {
    file << name;
    WritePoint(file, position);
    WritePoint(file, center);
    file << rotation << scaleX << scaleY;
    file << static_cast<uint8_t>(GetVisible());
    Math::WriteColor(file, modulationColor);
    file << static_cast<uint8_t>(scriptHooksEnabled) << static_cast<uint8_t>(scriptLoaded);
    if (!scriptHooksEnabled || !scriptLoaded)
        return;
    file << scriptName;
    if (script && !script->IsNotLoaded()) {
        NetworkStreamScope scope(*this, file);
        script->CallHook("NetworkSyncSend");
    }
}

void GameObject::NetworkSyncReceive(Core::File& file) {
    std::string readName;
    Math::Point2D targetPosition;
    Math::Point2D readCenter;
    float targetRotation = 0.0f;
    float readScaleX = 1.0f;
    float readScaleY = 1.0f;
    uint8_t visible = 1;
    Math::Color readColor = modulationColor;
    uint8_t hooks = 0;
    uint8_t senderLoaded = 0;
    std::string readScriptName;

    file >> readName;
    ReadPoint(file, targetPosition);
    ReadPoint(file, readCenter);
    file >> targetRotation >> readScaleX >> readScaleY >> visible;
    Math::ReadColor(file, readColor);
    file >> hooks >> senderLoaded;
    const bool withScript = hooks != 0 && senderLoaded != 0;
    if (withScript)
        file >> readScriptName;
    if (file.HasFailed())
        return;

    if (!readName.empty())
        SetName(readName);
    networkTargetPosition = targetPosition;
    center = readCenter;
    networkTargetRotation = targetRotation;
    // The first update places a new replica at once; later ones are approached.
    if (firstSyncPending) {
        firstSyncPending = false;
        SetRotationAngle(targetRotation);
        SetPosition(targetPosition);
    }
    scaleX = readScaleX;
    scaleY = readScaleY;
    node->SetVisible(visible != 0, true);
    modulationColor = readColor;
    scriptHooksEnabled = hooks != 0;
    UpdateTransform();
    if (!withScript || !IsRunnableNetworkScript(readScriptName))
        return;
    if (!script || script->IsNotLoaded()) {
        scriptName = readScriptName;
        RunScript(true);
    }
    if (script && !script->IsNotLoaded()) {
        NetworkStreamScope scope(*this, file);
        script->CallHook("NetworkSyncReceive");
    }
}

// ---- Identity and smoothing -------------------------------------------------------------

bool GameObject::IsRemoteDriven() const {
    // An identity left over from a session that ended drives nothing.
    const QwNet* network = CurrentNetwork();
    return IsNetworked() && network && network->IsNetworkGame() && !network->IsServer();
}

void GameObject::ApproachNetworkTarget() {
    Math::Point2D next = position;
    const Math::Vector2D gap(networkTargetPosition.x - position.x, networkTargetPosition.y - position.y);
    if (gap.Length() > 0.0f)
        next = Math::Point2D(position.x + gap.x * 0.5f, position.y + gap.y * 0.5f);
    float nextRotation = rotation;
    if (networkTargetRotation != rotation)
        nextRotation = rotation + (networkTargetRotation - rotation) * 0.5f;
    SetRotationAngle(nextRotation);
    SetPosition(next);
}

bool GameObject::ChangeNetworkOwner(QwPlayer* player) {
    if (!IsNetworked())
        return false;
    if (!player) {
        const QwNet* network = CurrentNetwork();
        player = network ? network->GetLocalPlayer() : nullptr;
    }
    if (!player)
        return false;
    networkIdentity = new ("Quarrow_GameObject", __LINE__) NetObjectID(player->GetID(), networkIdentity->GetObjectID());
    return true;
}

QwPlayer* GameObject::FindNetworkOwner() const {
    const QwNet* network = CurrentNetwork();
    return IsNetworked() && network ? network->FindPlayer(networkIdentity->GetOwnerID()) : nullptr;
}

// ---- Script methods ----------------------------------------------------------------------

namespace {

// The remote player whose input drives the object: only on the host of a
// running network game, for an object owned by a known player.
QwPlayer* DrivingPlayer(const GameObject& object, QwPlayer* owner) {
    const QwNet* network = CurrentNetwork();
    if (!network || !network->IsNetworkGame() || !network->IsServer())
        return nullptr;
    if (!object.IsNetworked() || object.GetNetworkIdentity()->GetOwnerID() == 0)
        return nullptr;
    return owner;
}

}  // namespace

int GameObject::ScriptGetNetworkKeyboard(lua_State* state) {
    Game* game = Game::GetInstance();
    if (!game)
        return 0;
    Input::Keyboard* keyboard = game->GetKeyboard();
    if (QwPlayer* player = DrivingPlayer(*this, FindNetworkOwner()))
        if (player->GetKeyboard())
            keyboard = player->GetKeyboard();
    if (!keyboard)
        return 0;
    keyboard->PushToScript(state);
    return 1;
}

int GameObject::ScriptGetNetworkMouse(lua_State* state) {
    Game* game = Game::GetInstance();
    if (!game)
        return 0;
    Input::Mouse* mouse = game->GetMouse();
    if (QwPlayer* player = DrivingPlayer(*this, FindNetworkOwner()))
        if (player->GetMouse())
            mouse = player->GetMouse();
    if (!mouse)
        return 0;
    mouse->PushToScript(state);
    return 1;
}

int GameObject::ScriptGetNetworkOwner(lua_State* state) {
    QwPlayer* owner = FindNetworkOwner();
    if (!owner)
        return 0;
    owner->PushToScript(state);
    return 1;
}

int GameObject::ScriptChangeNetworkOwner(lua_State* state) {
    if (!HasArguments(state, 1))
        return 0;
    QwPlayer* player = nullptr;
    if (!lua_isnil(state, 1)) {
        // Anything but a player counts as a missing argument.
        player = dynamic_cast<QwPlayer*>(ScriptEngine::ToListedObject(state, 1));
        if (!player)
            return 0;
    }
    lua_pushboolean(state, ChangeNetworkOwner(player));
    return 1;
}

}  // namespace Quarrow
