/*
 * Checks priority levels, sleeps that a stop request can end, the life of worker threads, and the
 * wrappers for mutexes, read-write locks and conditions. Most workers reach the test's WorkerProbe
 * through userData and leave their findings in its atomics, while the test polls with WaitUntil;
 * the probe must therefore outlive the worker. Stopping is cooperative: a worker notices the
 * request in Sleep or KeepRunning and then returns by itself. A manager being destroyed waits for
 * its workers up to a limit and hands those still running to the adopting manager.
 */
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "Core_Core.h"
#include "PAL_ThreadManager.h"

namespace {

using PAL::Priority;
using PAL::PriorityLevels;
using PAL::Thread;
using PAL::ThreadManager;

// Polls a condition for at most a few seconds; only hangs are guarded here.
bool WaitUntil(const std::function<bool()>& condition) {
    // The steady clock keeps the limit right even if the system time is changed meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The condition is tested ahead of the deadline, so one that already holds returns true
    // without sleeping.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(PriorityLevels, HalveTheRangeTowardZero) {
    struct Case {
        int minimum, maximum;
        PriorityLevels expected;
    };
    // The numbers fit a middle of (minimum + maximum) / 2 cut toward zero, with each half's
    // distance then halved and cut too. For -20..19 the middle is 0, low is -20 + 20 / 2 = -10 and
    // high is 0 + 19 / 2 = 9. For -15..15 the distance 15 halves to 7, which gives -15 + 7 = -8
    // but 0 + 7 = 7, so the levels need not be symmetric.
    const Case cases[] = {
        {-15, 15, {-15, -8, 0, 7, 15}},
        {0, 0, {0, 0, 0, 0, 0}},
        {1, 99, {1, 25, 50, 74, 99}},
        {-20, 19, {-20, -10, 0, 9, 19}},
    };
    for (const Case& range : cases) {
        SCOPED_TRACE(testing::Message() << range.minimum << ".." << range.maximum);
        const PriorityLevels levels = PriorityLevels::FromRange(range.minimum, range.maximum);
        EXPECT_EQ(levels.lowest, range.expected.lowest);
        EXPECT_EQ(levels.low, range.expected.low);
        EXPECT_EQ(levels.normal, range.expected.normal);
        EXPECT_EQ(levels.high, range.expected.high);
        EXPECT_EQ(levels.highest, range.expected.highest);
    }
}

TEST(PriorityLevels, ComeFromTheDefaultPolicy) {
    // Taken from the running system rather than written as constants. On Linux this policy's range
    // is 0 to 0, which makes all five levels 0.
    const PriorityLevels expected =
        PriorityLevels::FromRange(sched_get_priority_min(SCHED_OTHER), sched_get_priority_max(SCHED_OTHER));
    EXPECT_EQ(ThreadManager::GetPriorityValue(Priority::Lowest), expected.lowest);
    EXPECT_EQ(ThreadManager::GetPriorityValue(Priority::Low), expected.low);
    EXPECT_EQ(ThreadManager::GetPriorityValue(Priority::Normal), expected.normal);
    EXPECT_EQ(ThreadManager::GetPriorityValue(Priority::High), expected.high);
    EXPECT_EQ(ThreadManager::GetPriorityValue(Priority::Highest), expected.highest);
}

// What a worker saw, written by the worker and read by the test.
struct WorkerProbe {
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    // -1 until the worker has an answer, then 1 for true and 0 for false. IgnoreStop stores the
    // result of KeepRunning here instead of a sleep's.
    std::atomic<int> sleepResult{-1};
    // A copy made by the worker, so the test need not touch the thread's record after the thread
    // has ended.
    std::atomic<int> exitState{0};
    std::atomic<int> iterations{0};
    // Goes the other way: the test sets it and the worker reads it.
    std::atomic<bool> release{false};
    // Lets the test look at the record's owner while the worker is held back.
    std::atomic<Thread*> record{nullptr};
};

// Valid only for threads started with a WorkerProbe as user data; SignalReady gets a Handoff and
// casts for itself.
WorkerProbe& ProbeOf(Thread* thread) { return *static_cast<WorkerProbe*>(thread->userData); }

void SleepLong(Thread* thread) {
    WorkerProbe& probe = ProbeOf(thread);
    probe.started = true;
    // A minute is far beyond the limit of WaitUntil, so a test can pass only if a stop request
    // ends the sleep.
    probe.sleepResult = ThreadManager::Sleep(60000, thread) ? 1 : 0;
    probe.exitState = thread->exitState;
}

void PollUntilStopped(Thread* thread) {
    WorkerProbe& probe = ProbeOf(thread);
    probe.started = true;
    // The pause gets no record and so cannot see the stop; KeepRunning alone ends the loop and
    // sets the exit state.
    while (ThreadManager::KeepRunning(thread))
        ThreadManager::Sleep(1, nullptr);
    probe.exitState = thread->exitState;
}

// Ignores its stop request until the test lets it go.
void IgnoreStop(Thread* thread) {
    WorkerProbe& probe = ProbeOf(thread);
    // Stored before started is set, so a test that has seen started can use the record.
    probe.record = thread;
    probe.started = true;
    while (!probe.release)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Asked only after the release, to show that the stop request still stands by then.
    probe.sleepResult = ThreadManager::KeepRunning(thread) ? 1 : 0;
}

// Serves as the finish function. It runs before the thread leaves its manager's count, so a test
// that sees the count at zero may read finished directly.
void MarkFinished(Thread* thread) { ProbeOf(thread).finished = true; }

TEST(ThreadSleep, WithoutARecordOrForZeroReturnsTrue) {
    EXPECT_TRUE(ThreadManager::Sleep(0, nullptr));
    EXPECT_TRUE(ThreadManager::Sleep(2, nullptr));

    Thread stopped;
    stopped.stopRequested = 1;
    // A zero sleep returns before it looks at the record: neither the stop request nor the missing
    // owner makes it fail, and the exit state stays 0.
    EXPECT_TRUE(ThreadManager::Sleep(0, &stopped));
    EXPECT_EQ(stopped.exitState, 0);
}

TEST(ThreadSleep, AStoppedOrOwnerlessRecordEndsTheSleep) {
    ThreadManager manager;
    Thread stopped;
    // With an owner set, the stop request is the only reason left for the sleep to fail. The
    // ownerless record below turns this round and has no stop request.
    stopped.owner = &manager;
    stopped.stopRequested = 1;
    EXPECT_FALSE(ThreadManager::Sleep(30, &stopped));
    EXPECT_EQ(stopped.exitState, -1);

    Thread ownerless;
    EXPECT_FALSE(ThreadManager::KeepRunning(&ownerless));
    EXPECT_EQ(ownerless.exitState, -1);
    // A null record means stop here, whereas Sleep treats it as a plain pause and returns true.
    EXPECT_FALSE(ThreadManager::KeepRunning(nullptr));
}

TEST(ThreadSleep, RunsTheWholeTimeWhenNotStopped) {
    ThreadManager manager;
    Thread running;
    running.owner = &manager;
    const double start = Core::GetTime();
    EXPECT_TRUE(ThreadManager::Sleep(30, &running));
    EXPECT_GE(Core::GetTime() - start, 30.0);
    EXPECT_EQ(running.exitState, 0);
}

TEST(ThreadManager, StopThreadEndsASleepPromptly) {
    ThreadManager manager;
    WorkerProbe probe;
    Thread* thread = manager.StartThread(SleepLong, MarkFinished, &probe, Priority::Normal, true);
    ASSERT_NE(thread, nullptr);
    // The worker sets started just before it sleeps, so the stop is aimed at a running worker and
    // not at one yet to begin.
    ASSERT_TRUE(WaitUntil([&] { return probe.started.load(); }));
    EXPECT_EQ(manager.GetThreadCount(), 1u);

    const double stopTime = Core::GetTime();
    manager.StopThread(thread, true);
    ASSERT_TRUE(WaitUntil([&] { return probe.finished.load(); }));
    // Loose bound: the sleep asked for a minute.
    EXPECT_LT(Core::GetTime() - stopTime, 200.0);
    EXPECT_EQ(probe.sleepResult, 0);
    EXPECT_EQ(probe.exitState, -1);
    // Polled, because finished is set while the thread is still counted.
    EXPECT_TRUE(WaitUntil([&] { return manager.GetThreadCount() == 0; }));
}

TEST(ThreadManager, StopAllThreadsStopsEveryWorker) {
    ThreadManager manager;
    WorkerProbe probes[3];
    const Priority priorities[3] = {Priority::Lowest, Priority::Normal, Priority::Highest};
    for (int i = 0; i < 3; ++i) {
        // Explicit scheduling for some, inherited for others.
        ASSERT_NE(manager.StartThread(PollUntilStopped, MarkFinished, &probes[i], priorities[i], i == 1), nullptr);
    }
    ASSERT_TRUE(WaitUntil([&] { return probes[0].started && probes[1].started && probes[2].started; }));
    EXPECT_EQ(manager.GetThreadCount(), 3u);

    manager.StopAllThreads(true);
    ASSERT_TRUE(WaitUntil([&] { return manager.GetThreadCount() == 0; }));
    for (const WorkerProbe& probe : probes) {
        EXPECT_TRUE(probe.finished);
        EXPECT_EQ(probe.exitState, -1);
    }
}

TEST(ThreadManager, RunAndFinishFunctionsMayBeMissing) {
    ThreadManager manager;
    WorkerProbe probe;
    ASSERT_NE(manager.StartThread(nullptr, MarkFinished, &probe, Priority::Normal, true), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return manager.GetThreadCount() == 0; }));
    EXPECT_TRUE(probe.finished);
    // Null user data is fine only because no function is given that would read it.
    ASSERT_NE(manager.StartThread(nullptr, nullptr, nullptr, Priority::Normal, false), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return manager.GetThreadCount() == 0; }));
}

