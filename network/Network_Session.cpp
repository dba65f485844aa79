/*
 * Runs one session's life: Start resolves the host address, sets up the dispatcher, locks and wake
 * event, then starts the worker; Stop undoes this in a fixed order. Requests wait in three lists,
 * one each for connects, sends and closes, while events go to the dispatcher, except the started
 * and stopped events, which are delivered directly. The session lock covers the socket tables and
 * request lists; the stop mutex and condition serve only the wait for a thread's end.
 */
#include "Network_Session.h"

#include <arpa/inet.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <climits>

#include "Network_Broadcast.h"
#include "Network_Config.h"
#include "Network_Locks.h"

namespace Network {

Qw_Session::Qw_Session() = default;

Qw_Session::~Qw_Session() {
    // Returns at once when the session never started or was already stopped.
    Stop();
    // Handler threads still running reach the callback, which goes with the
    // session.
    dispatcher.WaitForHandlers();
    DiscardRequests();
    for (SocketTable* table : {&socketTable, &connectionTable}) {
        for (SocketEntry& entry : *table) {
            entry.CloseHandle();
            entry.DestroyLocks(dispatcher.GetThreadManager());
        }
        table->clear();
    }
    if (wakeEvent != -1)
        close(wakeEvent);
}

bool Qw_Session::ResolveHostAddress() {
    // Zero-filled and one byte longer than the size passed on, so a truncated host name still ends
    // in a null.
    char buffer[256] = {};
    if (gethostname(buffer, sizeof(buffer) - 1) == 0)
        hostName = buffer;

    const std::string& configured = GetNetConfig().hostAddress;
    in_addr resolved{};
    // A configured address replaces the lookup of the host name; if it is not a dotted IPv4
    // address the start fails instead of falling back to the lookup.
    if (!configured.empty()) {
        if (inet_pton(AF_INET, configured.c_str(), &resolved) != 1)
            return false;
    } else if (!ResolveHost(hostName, resolved)) {
        return false;
    }
    hostAddress = NetAddress();
    hostAddress.SetIPv4(resolved.s_addr);
    hostIP = FormatIPv4(resolved.s_addr);
    return true;
}

bool Qw_Session::Start(const std::string& sessionName, const std::string& sessionPassword, bool sessionHasPassword,
                       NetCallback sessionCallback, int32_t threadPriority, bool dispatchThreads,
                       int32_t maximumHandlers, int32_t sleepMs, int32_t selectTimeout) {
    // Stop leaves threadManager set, so a stopped session cannot be started again; the failure
    // paths below clear it.
    if (running || threadManager)
        return false;
    if (!ResolveHostAddress())
        return false;
    threadManager = &dispatcher.GetThreadManager();
    if (!dispatcher.Init(DeliverNetEvent, dispatchThreads, maximumHandlers, threadPriority, sleepMs)) {
        threadManager = nullptr;
        return false;
    }

    sessionLock = threadManager->CreateReadWriteLock();
    // Each lock is created only if the one before it exists, so testing stopCondition alone covers
    // all three.
    stopMutex = sessionLock ? threadManager->CreateMutex() : nullptr;
    stopCondition = stopMutex ? threadManager->CreateCondition() : nullptr;
    if (!stopCondition) {
        DestroySessionLocks();
        threadManager = nullptr;
        return false;
    }
    wakeEvent = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);

    // Everything the worker reads is in place before it starts.
    callback = std::move(sessionCallback);
    priority = threadPriority;
    name = sessionName;
    password = sessionPassword;
    selectTimeoutMs = selectTimeout;
    hasPassword = sessionHasPassword ? 1 : 0;
    // Cleared before the thread exists: clearing it afterwards could wipe out the signal of a
    // worker that ended early, and WaitForThreadEnd would never return.
    workerEnded = 0;
    workerThread = threadManager->StartThread(WorkerThread, nullptr, this, ToThreadPriority(threadPriority), false);
    if (!workerThread) {
        DestroySessionLocks();
        threadManager = nullptr;
        return false;
    }
    running = 1;
    DeliverNow(kSessionStarted, -1);
    return true;
}

bool Qw_Session::Stop() {
    if (!running)
        return false;
    // Cleared first, so a callback that calls Stop during the deliveries below gets false instead
    // of starting a second teardown.
    running = 0;
    StopBeacon();

    // The stop request comes before the wake-up; a worker woken first could go back to waiting
    // without having seen it.
    threadManager->StopThread(workerThread, false);
    WakeWorker();
    WaitForThreadEnd(workerEnded);
    workerThread = nullptr;

    // Must precede dispatcher.Stop, because EnqueueDirect refuses events once the dispatcher is
    // stopping and the closed events would be lost.
    CloseEveryEntry();
    DiscardRequests();
    // Events queued until now reach the callback before the session ends.
    dispatcher.Stop();
    dispatcher.DeliverRemaining();

    // The locks outlast the queued deliveries, since a callback may call methods such as
    // GetPendingSendCount that take sessionLock.
    DestroySessionLocks();
    DeliverNow(kSessionStopped, -1);
    return true;
}

