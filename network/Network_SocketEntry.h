#pragma once
// One socket of a session under its key, and the socket calls the engine
// makes on it.

#include <cstdint>
#include <vector>

#include "Network_Address.h"
#include "Network_Packet.h"
#include "PAL_ThreadManager.h"

namespace Network {

enum SocketType : int32_t { kNoSocketType = -1, kStream = 1, kDatagram = 2 };

// User value bits read by the engine.
enum SocketUserBits : uint32_t {
    // The worker serves the socket: reads, accepts, detects its closing.
    kServedByWorker = 0x01,
    // Send queues a request for the worker instead of sending at once.
    kQueuedSends = 0x02,
};

// Option flags of CreateSocket, applied in increasing bit order.
enum SocketOptionFlags : uint32_t {
    kOptionBroadcast = 0x01,
    kOptionDebug = 0x02,
    kOptionDontRoute = 0x04,
    kOptionKeepAlive = 0x08,
    kOptionReuseAddress = 0x10,
    kOptionNoDelay = 0x20,
    kOptionNonBlocking = 0x40,
    kOptionNoLinger = 0x80,
};

struct SocketEntry {
    SocketEntry() = default;
    SocketEntry(const SocketEntry&) = delete;
    SocketEntry& operator=(const SocketEntry&) = delete;

    // Creates a socket with the option flags (before binding: Linux wants
    // SO_REUSEADDR on every socket sharing a port from the start) and binds
    // it. True at once when the entry has a socket.
    bool Open(int32_t socketType, const NetAddress& bindAddress, uint32_t flags);
    // Grows a buffer (0 receive, 1 send) to at least size bytes.
    bool EnsureBuffer(uint32_t size, int which);
    // The use count: callers working on the entry outside the session lock.
    void AddUse();
    void ReleaseUse();
    int32_t GetUseCount();
    // Refreshes the local address from the socket.
    const NetAddress& GetLocalAddress();

    bool CreateLocks(PAL::ThreadManager& manager);
    void DestroyLocks(PAL::ThreadManager& manager);
    // Closes the handle (nothing when none); false when close failed.
    bool CloseHandle();
    bool IsNonBlocking() const { return (optionFlags & kOptionNonBlocking) != 0; }
    bool IsListening() const { return listening != 0; }

    int socket = -1;
    int32_t type = kNoSocketType;
    std::vector<uint8_t> receiveBuffer;
    std::vector<uint8_t> sendBuffer;
    PAL::MutexHandle receiveLock = nullptr;
    PAL::MutexHandle sendLock = nullptr;
    int32_t key = -1;
    uint32_t userValue = 0;
    uint32_t optionFlags = 0;
    NetAddress localAddress;
    int32_t useCount = 0;
    PAL::MutexHandle useLock = nullptr;
    uint8_t accepted = 0;
    uint8_t connecting = 0;
    uint8_t connected = 0;
    uint8_t closing = 0;
    // Listen succeeded on the socket.
    uint8_t listening = 0;
    // The worker's poll slot of the socket in the cycle numbered pollCycle.
    uint64_t pollCycle = 0;
    size_t pollSlot = 0;
    // Poll reported the handle as invalid: it is left out of later polls.
    uint8_t invalidHandle = 0;
    NetAddress peerAddress;
    StreamReassembly reassembly;
};

// Applies the option flags to a new socket; false when one is refused.
bool ApplySocketOptions(int socket, int32_t socketType, uint32_t flags);
bool SetNonBlocking(int socket);

// Writes all bytes, waiting up to the wait limit whenever the socket is full;
// false on failure or time-out.
bool SendAll(int socket, const uint8_t* bytes, size_t size, int32_t waitLimitMs);
// The same for a frame given as its header and its payload.
bool SendFrameParts(int socket, const uint8_t* header, const void* payload, size_t payloadSize,
                    int32_t waitLimitMs);
// Waits until the socket is readable; false on time-out or failure.
bool WaitReadable(int socket, int32_t timeoutMs);
// Bytes waiting on a socket (on a datagram socket: the next datagram's size).
int32_t GetBytesWaiting(int socket);

}  // namespace Network