TEST(ThreadManager, StopIgnoresRecordsItDoesNotHold) {
    ThreadManager manager;
    Thread foreign;
    manager.StopThread(&foreign, true);
    manager.StopThread(nullptr, true);
    // The manager looks the record up among its own before writing to it, so a foreign one keeps
    // its request at 0.
    EXPECT_EQ(foreign.stopRequested, 0);
}

TEST(ThreadManager, DestructorWaitsForWorkersThatStop) {
    WorkerProbe probe;
    // The adopting manager is shared by the whole process and may hold threads from elsewhere, so
    // the check compares with a baseline instead of zero.
    const size_t adoptedBefore = ThreadManager::GetAdoptingManager().GetThreadCount();
    {
        // The inner block ends the manager while the probe lives on. Nobody calls StopThread, so
        // the request has to come from the destructor.
        ThreadManager manager;
        ASSERT_NE(manager.StartThread(PollUntilStopped, MarkFinished, &probe, Priority::Normal, true), nullptr);
        ASSERT_TRUE(WaitUntil([&] { return probe.started.load(); }));
    }
    // Read without polling, since the destructor must have waited for the finish function.
    EXPECT_TRUE(probe.finished);
    EXPECT_EQ(ThreadManager::GetAdoptingManager().GetThreadCount(), adoptedBefore);
}

