// Networked objects: the host gives each an identity, tells the clients when
// one is added (message 7) or removed (8), sends every client a snapshot of
// the world (13) once it has loaded a level and an update of every object at
// each sync (9). A client makes its replicas by cloning the base net object
// named in the stream and loading the object's network state into the clone.
//
// Object streams, in the network stream's form (u32 little-endian, strings as
// u32 length and characters):
//   7   u32 layer index; string base name; network state
//   13  u32 count N; N times: u32 layer index; string base name; network state
//   9   u32 count of networked objects (ignored); u32 owner id; u32 object id;
//       the object's update
//   8   u32 owner id; u32 object id

#include <sys/stat.h>

#include <algorithm>

#include "Core_ClassRegistry.h"
#include "Network_Session.h"
#include "PAL_Platform.h"
#include "Quarrow_Game.h"
#include "Quarrow_GameObject.h"
#include "Quarrow_Layer.h"
#include "Quarrow_Level.h"
#include "Quarrow_NetMessages.h"
#include "Quarrow_Network.h"

namespace Quarrow {

namespace {

uint32_t g_objectIdCounter = 0;

// Smallest snapshot entry: a layer index and an empty base name.
constexpr uint32_t kSmallestSnapshotEntry = 8;

Layer* CurrentLayer(uint32_t index) {
    Game* game = Game::GetInstance();
    Level* level = game ? game->GetCurrentLevel() : nullptr;
    return level ? level->GetLayer(index) : nullptr;
}

// Runs one of an object's network operations with its stream pointed at the file.
template <class Operation>
void WithStream(GameObject& object, NetworkFile& file, Operation operation) {
    object.SetNetworkStream(&file);
    operation(object, file);
    object.SetNetworkStream(nullptr);
}

}  // namespace

uint32_t NetObjectID::NextObjectID() { return ++g_objectIdCounter; }

bool IsRunnableNetworkScript(const std::string& name) {
    if (!IsPlainFileName(name))
        return false;
    const std::string path = PAL::ResolvePath(Game::GetDirectory() + "\\Resources\\Scripts\\" + name);
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// ---- The network stream ---------------------------------------------------------------

void NetworkFile::WriteObject(const GameObject* object) {
    if (!object) {
        *this << static_cast<uint8_t>(0);
        return;
    }
    *this << static_cast<uint8_t>(1) << std::string(object->GetClassName());
    const_cast<GameObject*>(object)->NetworkSave(*this);
}

Core::Object* NetworkFile::ReadObject() {
    uint8_t presence = 0;
    *this >> presence;
    std::string className;
    if (HasFailed() || presence == 0 || !ReadString(className))
        return nullptr;
    Core::Object* made = Core::ClassRegistry::CreateObject(className.c_str());
    GameObject* object = dynamic_cast<GameObject*>(made);
    if (!object) {
        // Only game objects have a network form: the rest cannot be read on.
        if (made) {
            made->AddReference();
            made->ReleaseReference();
        }
        SetFailed();
        return nullptr;
    }
    object->NetworkLoad(*this);
    return object;
}

// ---- Base net objects ------------------------------------------------------------------

bool QwNet::AddBaseNetObject(GameObject* object, const std::string& name) {
    if (!object || FindBaseNetObject(name))
        return false;
    object->SetNetworkBaseName(name);
    baseNetObjects.emplace_back(object);
    return true;
}

GameObject* QwNet::FindBaseNetObject(const std::string& name) const {
    for (const Core::SmartPointer<GameObject>& object : baseNetObjects) {
        if (object->GetNetworkBaseName() == name)
            return object;
    }
    return nullptr;
}

void QwNet::ClearBaseNetObjects() { baseNetObjects.clear(); }

// ---- Networked objects, host ---------------------------------------------------------------

bool QwNet::AddNetObject(GameObject* object, uint32_t layerIndex, QwPlayer* owner) {
    if (!object || !localPlayer || !IsRunningForThisSide() || !isHost)
        return false;
    // No counted pointer to a caller's object is made before it is kept.
    const auto same = [object](const Core::SmartPointer<GameObject>& held) { return held.Get() == object; };
    if (std::any_of(netObjects.begin(), netObjects.end(), same))
        return false;
    const uint32_t ownerId = owner ? owner->GetID() : localPlayer->GetID();
    object->SetNetworkIdentity(new ("Quarrow_Network", __LINE__) NetObjectID(ownerId, NetObjectID::NextObjectID()));
    NetworkFile file;
    file << layerIndex << object->GetNetworkBaseName();
    WithStream(*object, file, [](GameObject& o, NetworkFile& f) { o.NetworkSave(f); });
    Send(kMessageObjectAdded, file.GetData(), static_cast<uint32_t>(file.GetSize()), nullptr, true);
    netObjects.emplace_back(object);
    return true;
}

bool QwNet::RegisterNetObject(GameObject* object) {
    if (!object || !localPlayer || !IsNetworkGame())
        return false;
    netObjects.emplace_back(object);
    return true;
}

bool QwNet::UnregisterNetObject(GameObject* object) {
    if (!localPlayer || !IsNetworkGame())
        return false;
    const auto same = [object](const Core::SmartPointer<GameObject>& held) { return held.Get() == object; };
    netObjects.erase(std::remove_if(netObjects.begin(), netObjects.end(), same), netObjects.end());
    return true;
}

bool QwNet::RemoveNetObject(GameObject* object) {
    if (!object || !localPlayer || !IsRunningForThisSide() || !object->IsNetworked())
        return false;
    const Core::SmartPointer<GameObject> held = object;
    std::vector<uint8_t> payload;
    PayloadWriter writer(payload);
    writer.WriteU32(object->GetNetworkIdentity()->GetOwnerID());
    writer.WriteU32(object->GetNetworkIdentity()->GetObjectID());
    Send(kMessageObjectRemoved, payload.data(), static_cast<uint32_t>(payload.size()), nullptr, true);
    if (!isHost)
        return false;
    UnregisterNetObject(object);
    return true;
}

void QwNet::EraseNetObject(GameObject* object) {
    const Core::SmartPointer<GameObject> held = object;
    if (Layer* layer = object->GetLayer())
        layer->EraseGameObject(object);
    UnregisterNetObject(object);
}

GameObject* QwNet::FindNetObject(uint32_t ownerId, uint32_t objectId) const {
    for (const Core::SmartPointer<GameObject>& object : netObjects) {
        const NetObjectID* identity = object->GetNetworkIdentity();
        if (!object->IsDestroyed() && identity && identity->GetOwnerID() == ownerId &&
            identity->GetObjectID() == objectId)
            return object;
    }
    return nullptr;
}

void QwNet::RemoveNetObjectsControlledBy(QwPlayer* player) {
    if (!player)
        return;
    const std::vector<Core::SmartPointer<GameObject>> objects = netObjects;
    for (const Core::SmartPointer<GameObject>& object : objects) {
        const NetObjectID* identity = object->GetNetworkIdentity();
        if (identity && identity->GetOwnerID() == player->GetID() && object->GetLayer())
            object->GetLayer()->RemoveGameObject(object);
    }
}

void QwNet::RemoveAllNetObjects() {
    for (const Core::SmartPointer<GameObject>& object : netObjects) {
        if (Layer* layer = object->GetLayer())
            layer->EraseGameObject(object);
    }
    netObjects.clear();
}

void QwNet::SendWorldSnapshot(QwPlayer* player) {
    if (!player || netObjects.empty())
        return;
    NetworkFile file;
    file << static_cast<uint32_t>(netObjects.size());
    const std::vector<Core::SmartPointer<GameObject>> objects = netObjects;
    for (const Core::SmartPointer<GameObject>& object : objects) {
        const Layer* layer = object->GetLayer();
        file << static_cast<uint32_t>(layer ? layer->GetIndex() : 0) << object->GetNetworkBaseName();
        WithStream(*object, file, [](GameObject& o, NetworkFile& f) { o.NetworkSave(f); });
    }
    SendFrame(kServerKey, kMessageWorldSnapshot, file.GetData(), static_cast<uint32_t>(file.GetSize()),
              player->GetAddress());
}

void QwNet::HostObjectRemoved(Network::NetEvent& event, QwPlayer& sender) {
    PayloadReader reader(event.payload, event.payloadLength);
    uint32_t ownerId = 0;
    uint32_t objectId = 0;
    if (!reader.ReadU32(ownerId) || !reader.ReadU32(objectId) || reader.GetBytesLeft() != 0)
        return;
    // Only the object's owner may remove it.
    GameObject* object = FindNetObject(sender.GetID(), objectId);
    if (!object)
        return;
    EraseNetObject(object);
    Send(kMessageObjectRemoved, event.payload, event.payloadLength, nullptr, true);
}

// ---- Replicas, client ---------------------------------------------------------------------

bool QwNet::ReadReplica(NetworkFile& file) {
    uint32_t layerIndex = 0;
    std::string baseName;
    file >> layerIndex >> baseName;
    GameObject* base = file.HasFailed() ? nullptr : FindBaseNetObject(baseName);
    if (!base)
        return false;
    Core::Object* copy = base->Clone();
    const Core::SmartPointer<GameObject> replica = dynamic_cast<GameObject*>(copy);
    if (!replica) {
        if (copy) {
            copy->AddReference();
            copy->ReleaseReference();
        }
        return false;
    }
    WithStream(*replica, file, [](GameObject& o, NetworkFile& f) { o.NetworkLoad(f); });
    if (file.HasFailed())
        return false;
    replica->SetNetworkBaseName(base->GetNetworkBaseName());
    // An entry for a layer this level does not have is read and left out.
    if (Layer* layer = CurrentLayer(layerIndex)) {
        layer->InsertGameObject(replica);
        RegisterNetObject(replica);
    }
    return true;
}

void QwNet::ClientObjectAdded(const uint8_t* payload, uint32_t size) {
    if (!localPlayer || !localPlayer->IsWorldReceived())
        return;
    NetworkFile file(payload, size);
    ReadReplica(file);
}

void QwNet::ClientWorldSnapshot(const uint8_t* payload, uint32_t size) {
    if (!localPlayer)
        return;
    NetworkFile file(payload, size);
    uint32_t count = 0;
    file >> count;
    if (file.HasFailed() || count > file.GetBytesLeft() / kSmallestSnapshotEntry)
        return;
    netObjects.clear();
    for (uint32_t i = 0; i < count; ++i) {
        // An entry that cannot be read leaves no way to find the next one.
        if (!ReadReplica(file))
            break;
    }
    localPlayer->SetWorldReceived(true);
}

void QwNet::ClientObjectUpdate(const uint8_t* payload, uint32_t size) {
    if (!localPlayer || !localPlayer->IsWorldReceived())
        return;
    NetworkFile file(payload, size);
    uint32_t count = 0;
    uint32_t ownerId = 0;
    uint32_t objectId = 0;
    file >> count >> ownerId >> objectId;
    if (file.HasFailed())
        return;
    GameObject* object = FindNetObject(ownerId, objectId);
    if (!object)
        return;
    const Core::SmartPointer<GameObject> held = object;
    WithStream(*object, file, [](GameObject& o, NetworkFile& f) { o.NetworkSyncReceive(f); });
}

void QwNet::ClientObjectRemoved(const uint8_t* payload, uint32_t size) {
    PayloadReader reader(payload, size);
    uint32_t ownerId = 0;
    uint32_t objectId = 0;
    if (!reader.ReadU32(ownerId) || !reader.ReadU32(objectId) || reader.GetBytesLeft() != 0)
        return;
    GameObject* object = FindNetObject(ownerId, objectId);
    if (!object)
        return;
    EraseNetObject(object);
}

}  // namespace Quarrow
