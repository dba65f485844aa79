// The calls a session's user makes on its keyed sockets.
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <climits>

#include "Network_Config.h"
#include "Network_Locks.h"
#include "Network_Session.h"

namespace Network {
namespace {

// Bounds one ReceiveDatagrams call, which holds the entry's receive lock throughout: a busy sender
// could otherwise keep the caller in the loop without end. Dropped datagrams count towards it too.
constexpr size_t kMostDatagramsPerReceive = 256;

}  // namespace

// The caller holds the session lock. An entry marked closing is skipped, so its key is free again
// as soon as the close is posted, even while the worker has yet to remove the old entry.
SocketEntry* Qw_Session::FindByKey(int32_t key) {
    for (SocketEntry& entry : socketTable) {
        if (entry.key == key && !entry.closing)
            return &entry;
    }
    return nullptr;
}

// Connections accepted on a listening socket all carry its key, so the peer address is what tells
// them apart.
SocketEntry* Qw_Session::FindConnection(int32_t key, const NetAddress& address) {
    for (SocketEntry& entry : connectionTable) {
        if (entry.key == key && !entry.closing && entry.peerAddress.Equals(address))
            return &entry;
    }
    return nullptr;
}

// The use is taken before the read lock goes. The worker checks the use count under the write lock
// and keeps an entry that is in use, so the pointer stays valid until ReleaseUse. Each non-null
// result needs exactly one ReleaseUse, or the entry can never be removed.
SocketEntry* Qw_Session::AcquireByKey(int32_t key) {
    SessionLockGuard guard(sessionLock, SessionLockGuard::kRead);
    if (!guard)
        return nullptr;
    SocketEntry* entry = FindByKey(key);
    if (entry)
        entry->AddUse();
    return entry;
}

// One hold of the write lock covers both the duplicate check and the insertion, so two callers
// cannot register the same key.
SocketEntry* Qw_Session::CreateSocket(int32_t key, int32_t type, const NetAddress& bindAddress, uint32_t userValue,
                                      uint32_t flags) {
    if (type != kStream && type != kDatagram)
        return nullptr;
    SessionLockGuard guard(sessionLock, SessionLockGuard::kWrite);
    if (!guard || FindByKey(key))
        return nullptr;

    // The entry is built inside the list because requests, events and poll sets refer to it by
    // address; list nodes do not move when others come and go.
    socketTable.emplace_back();
    SocketEntry& entry = socketTable.back();
    entry.key = key;
    if (!entry.Open(type, bindAddress, flags) || !entry.CreateLocks(*threadManager)) {
        // Nobody has seen the entry yet: it goes at once, without an event.
        entry.CloseHandle();
        entry.DestroyLocks(*threadManager);
        socketTable.pop_back();
        return nullptr;
    }
    entry.userValue = userValue;
    entry.optionFlags = flags;
    // The lock goes before the event is delivered: a callback that calls Send or CloseSocket needs
    // this same lock.
    guard.Unlock();

    DeliverNow(kSocketCreated, key);
    // The worker may be in a poll without a time limit, on a handle set built before this socket
    // existed. Waking it makes it collect the handles again.
    WakeWorker();
    return &entry;
}

bool Qw_Session::Listen(int32_t key, int32_t backlog) {
    SocketEntry* entry = AcquireByKey(key);
    if (!entry)
        return false;
    const bool listening = entry->socket != -1 && listen(entry->socket, backlog) == 0;
    if (listening) {
        // The worker leaves a stream socket out of its poll until this flag or the connected flag
        // is set, so it is set only after listen has succeeded, and before the wake.
        entry->listening = 1;
        WakeWorker();
    }
    entry->ReleaseUse();
    return listening;
}

// For a non-blocking socket, true means only that the request was posted; the outcome comes later
// as a kConnectResult event. A blocking socket connects on the caller's thread, and true means
// connected.
bool Qw_Session::Connect(int32_t key, const NetAddress& address) {
    SocketEntry* entry = AcquireByKey(key);
    if (!entry)
        return false;
    bool accepted = false;
    if (entry->IsNonBlocking()) {
        SessionLockGuard guard(sessionLock, SessionLockGuard::kWrite);
        // One connect per key may wait at a time; a second call is refused until the worker has
        // taken the first request off the list.
        bool waiting = false;
        for (const NetEvent& request : connectRequests)
            waiting = waiting || request.key == key;
        if (guard && !waiting) {
            PostRequest(NetEvent(kConnectRequest, this, nullptr, key, nullptr, address, nullptr, kSucceeded));
            accepted = true;
        }
        guard.Unlock();
        if (accepted)
            WakeWorker();
    } else if (entry->socket != -1) {
        int result;
        do {
            result = connect(entry->socket, address.GetSockAddrPointer(), sizeof(sockaddr_in));
        } while (result != 0 && errno == EINTR);
        if (result == 0) {
            entry->connected = 1;
            entry->peerAddress = address;
            accepted = true;
            // A socket the worker serves is read from now on.
            WakeWorker();
        }
    }
    entry->ReleaseUse();
    return accepted;
}

// Sends one frame, header and payload, under the owner's send lock, so that frames from several
// threads cannot mix on a stream. A non-null datagramAddress selects the datagram path. On success
// *sent counts the header as well; on failure it is left alone.
bool Qw_Session::SendFrame(SocketEntry& lockOwner, int socket, int32_t tag, const void* data, uint32_t length,
                           const NetAddress* datagramAddress, uint32_t* sent) {
    // Keeps the 32-bit total from wrapping: a length of UINT32_MAX - kSize gives a total of
    // UINT32_MAX, while one more would give 0 and a buffer far too small.
    if (socket == -1 || length > UINT32_MAX - NetPacketHeader::kSize)
        return false;
    const uint32_t total = NetPacketHeader::kSize + length;
    bool delivered = false;
    {
        MutexGuard guard(lockOwner.sendLock);
        if (!guard)
            return false;
        if (datagramAddress) {
            // A datagram must leave in one call, so header and payload are first joined in the
            // entry's buffer, which the send lock guards.
            lockOwner.EnsureBuffer(total, 1);
            WriteFrame(lockOwner.sendBuffer.data(), tag, data, length);
            const ssize_t count = sendto(socket, lockOwner.sendBuffer.data(), total, MSG_NOSIGNAL,
                                         datagramAddress->GetSockAddrPointer(), sizeof(sockaddr_in));
            delivered = count == static_cast<ssize_t>(total);
        } else {
            // On a stream the payload goes out from where it lies.
            uint8_t header[NetPacketHeader::kSize];
            NetPacketHeader{tag, total}.Write(header);
            delivered = SendFrameParts(socket, header, data, length, GetNetConfig().waitLimitMs);
        }
    }
    if (delivered && sent)
        *sent = total;
    return delivered;
}

// With kQueuedSends the frame is left to the worker: true means posted, *sent is not written, and
// kSendDone reports the outcome. Otherwise the frame goes out on the calling thread.
bool Qw_Session::Send(int32_t key, int32_t tag, const void* data, uint32_t length, const NetAddress& address,
                      uint32_t* sent) {
    if (length > 0 && !data)
        return false;
    SocketEntry* entry = AcquireByKey(key);
    if (!entry)
        return false;

    bool result = false;
    if (entry->userValue & kQueuedSends) {
        // Built before the lock is taken, to keep the lock short. Once posted, the packet belongs
        // to the request and the worker frees it; if the lock is not obtained, it must be freed
        // here.
        uint8_t* packet = BuildPacket(tag, data, length);
        SessionLockGuard guard(sessionLock, SessionLockGuard::kWrite);
        if (guard) {
            PostRequest(NetEvent(kSendRequest, this, &callback, key, nullptr, address, packet, kSucceeded));
            result = true;
        } else {
            FreePacket(packet);
        }
        guard.Unlock();
        WakeWorker();
    } else if (entry->type == kDatagram) {
        result = SendFrame(*entry, entry->socket, tag, data, length, &address, sent);
    } else if (length > GetNetConfig().maximumFrameSize - NetPacketHeader::kSize) {
        // The peer would drop the connection on such a header.
        result = false;
    } else if (entry->connected) {
        // A connected socket has one peer. Another address fails before a byte is written, so the
        // stream is intact and stays open.
        if (address.Equals(entry->peerAddress)) {
            result = SendFrame(*entry, entry->socket, tag, data, length, nullptr, sent);
            // A frame cut short would corrupt the stream: the connection goes.
            if (!result)
                RequestClose(*entry);
        }
    } else {
        // A listening socket carries no data itself; the address picks one of its accepted
        // connections. The lock is released before sending, because the send may wait and
        // RequestClose takes the same lock for writing.
        SessionLockGuard guard(sessionLock, SessionLockGuard::kRead);
        SocketEntry* connection = guard ? FindConnection(key, address) : nullptr;
        if (connection)
            connection->AddUse();
        guard.Unlock();
        if (connection) {
            result = SendFrame(*connection, connection->socket, tag, data, length, nullptr, sent);
            if (!result)
                RequestClose(*connection);
            connection->ReleaseUse();
        }
    }
    entry->ReleaseUse();
    return result;
}

// Appends the complete frames to events and returns true if there was at least one, even when the
// connection broke during the call. The receive lock spans the whole loop because the reassembly
// keeps a partial frame between reads.
bool Qw_Session::ReceiveStream(SocketEntry& entry, int32_t key, NetEventList& events) {
    const NetConfig& config = GetNetConfig();
    MutexGuard guard(entry.receiveLock);
    if (!guard || entry.socket == -1)
        return false;
    if (!WaitReadable(entry.socket, entry.IsNonBlocking() ? 0 : config.waitLimitMs))
        return false;

    const size_t before = events.size();
    // If a read brings one and a half frames, the first is appended at once and the loop waits for
    // the rest of the second. It ends when a read stops on a frame boundary.
    for (;;) {
        std::vector<uint8_t*> packets;
        const StreamReassembly::Status status = entry.reassembly.Read(entry.socket, config.maximumFrameSize, packets);
        for (uint8_t* packet : packets)
            events.emplace_back(kData, this, &callback, key, &entry, entry.peerAddress, packet, kSucceeded);
        // The frames read before the break are already in the list. RequestClose takes the session
        // lock while the receive lock is held here, so code holding the session lock must not wait
        // for a receive lock.
        if (status == StreamReassembly::Status::Broken)
            RequestClose(entry);
        if (status != StreamReassembly::Status::Open || !entry.reassembly.HasPartialFrame())
            break;
        // A frame cut by the read is completed within the wait limit; what
        // has not come by then waits for the next call.
        if (!WaitReadable(entry.socket, config.waitLimitMs))
            break;
    }
    return events.size() > before;
}

// Only the first round may wait; later rounds take what has already arrived.
bool Qw_Session::ReceiveDatagrams(SocketEntry& entry, int32_t key, NetEventList& events) {
    MutexGuard guard(entry.receiveLock);
    if (!guard || entry.socket == -1)
        return false;
    const int32_t firstWait = entry.IsNonBlocking() ? 0 : GetNetConfig().waitLimitMs;
    const size_t before = events.size();
    for (size_t count = 0; count < kMostDatagramsPerReceive; ++count) {
        if (!WaitReadable(entry.socket, count == 0 ? firstWait : 0))
            break;
        const int32_t waiting = GetBytesWaiting(entry.socket);
        // At least one byte is asked for even when nothing is reported waiting: an empty datagram
        // must be read too, or the socket would stay readable.
        entry.EnsureBuffer(waiting > 0 ? static_cast<uint32_t>(waiting) : 1u, 0);
        NetAddress sender;
        socklen_t senderLength = sizeof(sockaddr_in);
        const ssize_t received = recvfrom(entry.socket, entry.receiveBuffer.data(), entry.receiveBuffer.size(),
                                          MSG_DONTWAIT, sender.GetSockAddrPointer(), &senderLength);
        // An interrupted or empty read is no error: it yields no packet, and the next round's zero
        // wait ends the loop if nothing is there.
        if (received < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)
            break;
        // Datagrams whose header does not fit what arrived are dropped.
        uint8_t* packet =
            received > 0 ? ParseDatagram(entry.receiveBuffer.data(), static_cast<size_t>(received)) : nullptr;
        if (!packet)
            continue;
        sender.UpdateText();
        events.emplace_back(kData, this, &callback, key, &entry, sender, packet, kSucceeded);
    }
    return events.size() > before;
}

bool Qw_Session::Receive(int32_t key, NetEventList& events) {
    SocketEntry* entry = AcquireByKey(key);
    if (!entry)
        return false;
    bool received = false;
    // The worker reads these sockets and reports their data as events; a second reader here would
    // take part of it away.
    if (entry->userValue & kServedByWorker) {
        received = false;
    } else if (entry->type == kDatagram) {
        received = ReceiveDatagrams(*entry, key, events);
    } else if (entry->connected) {
        received = ReceiveStream(*entry, key, events);
    } else {
        // A listening socket: every connection accepted on it.
        std::vector<SocketEntry*> connections;
        {
            SessionLockGuard guard(sessionLock, SessionLockGuard::kRead);
            for (SocketEntry& connection : connectionTable) {
                if (guard && connection.key == key && !connection.closing && connection.socket != -1) {
                    // The use keeps the connection alive through the poll and the reads below,
                    // which run without the session lock.
                    connection.AddUse();
                    connections.push_back(&connection);
                }
            }
        }
        std::vector<pollfd> waiters;
        for (SocketEntry* connection : connections)
            waiters.push_back(pollfd{connection->socket, POLLIN, 0});
        const int timeout = entry->IsNonBlocking() ? 0 : GetNetConfig().waitLimitMs;
        if (!waiters.empty() && poll(waiters.data(), waiters.size(), timeout) > 0) {
            for (size_t i = 0; i < connections.size(); ++i) {
                // Hang-ups and errors are read as well, so that the read discovers the broken
                // connection. ReceiveStream stands left of the || so that it still runs after an
                // earlier connection has delivered.
                if (waiters[i].revents & (POLLIN | POLLHUP | POLLERR))
                    received = ReceiveStream(*connections[i], key, events) || received;
            }
        }
        for (SocketEntry* connection : connections)
            connection->ReleaseUse();
    }
    entry->ReleaseUse();
    return received;
}

// Testing and setting the closing mark under one write lock gives an entry at most one close
// request. The caller must not hold the session lock.
void Qw_Session::RequestClose(SocketEntry& entry) {
    SessionLockGuard guard(sessionLock, SessionLockGuard::kWrite);
    if (!guard || entry.closing)
        return;
    entry.closing = 1;
    const bool connection = entry.accepted != 0;
    // The result field tells the worker which table to search: kCloseConnection for accepted
    // connections, kCloseSocket for keyed sockets.
    NetEvent request(kCloseRequest, this, nullptr, entry.key, &entry,
                     connection ? entry.peerAddress : NetAddress(), nullptr,
                     connection ? kCloseConnection : kCloseSocket);
    PostRequest(request);
    guard.Unlock();
    WakeWorker();
}

// The flag lives on the caller's stack and the request points to it, so returning early would
// leave the worker writing to a dead variable. The caller must hold neither the session lock nor a
// use on the entry, since the worker could not finish the close.
bool Qw_Session::WaitForClose(const std::atomic<uint8_t>& done) const {
    // A worker that has ended carries out no more requests.
    while (!done && !workerEnded)
        PAL::ThreadManager::Sleep(0, nullptr);
    return true;
}

// Without wait the lock is only tried, so false can mean that it was busy as well as that the key
// is unknown.
bool Qw_Session::CloseSocket(int32_t key, bool wait) {
    std::atomic<uint8_t> done{0};
    SessionLockGuard guard(sessionLock, wait ? SessionLockGuard::kWrite : SessionLockGuard::kTryWrite);
    if (!guard)
        return false;
    SocketEntry* entry = FindByKey(key);
    if (!entry)
        return false;
    entry->closing = 1;
    NetEvent request(kCloseRequest, this, nullptr, key, entry, NetAddress(), nullptr, kCloseSocket);
    request.done = wait ? &done : nullptr;
    PostRequest(request);
    guard.Unlock();
    WakeWorker();
    return wait ? WaitForClose(done) : true;
}

// Closes one accepted connection; the listening socket and its other connections go on. A socket
// connected through Connect is not found here, as it lives in the keyed table.
bool Qw_Session::CloseSocketFor(int32_t key, const NetAddress& peerAddress, bool wait) {
    std::atomic<uint8_t> done{0};
    SessionLockGuard guard(sessionLock, SessionLockGuard::kWrite);
    if (!guard)
        return false;
    SocketEntry* connection = FindConnection(key, peerAddress);
    if (!connection)
        return false;
    connection->closing = 1;
    NetEvent request(kCloseRequest, this, nullptr, key, connection, connection->peerAddress, nullptr,
                     kCloseConnection);
    request.done = wait ? &done : nullptr;
    PostRequest(request);
    guard.Unlock();
    WakeWorker();
    return wait ? WaitForClose(done) : true;
}

bool Qw_Session::GetSocketLocalAddress(int32_t key, NetAddress& out) {
    SessionLockGuard guard(sessionLock, SessionLockGuard::kRead);
    SocketEntry* entry = guard ? FindByKey(key) : nullptr;
    if (!entry)
        return false;
    out = entry->GetLocalAddress();
    return true;
}

// Looks at keyed sockets only. The peer is recorded when a connect succeeds; the peers of accepted
// connections are not reachable through this call.
bool Qw_Session::GetSocketPeerAddress(int32_t key, NetAddress& out) {
    SessionLockGuard guard(sessionLock, SessionLockGuard::kRead);
    SocketEntry* entry = guard ? FindByKey(key) : nullptr;
    if (!entry)
        return false;
    out = entry->peerAddress;
    return true;
}

// The value carries the kServedByWorker and kQueuedSends bits, so a change can alter who reads the
// socket and how Send works. The wake lets the worker rebuild its poll set. Connections already
// accepted keep the value they copied.
bool Qw_Session::SetSocketUserValue(int32_t key, uint32_t value) {
    SessionLockGuard guard(sessionLock, SessionLockGuard::kWrite);
    SocketEntry* entry = guard ? FindByKey(key) : nullptr;
    if (!entry)
        return false;
    entry->userValue = value;
    guard.Unlock();
    WakeWorker();
    return true;
}

bool Qw_Session::StartServer(const NetAddress& bindAddress, int32_t backlog) {
    if (serverRunning)
        return false;
    if (!CreateSocket(kServerKey, kStream, bindAddress, kServedByWorker, kOptionNonBlocking))
        return false;
    if (!Listen(kServerKey, backlog)) {
        // Removes the half-made server, so that its key is free for another StartServer.
        CloseSocket(kServerKey, false);
        return false;
    }
    serverRunning = 1;
    return true;
}

// The flag is cleared only if the close was posted, so after a false result the call can be
// repeated. Accepted connections are separate entries and stay open.
bool Qw_Session::StopServer(bool wait) {
    const bool closed = CloseSocket(kServerKey, wait);
    if (closed)
        serverRunning = 0;
    return closed;
}

// Returns false while a listener is already open, because its key is taken. The worker reads the
// socket and reports each valid datagram as a kData event.
bool Qw_Session::OpenBroadcastListener(uint16_t port) {
    NetAddress bindAddress(GetNetConfig().listenerBindAddress.c_str(), port);
    return CreateSocket(kListenerKey, kDatagram, bindAddress, kServedByWorker,
                        kOptionBroadcast | kOptionReuseAddress | kOptionNonBlocking) != nullptr;
}

bool Qw_Session::CloseBroadcastListener(bool wait) { return CloseSocket(kListenerKey, wait); }

}  // namespace Network
