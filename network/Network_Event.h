#pragma once
// The socket engine's event and request record.
//
// Kinds: 0 session started, 1 incoming connection, 2 connect result, 3 data,
// 4 send done, 5 socket created, 6 socket closed, 7 connection closed,
// 8 session stopped; requests waiting for the worker: 9 connect, 10 send,
// 11 close. Kinds 0, 5 and 8 reach the callback at once on the calling
// thread, the others through the dispatcher; requests never reach it.

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>

#include "Network_Address.h"

namespace Network {

class Qw_Session;
struct SocketEntry;
struct NetEvent;

// The session's callback; its answer matters for data events only: false
// keeps the packet, which the callback then frees with FreePacket.
using NetCallback = std::function<bool(NetEvent* event)>;

enum NetEventKind : int32_t {
    kEventNone = -1,
    kSessionStarted = 0,
    kIncomingConnection = 1,
    kConnectResult = 2,
    kData = 3,
    kSendDone = 4,
    kSocketCreated = 5,
    kSocketClosed = 6,
    kConnectionClosed = 7,
    kSessionStopped = 8,
    kConnectRequest = 9,
    kSendRequest = 10,
    kCloseRequest = 11,
};

enum NetResult : uint8_t {
    kSucceeded = 0,
    kFailed = 1,
    // Result byte of a close request.
    kCloseSocket = 0,
    kCloseConnection = 1,
};

struct NetEvent {
    NetEvent() = default;
    // Packet length, tag and payload come from the packet's header.
    NetEvent(int32_t kind, Qw_Session* session, const NetCallback* callback, int32_t key, SocketEntry* entry,
             const NetAddress& address, uint8_t* packet, uint8_t result);

    // Clears the packet and its views (the packet itself is not freed).
    void DetachPacket();

    // The session's callback; null for requests.
    const NetCallback* callback = nullptr;
    // Set by the worker when a close request is carried out; the waiting
    // caller's flag, or null.
    std::atomic<uint8_t>* done = nullptr;
    uint8_t* packet = nullptr;
    uint32_t packetLength = 0;
    int32_t kind = kEventNone;
    Qw_Session* session = nullptr;
    int32_t key = -1;
    // Valid only while the entry is in its table, which a queued event may
    // outlive.
    SocketEntry* socketEntry = nullptr;
    NetAddress address;
    int32_t tag = -1;
    uint8_t* payload = nullptr;
    uint32_t payloadLength = 0;
    uint8_t result = kSucceeded;
};

using NetEventList = std::list<NetEvent>;

}  // namespace Network