TEST(ThreadManager, WorkerIgnoringItsStopIsAdoptedAfterTheWaitLimit) {
    ThreadManager& adopter = ThreadManager::GetAdoptingManager();
    const size_t adoptedBefore = adopter.GetThreadCount();
    WorkerProbe probe;
    // Held by pointer so that the destruction can be started and timed at a chosen point.
    auto manager = std::make_unique<ThreadManager>();
    manager->SetWaitLimit(20);
    ASSERT_NE(manager->StartThread(IgnoreStop, MarkFinished, &probe, Priority::Normal, true), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return probe.started.load(); }));

    const double start = Core::GetTime();
    manager.reset();
    // One millisecond wait per count of the limit, at least.
    EXPECT_GE(Core::GetTime() - start, 20.0);
    EXPECT_FALSE(probe.finished);
    EXPECT_EQ(adopter.GetThreadCount(), adoptedBefore + 1);
    // The record is still valid to read here, because its worker loops until the release below.
    EXPECT_EQ(probe.record.load()->owner.load(), &adopter);

    // Lets the worker go and waits for it, as it still uses the probe on this test's stack.
    probe.release = true;
    ASSERT_TRUE(WaitUntil([&] { return adopter.GetThreadCount() == adoptedBefore; }));
    EXPECT_TRUE(probe.finished);
    EXPECT_EQ(probe.sleepResult, 0);
}

