/*
 * Queues network events and delivers them to one handler in one of three ways: on the thread that
 * calls Pump, on a single dispatcher thread, or on a thread per event up to a maximum. Producers
 * append under queueLock and signal queuedCondition, on which the dispatching thread sleeps in
 * WaitForWork. Init comes first and picks the way. Stop ends the dispatching thread but leaves
 * events that are still queued; DeliverRemaining hands those over, and the destructor frees the
 * packets of what is left.
 */
#include "Network_Dispatcher.h"

#include <algorithm>
#include <new>

#include "Core_Memory.h"
#include "Network_Locks.h"
#include "Network_Packet.h"

namespace Network {
namespace {

constexpr const char* kSourceName = "Network_Engine";

PAL::Thread* StartThroughManager(PAL::ThreadManager& manager, PAL::ThreadFunction run, PAL::ThreadFunction finish,
                                 void* userData, PAL::Priority priority, bool inheritScheduling) {
    return manager.StartThread(run, finish, userData, priority, inheritScheduling);
}

}  // namespace

// For data the callback's result decides who owns the packet: false means the callback kept it,
// while true, or no callback at all, means it is freed here and detached from the event. For other
// kinds the result is ignored and the packet is not touched.
void DeliverNetEvent(NetEvent& event) {
    const NetCallback* callback = event.callback;
    const bool hasCallback = callback && *callback;
    if (event.kind != kData) {
        if (hasCallback)
            (*callback)(&event);
        return;
    }
    const bool keepsPacket = hasCallback && !(*callback)(&event);
    if (!keepsPacket) {
        FreePacket(event.packet);
        event.DetachPacket();
    }
}

PAL::Priority ToThreadPriority(int32_t priority) {
    if (priority <= -2)
        return PAL::Priority::Lowest;
    if (priority == -1)
        return PAL::Priority::Low;
    if (priority == 0)
        return PAL::Priority::Normal;
    if (priority == 1)
        return PAL::Priority::High;
    return PAL::Priority::Highest;
}

NetEventDispatcher::~NetEventDispatcher() {
    Stop();
    // A handler thread touches the dispatcher as it finishes.
    WaitForHandlers();
    for (NetEvent& event : queue)
        FreePacket(event.packet);
    queue.clear();
    NoteQueueLength();
    ReleaseLocks();
}

// With dispatchThreads false no thread is started and the owner has to call Pump. Otherwise a
// maximum of 0 gives one thread that runs the handler itself, and 4 lets up to four handler
// threads run at once. After a failure there is no queueLock, so Enqueue refuses events.
bool NetEventDispatcher::Init(EventHandler eventHandler, bool dispatchThreads, int32_t maximum, int32_t priority,
                              int32_t sleep) {
    if (!eventHandler)
        return false;
    queueLock = threadManager.CreateMutex();
    conditionLock = threadManager.CreateMutex();
    stopCondition = threadManager.CreateCondition();
    queuedCondition = threadManager.CreateCondition();
    if (!queueLock || !conditionLock || !stopCondition || !queuedCondition) {
        ReleaseLocks();
        return false;
    }
    handler = eventHandler;
    sleepMs = sleep;
    if (!threadStarter)
        threadStarter = StartThroughManager;
    if (!dispatchThreads) {
        mode = kPumped;
        return true;
    }

    maximumHandlers = maximum;
    const int32_t wantedMode = maximum == 0 ? kDispatcherThread : kHandlerThreads;
    PAL::ThreadFunction body = wantedMode == kDispatcherThread ? DispatcherThread : HandlerLauncherThread;
    // Set before the start, because the new thread may finish and set it to 1 at any moment.
    dispatcherEnded = 0;
    dispatcherThread = threadStarter(threadManager, body, nullptr, this, ToThreadPriority(priority), false);
    if (!dispatcherThread) {
        ReleaseLocks();
        handler = nullptr;
        return false;
    }
    mode = wantedMode;
    return true;
}

void NetEventDispatcher::ReleaseLocks() {
    threadManager.DestroyMutex(queueLock);
    threadManager.DestroyMutex(conditionLock);
    threadManager.DestroyCondition(stopCondition);
    threadManager.DestroyCondition(queuedCondition);
    queueLock = conditionLock = nullptr;
    stopCondition = queuedCondition = nullptr;
}

bool NetEventDispatcher::Enqueue(const NetEvent& event, PAL::Thread* producer) {
    return Enqueue(&event, 1, producer);
}

// The group goes in as one block or not at all, so on false none of the caller's events were
// taken. The conditions are tested once cheaply and again under the lock, as Stop sets stopping
// while holding it.
bool NetEventDispatcher::Enqueue(const NetEvent* events, size_t count, PAL::Thread* producer) {
    if (stopping || !queueLock || !producer || !PAL::ThreadManager::KeepRunning(producer))
        return false;
    MutexGuard guard(queueLock);
    if (!guard || stopping || !PAL::ThreadManager::KeepRunning(producer))
        return false;
    queue.insert(queue.end(), events, events + count);
    NoteQueueLength();
    PAL::ThreadManager::SignalCondition(queuedCondition, false);
    return true;
}

bool NetEventDispatcher::EnqueueDirect(const NetEvent& event) {
    if (stopping || !queueLock)
        return false;
    MutexGuard guard(queueLock);
    if (!guard || stopping)
        return false;
    queue.push_back(event);
    NoteQueueLength();
    PAL::ThreadManager::SignalCondition(queuedCondition, false);
    return true;
}

size_t NetEventDispatcher::GetQueuedCount() {
    MutexGuard guard(queueLock);
    return guard ? queue.size() : 0;
}

int32_t NetEventDispatcher::GetRunningHandlers() {
    MutexGuard guard(queueLock);
    return runningHandlers;
}

int32_t NetEventDispatcher::GetPeakHandlers() {
    MutexGuard guard(queueLock);
    return peakHandlers;
}

bool NetEventDispatcher::TakeFirst(NetEvent& event, uint32_t* remaining) {
    // An empty queue is seen without the lock, so that an owner polling an
    // idle session never holds up the worker queueing an event; one queued
    // meanwhile is taken in the next round.
    if (queuedCount.load(std::memory_order_acquire) == 0)
        return false;
    MutexGuard guard(queueLock);
    if (!guard || queue.empty())
        return false;
    event = queue.front();
    queue.pop_front();
    NoteQueueLength();
    if (remaining)
        *remaining = static_cast<uint32_t>(queue.size());
    return true;
}

// Both limits count from the start of the call. With maximumMs 20 and idleMs 5, a busy queue is
// served until 20 ms have passed, while a queue found empty at 3 ms is waited on and one found
// empty at 6 ms ends the pump. The maximum is checked after an event, so even maximumMs 0 delivers
// one that is already queued.
void NetEventDispatcher::Pump(uint32_t maximumMs, uint32_t idleMs, uint32_t* delivered, uint32_t* remaining) {
    pumpTimer.Clear();
    pumpTimer.Start();
    Core::Timer idleTimer;
    idleTimer.Start();
    double oversleep = 0.0;
    uint32_t count = 0;
    do {
        if (NetEvent event; TakeFirst(event, remaining)) {
            handler(event);
            ++count;
            continue;
        }
        if (pumpTimer.GetElapsed() >= idleMs)
            break;
        // An idle pump sleeps, corrected for the system oversleeping.
        if (idleTimer.GetElapsed() > oversleep) {
            idleTimer.Clear();
            idleTimer.Start();
            PAL::ThreadManager::Sleep(static_cast<unsigned>(sleepMs), nullptr);
            // If a 1 ms sleep took 1.4 ms, the next real sleep waits until 0.4 ms have gone by in
            // zero-length sleeps, which evens out the excess.
            oversleep = idleTimer.GetElapsed() - sleepMs;
            idleTimer.Clear();
            idleTimer.Start();
        } else {
            PAL::ThreadManager::Sleep(0, nullptr);
        }
    } while (pumpTimer.GetElapsed() < maximumMs);
    if (delivered)
        *delivered = count;
}

void NetEventDispatcher::SignalEnded() {
    MutexGuard guard(conditionLock);
    dispatcherEnded = 1;
    PAL::ThreadManager::SignalCondition(stopCondition, true);
}

// Returns with queueLock held, whether true or false, and the caller has to unlock it. A stop wins
// over queued events. A launcher also waits while runningHandlers has reached maximumHandlers,
// even with events queued, until FinishHandler signals.
bool NetEventDispatcher::WaitForWork(PAL::Thread* thread, bool launcher) {
    while (!PAL::ThreadManager::LockMutex(queueLock))
        PAL::ThreadManager::Sleep(0, nullptr);
    // An idle thread sleeps until an event is queued, a handler finishes or
    // a stop is asked (each signals under the queue lock).
    for (;;) {
        if (!PAL::ThreadManager::KeepRunning(thread))
            return false;
        const bool hasRoom = !launcher || runningHandlers < maximumHandlers;
        if (!queue.empty() && hasRoom)
            return true;
        if (!PAL::ThreadManager::WaitCondition(queuedCondition, queueLock)) {
            // A failing wait must not spin with the lock held, or producers could not queue; the
            // lock is taken again before the state is read.
            PAL::ThreadManager::UnlockMutex(queueLock);
            PAL::ThreadManager::Sleep(static_cast<unsigned>(sleepMs), thread);
            while (!PAL::ThreadManager::LockMutex(queueLock))
                PAL::ThreadManager::Sleep(0, nullptr);
        }
    }
}

void NetEventDispatcher::DispatcherThread(PAL::Thread* thread) {
    NetEventDispatcher& self = *static_cast<NetEventDispatcher*>(thread->userData);
    // Everything queued is taken at once and delivered in order before the
    // thread looks again, so the producer rarely waits for the queue lock.
    std::deque<NetEvent> taken;
    while (self.WaitForWork(thread, false)) {
        taken.swap(self.queue);
        self.NoteQueueLength();
        PAL::ThreadManager::UnlockMutex(self.queueLock);
        for (NetEvent& event : taken)
            self.handler(event);
        // The next swap gives this container to the queue, so it has to be empty or delivered
        // events would be queued again.
        taken.clear();
    }
    PAL::ThreadManager::UnlockMutex(self.queueLock);
    self.SignalEnded();
}

void NetEventDispatcher::HandlerLauncherThread(PAL::Thread* thread) {
    NetEventDispatcher& self = *static_cast<NetEventDispatcher*>(thread->userData);
    while (self.WaitForWork(thread, true)) {
        NetEvent event = self.queue.front();
        self.queue.pop_front();
        self.NoteQueueLength();
        // Counted under the lock before the thread exists, so WaitForHandlers cannot miss a
        // handler that is about to start.
        ++self.runningHandlers;
        self.peakHandlers = std::max(self.peakHandlers, self.runningHandlers);
        PAL::ThreadManager::UnlockMutex(self.queueLock);
        self.LaunchHandler(event);
    }
    PAL::ThreadManager::UnlockMutex(self.queueLock);
    self.SignalEnded();
}

void NetEventDispatcher::LaunchHandler(const NetEvent& event) {
    HandlerJob* job = nullptr;
    try {
        void* block = Core::TrackedHeapAllocate(sizeof(HandlerJob), kSourceName, __LINE__);
        job = new (block) HandlerJob{event, this};
    } catch (const std::bad_alloc&) {
    }
    if (job && threadStarter(threadManager, HandlerThreadRun, HandlerThreadFinish, job, PAL::Priority::Normal, true))
        return;

    // No thread for the event: it is delivered here instead, and the count
    // taken for it is given back.
    if (job) {
        job->~HandlerJob();
        Core::HeapFree(job);
    }
    NetEvent copy = event;
    handler(copy);
    FinishHandler();
}

void NetEventDispatcher::FinishHandler() {
    MutexGuard guard(queueLock);
    --runningHandlers;
    PAL::ThreadManager::SignalCondition(queuedCondition, false);
}

void NetEventDispatcher::HandlerThreadRun(PAL::Thread* thread) {
    HandlerJob* job = static_cast<HandlerJob*>(thread->userData);
    job->dispatcher->handler(job->event);
}

// The dispatcher pointer is saved before the job is freed. FinishHandler comes last, because the
// destructor may go on once the count reaches 0.
void NetEventDispatcher::HandlerThreadFinish(PAL::Thread* thread) {
    HandlerJob* job = static_cast<HandlerJob*>(thread->userData);
    NetEventDispatcher* dispatcher = job->dispatcher;
    job->~HandlerJob();
    Core::HeapFree(job);
    thread->userData = nullptr;
    dispatcher->FinishHandler();
}

void NetEventDispatcher::WaitForHandlers() {
    while (queueLock && GetRunningHandlers() > 0)
        PAL::ThreadManager::Sleep(1, nullptr);
}

// Does nothing without a dispatching thread, as in pumped mode. conditionLock is taken before the
// stop is asked for, so SignalEnded cannot signal until this thread is waiting. queueLock is let
// go before the wait, because the dispatching thread needs it to wake up and leave. Must not be
// called from a handler running on the dispatching thread, which would then wait for itself.
void NetEventDispatcher::Stop() {
    if (stopping || !dispatcherThread)
        return;
    if (!PAL::ThreadManager::LockMutex(queueLock))
        return;
    stopping = 1;
    PAL::ThreadManager::LockMutex(conditionLock);
    threadManager.StopThread(dispatcherThread, false);
    PAL::ThreadManager::SignalCondition(queuedCondition, true);
    PAL::ThreadManager::UnlockMutex(queueLock);
    while (!dispatcherEnded)
        PAL::ThreadManager::WaitCondition(stopCondition, conditionLock);
    PAL::ThreadManager::UnlockMutex(conditionLock);
    dispatcherThread = nullptr;
}

// The handler runs on the calling thread without the lock, so it can call back into the
// dispatcher; events queued while the loop runs are delivered too.
void NetEventDispatcher::DeliverRemaining() {
    for (;;) {
        if (!PAL::ThreadManager::LockMutex(queueLock))
            return;
        if (queue.empty()) {
            PAL::ThreadManager::UnlockMutex(queueLock);
            return;
        }
        NetEvent event = queue.front();
        queue.pop_front();
        NoteQueueLength();
        PAL::ThreadManager::UnlockMutex(queueLock);
        handler(event);
    }
}

}  // namespace Network
