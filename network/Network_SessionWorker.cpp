// The socket worker: one cycle carries out the posted requests, waits on
// every socket that needs it with one poll, and turns what happened into
// events for the dispatcher.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "Network_Config.h"
#include "Network_Locks.h"
#include "Network_Session.h"

namespace Network {

// The handles of one cycle and the entries waiting in each phase. A handle
// appears once, with the events of every phase that waits on it.
struct Qw_Session::PollSet {
    std::vector<pollfd> handles;
    std::vector<SocketEntry*> readList;
    std::vector<SocketEntry*> writeList;
    uint64_t cycle = 0;
    // A request is waiting for something that wakes nobody (an entry's users
    // letting go): the cycle comes back after the select timeout to retry it.
    bool retriesRequests = false;

    void Begin() {
        handles.clear();
        readList.clear();
        writeList.clear();
        retriesRequests = false;
        ++cycle;
    }
    bool IsEmpty() const { return handles.empty(); }

    void Add(SocketEntry& entry, short events, std::vector<SocketEntry*>& list) {
        if (entry.socket == -1 || entry.invalidHandle)
            return;
        if (entry.pollCycle == cycle) {
            handles[entry.pollSlot].events |= events;
        } else {
            entry.pollCycle = cycle;
            entry.pollSlot = handles.size();
            handles.push_back(pollfd{entry.socket, events, 0});
        }
        list.push_back(&entry);
    }
    void AddRead(SocketEntry& entry) { Add(entry, POLLIN, readList); }
    void AddWrite(SocketEntry& entry) { Add(entry, POLLOUT, writeList); }