TEST(Mutexes, LockAndUnlockRoundTrip) {
    ThreadManager manager;
    PAL::MutexHandle normal = manager.CreateMutex();
    ASSERT_NE(normal, nullptr);
    EXPECT_TRUE(ThreadManager::LockMutex(normal));
    EXPECT_TRUE(ThreadManager::UnlockMutex(normal));

    PAL::MutexHandle recursive = manager.CreateMutex(PTHREAD_MUTEX_RECURSIVE);
    ASSERT_NE(recursive, nullptr);
    // The same thread may lock again only because the mutex is recursive, and each lock needs its
    // own unlock.
    EXPECT_TRUE(ThreadManager::LockMutex(recursive));
    EXPECT_TRUE(ThreadManager::LockMutex(recursive));
    EXPECT_TRUE(ThreadManager::UnlockMutex(recursive));
    EXPECT_TRUE(ThreadManager::UnlockMutex(recursive));

    // An error-checking mutex reports an unlock it does not hold.
    PAL::MutexHandle checking = manager.CreateMutex(PTHREAD_MUTEX_ERRORCHECK);
    ASSERT_NE(checking, nullptr);
    EXPECT_FALSE(ThreadManager::UnlockMutex(checking));

    // An unknown mutex type gives no handle, and the calls below report failure for a null one.
    EXPECT_EQ(manager.CreateMutex(12345), nullptr);
    EXPECT_FALSE(ThreadManager::LockMutex(nullptr));
    EXPECT_FALSE(ThreadManager::UnlockMutex(nullptr));

    // Destroying a mutex the caller holds releases it first.
    EXPECT_TRUE(ThreadManager::LockMutex(normal));
    manager.DestroyMutex(normal);
    manager.DestroyMutex(recursive);
    manager.DestroyMutex(nullptr);
}

TEST(Mutexes, AnotherManagersHandleIsLeftAlone) {
    ThreadManager owner;
    ThreadManager other;
    PAL::MutexHandle mutex = owner.CreateMutex();
    // Only the manager that created a mutex may destroy it; the lock and unlock that follow show
    // it still works.
    other.DestroyMutex(mutex);
    EXPECT_TRUE(ThreadManager::LockMutex(mutex));
    EXPECT_TRUE(ThreadManager::UnlockMutex(mutex));
    owner.DestroyMutex(mutex);
}

