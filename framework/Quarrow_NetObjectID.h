#pragma once
// The identity of a networked game object in a session: the object id the
// host gave it (a process-wide counter from 1, never reset) and the id of the
// player that controls it.

#include <cstdint>

#include "Core_Object.h"

namespace Quarrow {

class NetObjectID : public Core::Object {
    CORE_DECLARE_CLASS(NetObjectID)
public:
    NetObjectID() = default;
    NetObjectID(uint32_t ownerId, uint32_t objectId) : objectId(objectId), ownerId(ownerId) {}

    uint32_t GetObjectID() const { return objectId; }
    uint32_t GetOwnerID() const { return ownerId; }

    // The next object id of this process: 1, 2, ...
    static uint32_t NextObjectID();

private:
    uint32_t objectId = 0;
    uint32_t ownerId = 0;
};

}  // namespace Quarrow
