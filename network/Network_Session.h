#pragma once
// One network endpoint of the program: sockets under keys, a worker thread
// that waits on them and turns what happens into events, the dispatcher that
// hands the events to one callback, and optionally the LAN beacon.
//
// Lock order: session lock, then the dispatcher's queue lock. No callback runs
// with either held, so a callback may call any socket operation (but not Stop).

#include <atomic>
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "Core_Object.h"
#include "Network_Address.h"
#include "Network_Dispatcher.h"
#include "Network_Event.h"
#include "Network_SocketEntry.h"

namespace Network {

class Qw_Broadcast_Data;

// Keys the engine uses itself.
enum EngineSocketKey : int32_t { kBeaconKey = 0, kListenerKey = 1, kServerKey = 2 };

class Qw_Session : public Core::Object {
public:
    Qw_Session();
    ~Qw_Session() override;

    bool Start(const std::string& name, const std::string& password, bool hasPassword, NetCallback callback,
               int32_t priority, bool dispatchThreads, int32_t maximumHandlers, int32_t sleepMs,
               int32_t selectTimeoutMs);
    bool Stop();
    bool ResolveHostAddress();

    const std::string& GetName() const { return name; }
    const std::string& GetPassword() const { return password; }
    bool HasPassword() const { return hasPassword != 0; }
    const std::string& GetHostIP() const { return hostIP; }
    const std::string& GetHostName() const { return hostName; }
    const NetAddress& GetHostAddress() const { return hostAddress; }
    bool IsRunning() const { return running != 0; }
    bool IsServerRunning() const { return serverRunning != 0; }

    // Keyed sockets.
    SocketEntry* CreateSocket(int32_t key, int32_t type, const NetAddress& bindAddress, uint32_t userValue,
                              uint32_t flags);
    bool Listen(int32_t key, int32_t backlog);
    bool Connect(int32_t key, const NetAddress& address);
    bool Send(int32_t key, int32_t tag, const void* data, uint32_t length, const NetAddress& address,
              uint32_t* sent);
    bool Receive(int32_t key, NetEventList& events);
    bool CloseSocket(int32_t key, bool wait);
    bool CloseSocketFor(int32_t key, const NetAddress& peerAddress, bool wait);
    bool GetSocketLocalAddress(int32_t key, NetAddress& out);
    bool GetSocketPeerAddress(int32_t key, NetAddress& out);
    bool SetSocketUserValue(int32_t key, uint32_t value);
    bool StartServer(const NetAddress& bindAddress, int32_t backlog);
    bool StopServer(bool wait);
    bool OpenBroadcastListener(uint16_t port);
    bool CloseBroadcastListener(bool wait);

    // Events.
    void PollEvents(uint32_t maximumMs, uint32_t idleMs, uint32_t* delivered, uint32_t* remaining);
    void DispatchEvents(NetEventList& events);
    static void ClearEventList(NetEventList& events);
    NetEventDispatcher& GetDispatcher() { return dispatcher; }

    // The LAN beacon.
    bool StartBroadcast(uint16_t port, int32_t scope, int32_t intervalMs, int32_t tag, const void* data,
                        uint32_t length, int32_t priority);
    bool SetBroadcastData(const void* data, uint32_t length);
    Qw_Broadcast_Data* GetBroadcastData() const { return broadcast; }

    // Pending requests, for inspection.
    size_t GetPendingSendCount();

private:
    using SocketTable = std::list<SocketEntry>;

    static void WorkerThread(PAL::Thread* thread);
    static void BeaconThread(PAL::Thread* thread);
    friend class Qw_Broadcast_Data;

    // Entries and requests; the callers hold the session lock.
    SocketEntry* FindByKey(int32_t key);
    SocketEntry* FindConnection(int32_t key, const NetAddress& address);
    // Finds by key under the read lock and takes a use on the entry.
    SocketEntry* AcquireByKey(int32_t key);
    // Posts a close of the entry (a connection or a keyed socket), taking
    // the session lock blocking; nothing when one is already posted.
    void RequestClose(SocketEntry& entry);
    bool WaitForClose(const std::atomic<uint8_t>& done) const;
    void DiscardRequests();
    void PostRequest(const NetEvent& request);
    void DeliverNow(int32_t kind, int32_t key);
    void QueueEvent(const NetEvent& event);
    void QueueEvents(const std::vector<NetEvent>& events);
    void WakeWorker();
    void RemoveEntry(SocketTable& table, SocketEntry* entry);

    // The worker's cycle.
    void RunWorker(PAL::Thread* thread);
    struct PollSet;
    bool PrepareCycle(PollSet& set);
    void HandleCloseRequests();
    void HandleConnectRequests(PollSet& set);
    void HandleSendRequests(PollSet& set);
    void CollectReadable(PollSet& set);
    void ReadPhase(PollSet& set);
    void WritePhase(PollSet& set);
    void AcceptConnection(SocketEntry& listening);
    void ReadStream(SocketEntry& entry);
    void ReadDatagram(SocketEntry& entry);
    void CompleteConnect(SocketEntry& entry, bool failed);
    void SendQueued(SocketEntry& entry);

    // Synchronous reads.
    bool ReceiveStream(SocketEntry& entry, int32_t key, NetEventList& events);
    bool ReceiveDatagrams(SocketEntry& entry, int32_t key, NetEventList& events);
    bool SendFrame(SocketEntry& lockOwner, int socket, int32_t tag, const void* data, uint32_t length,
                   const NetAddress* datagramAddress, uint32_t* sent);

    void StopBeacon();
    void WaitForThreadEnd(const std::atomic<uint8_t>& endedFlag);
    void SignalThreadEnd(std::atomic<uint8_t>& endedFlag);
    void CloseEveryEntry();
    void DestroySessionLocks();

    NetEventDispatcher dispatcher;
    PAL::ThreadManager* threadManager = nullptr;
    uint8_t running = 0;
    uint8_t hasPassword = 0;
    uint8_t serverRunning = 0;
    int32_t priority = 0;
    std::string hostName;
    std::string hostIP;
    NetAddress hostAddress;
    std::string name;
    std::string password;
    SocketTable socketTable;
    SocketTable connectionTable;
    NetEventList closeRequests;
    NetEventList connectRequests;
    NetEventList sendRequests;
    PAL::Thread* workerThread = nullptr;
    PAL::Thread* beaconThread = nullptr;
    Qw_Broadcast_Data* broadcast = nullptr;
    PAL::ReadWriteLockHandle sessionLock = nullptr;
    PAL::MutexHandle stopMutex = nullptr;
    PAL::ConditionHandle stopCondition = nullptr;
    std::atomic<uint8_t> workerEnded{0};
    std::atomic<uint8_t> beaconEnded{0};
    // The worker's own record, read by the worker only.
    PAL::Thread* workerSelf = nullptr;
    // The frames of the worker's current read, kept so that reads allocate
    // no lists.
    std::vector<uint8_t*> readPackets;
    std::vector<NetEvent> readEvents;
    int32_t selectTimeoutMs = 0;
    NetCallback callback;
    // Wakes the worker's poll when a request is posted.
    int wakeEvent = -1;
};

}  // namespace Network