void Qw_Session::WaitForThreadEnd(const std::atomic<uint8_t>& endedFlag) {
    MutexGuard guard(stopMutex);
    // The flag is tested again after each wake-up, and a thread that has already ended causes no
    // wait at all.
    while (!endedFlag)
        PAL::ThreadManager::WaitCondition(stopCondition, stopMutex);
}

void Qw_Session::SignalThreadEnd(std::atomic<uint8_t>& endedFlag) {
    MutexGuard guard(stopMutex);
    // Set under the mutex, so the change cannot fall between the waiter's test and its wait, where
    // the signal would be missed.
    endedFlag = 1;
    PAL::ThreadManager::SignalCondition(stopCondition, true);
}

void Qw_Session::CloseEveryEntry() {
    SessionLockGuard guard(sessionLock, SessionLockGuard::kWrite);
    const struct {
        SocketTable* table;
        int32_t kind;
    } tables[] = {{&socketTable, kSocketClosed}, {&connectionTable, kConnectionClosed}};
    for (const auto& closing : tables) {
        while (!closing.table->empty()) {
            SocketEntry& entry = closing.table->front();
            // Copies the key and peer address before pop_front destroys the entry, and carries a
            // null entry pointer because the event is delivered after the entry is gone.
            const NetEvent closed(closing.kind, this, &callback, entry.key, nullptr, entry.peerAddress, nullptr,
                                  kSucceeded);
            entry.CloseHandle();
            entry.DestroyLocks(*threadManager);
            closing.table->pop_front();
            dispatcher.EnqueueDirect(closed);
        }
    }
}

void Qw_Session::DiscardRequests() {
    SessionLockGuard guard(sessionLock, SessionLockGuard::kWrite);
    // Queued sends own their packets, so these are freed before the list is cleared.
    for (NetEvent& request : sendRequests)
        FreePacket(request.packet);
    sendRequests.clear();
    connectRequests.clear();
    closeRequests.clear();
}

void Qw_Session::DestroySessionLocks() {
    if (!threadManager)
        return;
    threadManager->DestroyReadWriteLock(sessionLock);
    threadManager->DestroyMutex(stopMutex);
    threadManager->DestroyCondition(stopCondition);
    sessionLock = nullptr;
    stopMutex = nullptr;
    stopCondition = nullptr;
}

void Qw_Session::DeliverNow(int32_t kind, int32_t key) {
    NetEvent event(kind, this, &callback, key, nullptr, NetAddress(), nullptr, kSucceeded);
    DeliverNetEvent(event);
}

void Qw_Session::QueueEvent(const NetEvent& event) {
    // A refused data event's packet has no other owner.
    if (!dispatcher.Enqueue(event, workerSelf))
        FreePacket(event.packet);
}

void Qw_Session::QueueEvents(const std::vector<NetEvent>& events) {
    // The batch is queued whole or not at all, so after a refusal every packet still belongs to
    // this method and is freed once.
    if (events.empty() || dispatcher.Enqueue(events.data(), events.size(), workerSelf))
        return;
    for (const NetEvent& event : events)
        FreePacket(event.packet);
}

void Qw_Session::WakeWorker() {
    if (wakeEvent == -1)
        return;
    const uint64_t one = 1;
    // The result can be ignored: the event does not block, and a write refused because the counter
    // is full leaves it readable, so the worker wakes anyway.
    [[maybe_unused]] const ssize_t written = write(wakeEvent, &one, sizeof(one));
}

// Takes no lock itself; the caller must hold sessionLock for writing, as DiscardRequests does when
// it empties these lists.
void Qw_Session::PostRequest(const NetEvent& request) {
    switch (request.kind) {
        case kCloseRequest:
            closeRequests.push_back(request);
            break;
        case kConnectRequest:
            connectRequests.push_back(request);
            break;
        default:
            sendRequests.push_back(request);
            break;
    }
}

size_t Qw_Session::GetPendingSendCount() {
    SessionLockGuard guard(sessionLock, SessionLockGuard::kRead);
    // Zero can also mean that the read lock was not obtained.
    return guard ? sendRequests.size() : 0;
}

void Qw_Session::PollEvents(uint32_t maximumMs, uint32_t idleMs, uint32_t* delivered, uint32_t* remaining) {
    dispatcher.Pump(maximumMs, idleMs, delivered, remaining);
}

void Qw_Session::DispatchEvents(NetEventList& events) {
    for (NetEvent& event : events)
        DeliverNetEvent(event);
}

// Drops events without delivering them; FreePacket accepts null, so events without a packet need
// no test.
void Qw_Session::ClearEventList(NetEventList& events) {
    for (NetEvent& event : events)
        FreePacket(event.packet);
    events.clear();
}

}  // namespace Network
