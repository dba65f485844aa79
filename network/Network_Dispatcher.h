#pragma once
// Hands a session's events to its callback: pumped by the owner (mode 0), by
// one dispatcher thread (mode 1), or one handler thread per event with a
// bound on how many run at once (mode 2). Also owns the session's thread
// manager, through which every thread and lock of the session is made.

#include <atomic>
#include <cstdint>
#include <deque>

#include "Core_Core.h"
#include "Network_Event.h"
#include "PAL_ThreadManager.h"

namespace Network {

using EventHandler = void (*)(NetEvent& event);

// Delivers one event: a data event's packet is freed unless the callback
// keeps it by answering false.
void DeliverNetEvent(NetEvent& event);

// Maps a session's 32-bit priority (-2 lowest .. 2 highest) to a level.
PAL::Priority ToThreadPriority(int32_t priority);

class NetEventDispatcher {
public:
    enum Mode : int32_t { kPumped = 0, kDispatcherThread = 1, kHandlerThreads = 2 };

    // Starts a thread for the dispatcher; the default goes to the manager.
    using ThreadStarter = PAL::Thread* (*)(PAL::ThreadManager& manager, PAL::ThreadFunction run,
                                           PAL::ThreadFunction finish, void* userData, PAL::Priority priority,
                                           bool inheritScheduling);

    NetEventDispatcher() = default;
    ~NetEventDispatcher();
    NetEventDispatcher(const NetEventDispatcher&) = delete;
    NetEventDispatcher& operator=(const NetEventDispatcher&) = delete;

    bool Init(EventHandler handler, bool dispatchThreads, int32_t maximumHandlers, int32_t priority,
              int32_t sleepMs);
    // Appends a copy; false when stopping or the producer is asked to stop.
    bool Enqueue(const NetEvent& event, PAL::Thread* producer);
    // Appends copies of count events in order, all or none, with one wake-up.
    bool Enqueue(const NetEvent* events, size_t count, PAL::Thread* producer);
    // Queues directly (session stop); false when stopping.
    bool EnqueueDirect(const NetEvent& event);
    // Delivers on the calling thread for at most maximumMs; returns early once
    // the queue is empty and idleMs have passed. remaining is written only
    // when an event was delivered.
    void Pump(uint32_t maximumMs, uint32_t idleMs, uint32_t* delivered, uint32_t* remaining);
    // Stops the dispatcher thread; handler threads may still finish later.
    void Stop();
    // Delivers every event still queued, first to last, on this thread.
    void DeliverRemaining();
    // Waits until no handler thread runs an event any more.
    void WaitForHandlers();

    PAL::ThreadManager& GetThreadManager() { return threadManager; }
    int32_t GetMode() const { return mode; }
    size_t GetQueuedCount();
    // Handler threads running now, and the most that ever ran at once.
    int32_t GetRunningHandlers();
    int32_t GetPeakHandlers();
    void SetThreadStarter(ThreadStarter starter) { threadStarter = starter; }

private:
    struct HandlerJob {
        NetEvent event;
        NetEventDispatcher* dispatcher;
    };

    static void DispatcherThread(PAL::Thread* thread);
    static void HandlerLauncherThread(PAL::Thread* thread);
    static void HandlerThreadRun(PAL::Thread* thread);
    static void HandlerThreadFinish(PAL::Thread* thread);
    // Takes the queue lock and waits until there is work (true) or the
    // thread is asked to stop (false); returns with the lock held.
    bool WaitForWork(PAL::Thread* thread, bool launcher);
    void SignalEnded();
    void LaunchHandler(const NetEvent& event);
    void FinishHandler();
    void ReleaseLocks();
    // Takes the first queued event for Pump; false when there is none.
    bool TakeFirst(NetEvent& event, uint32_t* remaining);
    // Called under the queue lock after every change of the queue.
    void NoteQueueLength() { queuedCount.store(queue.size(), std::memory_order_release); }

    std::deque<NetEvent> queue;
    // The queue's length, written under the queue lock whenever it changes:
    // an idle Pump reads it instead of taking the lock, so the owner's
    // polling never makes the worker wait to queue an event.
    std::atomic<size_t> queuedCount{0};
    Core::Timer pumpTimer;
    int32_t mode = kPumped;
    uint8_t stopping = 0;
    PAL::ThreadManager threadManager;
    PAL::MutexHandle queueLock = nullptr;
    PAL::MutexHandle conditionLock = nullptr;
    PAL::ConditionHandle stopCondition = nullptr;
    // Signalled whenever a waiting dispatcher thread may have work.
    PAL::ConditionHandle queuedCondition = nullptr;
    PAL::Thread* dispatcherThread = nullptr;
    uint8_t dispatcherEnded = 0;
    EventHandler handler = nullptr;
    int32_t runningHandlers = 0;
    int32_t peakHandlers = 0;
    int32_t maximumHandlers = 0;
    int32_t sleepMs = 0;
    ThreadStarter threadStarter = nullptr;
};

}  // namespace Network
