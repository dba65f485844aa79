#pragma once
// The network identity of a networked game object: the id the host gave the
// object and the id of the player that controls it. The pair names the
// object throughout the session.

#include <cstdint>

#include "Core_Object.h"

namespace Quarrow {

class NetObjectID : public Core::Object {
    CORE_DECLARE_CLASS(NetObjectID)
public:
    NetObjectID() = default;
    NetObjectID(uint32_t ownerId, uint32_t objectId) : objectId(objectId), ownerId(ownerId) {}

    uint32_t GetOwnerID() const { return ownerId; }
    uint32_t GetObjectID() const { return objectId; }

private:
    uint32_t objectId = 0;
    uint32_t ownerId = 0;
};

}  // namespace Quarrow