TEST(ReadWriteLocks, ReadersShareAndWritersExclude) {
    ThreadManager manager;
    PAL::ReadWriteLockHandle lock = manager.CreateReadWriteLock();
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(ThreadManager::ReadLock(lock));
    EXPECT_TRUE(ThreadManager::ReadLock(lock));
    // Two readers hold the lock, so a writer must be refused without blocking.
    EXPECT_FALSE(ThreadManager::TryWriteLock(lock));
    EXPECT_TRUE(ThreadManager::ReadWriteUnlock(lock));
    EXPECT_TRUE(ThreadManager::ReadWriteUnlock(lock));

    EXPECT_TRUE(ThreadManager::TryWriteLock(lock));
    EXPECT_TRUE(ThreadManager::ReadWriteUnlock(lock));
    EXPECT_TRUE(ThreadManager::WriteLock(lock));
    // Starts as true, so the false expected below can only come from the thread's attempt.
    bool readerGotIn = true;
    std::thread reader([&] { readerGotIn = pthread_rwlock_tryrdlock(lock) == 0; });
    // Joining makes the thread's write visible, so a plain bool is enough.
    reader.join();
    EXPECT_FALSE(readerGotIn);
    EXPECT_TRUE(ThreadManager::ReadWriteUnlock(lock));

    for (auto call : {ThreadManager::ReadLock, ThreadManager::WriteLock, ThreadManager::TryWriteLock,
                      ThreadManager::ReadWriteUnlock})
        EXPECT_FALSE(call(nullptr));
    manager.DestroyReadWriteLock(lock);
    manager.DestroyReadWriteLock(nullptr);
}

struct Handoff {
    PAL::MutexHandle mutex;
    PAL::ConditionHandle condition;
    // Guarded by the mutex, which is why it need not be atomic.
    bool ready = false;
};

void SignalReady(Thread* thread) {
    Handoff& handoff = *static_cast<Handoff*>(thread->userData);
    ThreadManager::LockMutex(handoff.mutex);
    // Set before the signal and under the mutex, so the waiter cannot check the flag, miss the
    // change and then sleep through the signal.
    handoff.ready = true;
    ThreadManager::SignalCondition(handoff.condition, false);
    ThreadManager::UnlockMutex(handoff.mutex);
}

TEST(Conditions, WaitWakesOnSignal) {
    ThreadManager manager;
    Handoff handoff{manager.CreateMutex(), manager.CreateCondition()};
    ASSERT_NE(handoff.mutex, nullptr);
    ASSERT_NE(handoff.condition, nullptr);

    // Locked before the thread starts, so the worker cannot set ready until the wait gives up the
    // mutex.
    ASSERT_TRUE(ThreadManager::LockMutex(handoff.mutex));
    ASSERT_NE(manager.StartThread(SignalReady, nullptr, &handoff, Priority::Normal, true), nullptr);
    // A condition may wake without a signal, so only the flag ends the wait.
    while (!handoff.ready)
        ASSERT_TRUE(ThreadManager::WaitCondition(handoff.condition, handoff.mutex));
    EXPECT_TRUE(ThreadManager::UnlockMutex(handoff.mutex));

    // Signalling with nobody waiting still counts as success.
    EXPECT_TRUE(ThreadManager::SignalCondition(handoff.condition, true));
    EXPECT_FALSE(ThreadManager::SignalCondition(nullptr, true));
    EXPECT_FALSE(ThreadManager::WaitCondition(nullptr, handoff.mutex));
    EXPECT_FALSE(ThreadManager::WaitCondition(handoff.condition, nullptr));
    manager.DestroyCondition(handoff.condition);
    manager.DestroyCondition(nullptr);
    manager.DestroyMutex(handoff.mutex);
}

TEST(ThreadManager, CoreManagerHandsOutPrimitives) {
    ThreadManager& core = ThreadManager::GetCoreManager();
    // Repeated calls give the same manager, so a handle can be destroyed through a later call.
    EXPECT_EQ(&core, &ThreadManager::GetCoreManager());
    EXPECT_NE(&core, &ThreadManager::GetAdoptingManager());
    PAL::MutexHandle mutex = core.CreateMutex();
    ASSERT_NE(mutex, nullptr);
    EXPECT_TRUE(ThreadManager::LockMutex(mutex));
    EXPECT_TRUE(ThreadManager::UnlockMutex(mutex));
    core.DestroyMutex(mutex);
}

}  // namespace
