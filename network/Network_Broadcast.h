#pragma once
// The LAN beacon: a thread that sends one datagram, a frame with a fixed
// payload, to a broadcast address at a fixed interval. The engine carries the
// payload without reading it.

#include <cstdint>

#include "Core_Object.h"
#include "Network_SocketEntry.h"

namespace Network {

class Qw_Session;

// The running beacon's state; the session owns it and frees it once the
// beacon thread has ended.
class Qw_Broadcast_Data : public Core::Object {
public:
    Qw_Broadcast_Data(Qw_Session& session, SocketEntry& entry, uint8_t* packet, int32_t intervalMs);
    ~Qw_Broadcast_Data() override;

    // Replaces the payload; the packet is kept when the new frame fits.
    bool SetPayload(const void* data, uint32_t length);
    // One datagram of the current packet to the entry's peer address.
    void SendOnce();

    const uint8_t* GetPacket() const { return packet; }
    int32_t GetInterval() const { return interval; }
    PAL::MutexHandle GetLock() const { return beaconLock; }
    bool CreateLock();

private:
    friend class Qw_Session;

    Qw_Session& session;
    SocketEntry& socketEntry;
    PAL::MutexHandle beaconLock = nullptr;
    uint8_t* packet = nullptr;
    int32_t interval = 0;
};

// Destination by scope from the host address (network order): 1 a.b.c.255,
// 2 a.b.255.255, 3 a.255.255.255, any other 255.255.255.255.
uint32_t BroadcastDestination(uint32_t hostAddress, int32_t scope);

}  // namespace Network