    // What poll returned for the entry's handle.
    short Returned(const SocketEntry& entry) const {
        return entry.pollCycle == cycle && entry.pollSlot < handles.size() ? handles[entry.pollSlot].revents : 0;
    }
};

void Qw_Session::WorkerThread(PAL::Thread* thread) {
    static_cast<Qw_Session*>(thread->userData)->RunWorker(thread);
}

void Qw_Session::RunWorker(PAL::Thread* thread) {
    workerSelf = thread;
    // Kept across cycles, so that a cycle allocates nothing.
    PollSet set;
    for (;;) {
        if (!PAL::ThreadManager::KeepRunning(thread)) {
            SignalThreadEnd(workerEnded);
            return;
        }
        set.Begin();
        if (!PrepareCycle(set)) {
            PAL::ThreadManager::Sleep(1, thread);
            continue;
        }

        // Posted requests and Stop wake the poll, and the sockets wake it with
        // what they have, so it waits without a time limit unless a request
        // must be retried (or nothing could wake it). With no socket to wait
        // on it is the idle sleep of the cycle. A timed wait costs a timer
        // armed and cancelled in the kernel on every cycle, a good part of a
        // frame's way from one thread to the next.
        const bool waitsOnSockets = !set.IsEmpty();
        const int timeoutMs = set.retriesRequests || wakeEvent == -1 ? selectTimeoutMs : -1;
        set.handles.push_back(pollfd{wakeEvent, POLLIN, 0});
        const int ready = poll(set.handles.data(), set.handles.size(), timeoutMs);
        if (set.handles.back().revents & POLLIN) {
            uint64_t count = 0;
            [[maybe_unused]] const ssize_t drained = read(wakeEvent, &count, sizeof(count));
        }
        set.handles.pop_back();
        if (ready <= 0 || !waitsOnSockets)
            continue;
        ReadPhase(set);
        WritePhase(set);
    }
}

bool Qw_Session::PrepareCycle(PollSet& set) {
    // A cycle without requests only looks at the tables: it takes the lock
    // for reading, so that the users' sends and lookups go on meanwhile.
    {
        SessionLockGuard reading(sessionLock, SessionLockGuard::kRead);
        if (!reading)
            return false;
        if (closeRequests.empty() && connectRequests.empty() && sendRequests.empty()) {
            CollectReadable(set);
            return true;
        }
    }
    // A request posted after the look above wakes the poll below.
    SessionLockGuard writing(sessionLock, SessionLockGuard::kWrite);
    if (!writing)
        return false;
    HandleCloseRequests();
    set.retriesRequests = !closeRequests.empty();
    HandleConnectRequests(set);
    HandleSendRequests(set);
    CollectReadable(set);
    return true;
}

void Qw_Session::RemoveEntry(SocketTable& table, SocketEntry* entry) {
    for (auto it = table.begin(); it != table.end(); ++it) {
        if (&*it == entry) {
            table.erase(it);
            return;
        }
    }
}

void Qw_Session::HandleCloseRequests() {
    for (auto request = closeRequests.begin(); request != closeRequests.end();) {
        const bool connection = request->result == kCloseConnection;
        SocketTable& table = connection ? connectionTable : socketTable;
        // The request names its entry: a newer socket under the same key is
        // not the one being closed.
        const auto found = std::find_if(table.begin(), table.end(),
                                        [&](const SocketEntry& entry) { return &entry == request->socketEntry; });
        SocketEntry* entry = found == table.end() ? nullptr : &*found;
        if (!entry) {
            request = closeRequests.erase(request);
            continue;
        }
        // Someone still works on the entry: it goes in a later cycle. The
        // handle stays reserved meanwhile, so that no new socket takes its
        // number under the user's feet; shutting it down ends their waits.
        if (entry->GetUseCount() > 0) {
            if (entry->socket != -1)
                shutdown(entry->socket, SHUT_RDWR);
            ++request;
            continue;
        }
        entry->CloseHandle();
        const int32_t key = entry->key;
        const NetAddress peer = entry->peerAddress;
        entry->DestroyLocks(*threadManager);
        RemoveEntry(table, entry);
        if (request->done)
            *request->done = 1;
        QueueEvent(NetEvent(connection ? kConnectionClosed : kSocketClosed, this, &callback, key, nullptr, peer,
                            nullptr, kSucceeded));
        request = closeRequests.erase(request);
    }
}

void Qw_Session::HandleConnectRequests(PollSet& set) {
    for (auto request = connectRequests.begin(); request != connectRequests.end();) {
        SocketEntry* entry = FindByKey(request->key);
        bool failed = entry == nullptr;
        if (entry && !entry->connecting) {
            entry->connecting = 1;
            const int result =
                entry->socket == -1 ? -1 : connect(entry->socket, request->address.GetSockAddrPointer(),
                                                   sizeof(sockaddr_in));
            if (result != 0 && (entry->socket == -1 || (errno != EINPROGRESS && errno != EINTR))) {
                entry->connecting = 0;
                failed = true;
            }
        }
        if (failed) {
            QueueEvent(NetEvent(kConnectResult, this, &callback, request->key, nullptr, request->address, nullptr,
                                kFailed));
            request = connectRequests.erase(request);
            continue;
        }
        set.AddWrite(*entry);
        ++request;
    }
}

void Qw_Session::HandleSendRequests(PollSet& set) {
    for (auto request = sendRequests.begin(); request != sendRequests.end();) {
        SocketEntry* entry = FindByKey(request->key);
        SocketEntry* target = entry;
        if (entry && entry->type == kStream) {
            if (entry->connected)
                target = request->address.Equals(entry->peerAddress) ? entry : nullptr;
            else if (entry->connecting)
                target = nullptr;  // Served once the connection is made.
            else
                target = FindConnection(request->key, request->address);
        }
        if (target) {
            set.AddWrite(*target);
        } else if (!entry || !entry->connecting || entry->connected) {
            FreePacket(request->packet);
            QueueEvent(NetEvent(kSendDone, this, &callback, request->key, nullptr, request->address, nullptr,
                                kFailed));
            request = sendRequests.erase(request);
            continue;
        }
        ++request;
    }
}

void Qw_Session::CollectReadable(PollSet& set) {
    for (SocketTable* table : {&socketTable, &connectionTable}) {
        for (SocketEntry& entry : *table) {
            // A stream socket is read once it listens or is connected: poll
            // reports one that is neither as hung up.
            const bool readable = entry.type == kDatagram || entry.listening || entry.connected;
            if ((entry.userValue & kServedByWorker) && !entry.closing && readable)
                set.AddRead(entry);
        }
    }
}

void Qw_Session::ReadPhase(PollSet& set) {
    for (SocketEntry* entry : set.readList) {
        const short returned = set.Returned(*entry);
        if (returned & POLLNVAL) {
            entry->invalidHandle = 1;
            continue;
        }
        if (!(returned & (POLLIN | POLLHUP | POLLERR)) || entry->closing)
            continue;
        if (entry->type == kDatagram)
            ReadDatagram(*entry);
        else if (entry->IsListening())
            AcceptConnection(*entry);
        else
            ReadStream(*entry);
    }
}

void Qw_Session::AcceptConnection(SocketEntry& listening) {
    NetAddress peer;
    socklen_t peerLength = sizeof(sockaddr_in);
    const int flags = SOCK_CLOEXEC | (listening.IsNonBlocking() ? SOCK_NONBLOCK : 0);
    const int handle = accept4(listening.socket, peer.GetSockAddrPointer(), &peerLength, flags);
    peer.UpdateText();

    SocketEntry* connection = nullptr;
    if (handle != -1) {
        SessionLockGuard guard(sessionLock, SessionLockGuard::kWrite);
        if (guard) {
            connectionTable.emplace_back();
            connection = &connectionTable.back();
            connection->socket = handle;
            connection->type = kStream;
            connection->key = listening.key;
            connection->userValue = listening.userValue;
            connection->optionFlags = listening.optionFlags;
            connection->localAddress = listening.localAddress;
            connection->peerAddress = peer;
            connection->accepted = 1;
            connection->connected = 1;
            if (!connection->CreateLocks(*threadManager)) {
                connectionTable.pop_back();
                connection = nullptr;
            }
        }
        if (!connection)
            close(handle);
    }
    // A failed accept registers nothing.
    QueueEvent(NetEvent(kIncomingConnection, this, &callback, listening.key, connection, peer, nullptr,
                        connection ? kSucceeded : kFailed));
}

void Qw_Session::ReadStream(SocketEntry& entry) {
    readPackets.clear();
    StreamReassembly::Status status;
    {
        MutexGuard guard(entry.receiveLock);
        status = entry.reassembly.Read(entry.socket, GetNetConfig().maximumFrameSize, readPackets);
    }
    // The frames of one read go to the dispatcher together.
    readEvents.clear();
    for (uint8_t* packet : readPackets)
        readEvents.emplace_back(kData, this, &callback, entry.key, &entry, entry.peerAddress, packet, kSucceeded);
    QueueEvents(readEvents);
    if (status != StreamReassembly::Status::Open)
        RequestClose(entry);
}

void Qw_Session::ReadDatagram(SocketEntry& entry) {
    uint8_t* packet = nullptr;
    NetAddress sender;
    {
        MutexGuard guard(entry.receiveLock);
        const int32_t waiting = GetBytesWaiting(entry.socket);
        entry.EnsureBuffer(waiting > 0 ? static_cast<uint32_t>(waiting) : 1u, 0);
        socklen_t senderLength = sizeof(sockaddr_in);
        const ssize_t received = recvfrom(entry.socket, entry.receiveBuffer.data(), entry.receiveBuffer.size(),
                                          MSG_DONTWAIT, sender.GetSockAddrPointer(), &senderLength);
        // Whatever a sender puts in a datagram, the socket stays open: an empty
        // or malformed one is dropped.
        if (received > 0)
            packet = ParseDatagram(entry.receiveBuffer.data(), static_cast<size_t>(received));
    }
    if (!packet)
        return;
    sender.UpdateText();
    QueueEvent(NetEvent(kData, this, &callback, entry.key, &entry, sender, packet, kSucceeded));
}

void Qw_Session::WritePhase(PollSet& set) {
    for (SocketEntry* entry : set.writeList) {
        const short returned = set.Returned(*entry);
        if (returned & POLLNVAL) {
            entry->invalidHandle = 1;
            continue;
        }
        if (!(returned & (POLLOUT | POLLERR | POLLHUP)))
            continue;
        if (entry->connecting) {
            int error = 0;
            socklen_t length = sizeof(error);
            if (getsockopt(entry->socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
            CompleteConnect(*entry, error != 0 || (returned & POLLERR));
        } else {
            SendQueued(*entry);
        }
    }
}

void Qw_Session::CompleteConnect(SocketEntry& entry, bool failed) {
    NetAddress address;
    {
        SessionLockGuard guard(sessionLock, SessionLockGuard::kWrite);
        entry.connecting = 0;
        bool first = true;
        for (auto request = connectRequests.begin(); request != connectRequests.end();) {
            if (request->key != entry.key || (!first && !failed)) {
                ++request;
                continue;
            }
            if (first)
                address = request->address;
            first = false;
            request = connectRequests.erase(request);
        }
        if (!failed) {
            entry.connected = 1;
            entry.peerAddress = address;
        }
    }
    QueueEvent(NetEvent(kConnectResult, this, &callback, entry.key, failed ? nullptr : &entry, address, nullptr,
                        failed ? kFailed : kSucceeded));
}

void Qw_Session::SendQueued(SocketEntry& entry) {
    NetEventList taken;
    {
        SessionLockGuard guard(sessionLock, SessionLockGuard::kWrite);
        for (auto request = sendRequests.begin(); request != sendRequests.end(); ++request) {
            if (request->key == entry.key &&
                (entry.type != kStream || request->address.Equals(entry.peerAddress))) {
                taken.splice(taken.begin(), sendRequests, request);
                break;
            }
        }
    }
    if (taken.empty())
        return;
    NetEvent& request = taken.front();
    bool sent = false;
    if (entry.socket != -1 && request.packet) {
        MutexGuard guard(entry.sendLock);
        if (entry.type == kDatagram) {
            const ssize_t count = sendto(entry.socket, request.packet, request.packetLength, MSG_NOSIGNAL | MSG_DONTWAIT,
                                         request.address.GetSockAddrPointer(), sizeof(sockaddr_in));
            sent = count == static_cast<ssize_t>(request.packetLength);
        } else if (entry.connected) {
            sent = SendAll(entry.socket, request.packet, request.packetLength, GetNetConfig().waitLimitMs);
        }
    }
    FreePacket(request.packet);
    QueueEvent(NetEvent(kSendDone, this, &callback, request.key, nullptr, request.address, nullptr,
                        sent ? kSucceeded : kFailed));
    // A stream that took part of a frame cannot carry the next one.
    if (!sent && entry.type == kStream)
        RequestClose(entry);
}

}  // namespace Network
