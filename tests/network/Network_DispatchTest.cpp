/*
 * Tests how queued network events reach their handler in the dispatcher's three modes: pumped by
 * the calling thread, delivered by one dispatcher thread, or spread over a limited number of
 * handler threads. Events come from DataEvent and enter through EnqueueDirect. Most tests install
 * CountingHandler, which passes each event on to the normal delivery and records progress in
 * global atomics. The fixture resets those before each test, and the tests then wait on them or
 * compare them with the dispatcher's own counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "Core_Core.h"
#include "Network_Dispatcher.h"
#include "Network_Packet.h"
#include "Network_TestSupport.h"

namespace {

using Network::NetEvent;
using Network::NetEventDispatcher;

// Each event brings a newly built packet with a 4-byte payload. Delivery frees it unless the
// callback answers false, and when the queue refuses the event, the caller has to free it.
NetEvent DataEvent(const Network::NetCallback* callback, int32_t tag) {
    return NetEvent(Network::kData, nullptr, callback, 1, nullptr, Network::NetAddress(),
                    Network::BuildPacket(tag, "abcd", 4), Network::kSucceeded);
}

// Handlers are plain functions: what they see goes to these counters.
std::atomic<int> g_delivered{0};
// Handlers inside the function right now, and below it the highest number ever seen at once.
std::atomic<int> g_running{0};
std::atomic<int> g_mostRunning{0};
std::atomic<int> g_handlerSleepMs{0};

void CountingHandler(NetEvent& event) {
    const int running = ++g_running;
    int most = g_mostRunning;
    // Raises the maximum without a lock. A failed exchange reloads most with the current value, so
    // the loop either tries again or stops because another thread has already stored a number at
    // least as high.
    while (running > most && !g_mostRunning.compare_exchange_weak(most, running)) {
    }
    if (g_handlerSleepMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(g_handlerSleepMs.load()));
    Network::DeliverNetEvent(event);
    // The running count drops before the delivered count rises, so a test that sees all its events
    // delivered knows that those handlers are no longer counted as running.
    --g_running;
    ++g_delivered;
}

class Dispatch : public ::testing::Test {
protected:
    void SetUp() override {
        // The counters are globals and would otherwise carry values over from the previous test.
        g_delivered = 0;
        g_running = 0;
        g_mostRunning = 0;
        g_handlerSleepMs = 0;
    }

    bool WaitForDelivered(int count) {
        const double deadline = Core::GetTime() + NetworkTest::kWaitLimitMs;
        while (g_delivered < count && Core::GetTime() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Reads the counter once more, so a delivery during the last sleep still counts.
        return g_delivered >= count;
    }
};

TEST_F(Dispatch, AnIdlePumpReturnsAfterTheIdleTimeAndLeavesRemainingAlone) {
    NetEventDispatcher dispatcher;
    ASSERT_TRUE(dispatcher.Init(CountingHandler, false, 0, 0, 1));
    // Both start at values that can't come from an empty queue: the pump must overwrite the first
    // with 0 and leave the second as it is.
    uint32_t delivered = 99;
    uint32_t remaining = 77;
    const double start = Core::GetTime();
    // The maximum is 2000 ms and the idle time 30 ms. With nothing queued the idle time decides,
    // so the pump has to return long before the maximum.
    dispatcher.Pump(2000, 30, &delivered, &remaining);
    const double elapsed = Core::GetTime() - start;
    EXPECT_GE(elapsed, 30.0);
    EXPECT_LT(elapsed, 1000.0);
    EXPECT_EQ(delivered, 0u);
    EXPECT_EQ(remaining, 77u);
}

TEST_F(Dispatch, APumpWithTooManyEventsStopsAtTheMaximumTime) {
    NetEventDispatcher dispatcher;
    ASSERT_TRUE(dispatcher.Init(CountingHandler, false, 0, 0, 1));
    const Network::NetCallback callback;
    for (int32_t tag = 0; tag < 200; ++tag)
        ASSERT_TRUE(dispatcher.EnqueueDirect(DataEvent(&callback, tag)));
    // Each handler now takes at least 2 ms, so 200 events need 400 ms or more. The 30 ms maximum
    // strikes first, after about 15 events at most, and the rest stays queued.
    g_handlerSleepMs = 2;
    uint32_t delivered = 0;
    uint32_t remaining = 0;
    const double start = Core::GetTime();
    dispatcher.Pump(30, 5, &delivered, &remaining);
    const double elapsed = Core::GetTime() - start;
    EXPECT_GE(elapsed, 30.0);
    EXPECT_LT(elapsed, 1000.0);
    EXPECT_GT(delivered, 0u);
    EXPECT_LT(delivered, 200u);
    EXPECT_EQ(remaining, 200u - delivered);
    EXPECT_EQ(dispatcher.GetQueuedCount(), remaining);
}

TEST_F(Dispatch, ADataCallbackAnsweringFalseKeepsItsPacket) {
    for (const bool keep : {false, true}) {
        const Network::NetCallback callback = [keep](NetEvent*) { return !keep; };
        NetEvent event = DataEvent(&callback, 3);
        // Saved before delivery, because a callback that answers false takes over the packet and
        // the test must free it. When the callback answers true the engine frees it, and the saved
        // pointer is dead.
        uint8_t* packet = event.packet;
        Network::DeliverNetEvent(event);
        EXPECT_EQ(event.packet != nullptr, keep);
        if (keep) {
            EXPECT_EQ(event.payloadLength, 4u);
            Network::FreePacket(packet);
        }
    }
    // Without a callback the engine frees the packet.
    NetEvent orphan = DataEvent(nullptr, 4);
    Network::DeliverNetEvent(orphan);
    EXPECT_EQ(orphan.packet, nullptr);
}

TEST_F(Dispatch, HandlerThreadsNeverExceedTheirMaximum) {
    NetEventDispatcher dispatcher;
    ASSERT_TRUE(dispatcher.Init(CountingHandler, true, 2, 0, 1));
    EXPECT_EQ(dispatcher.GetMode(), NetEventDispatcher::kHandlerThreads);
    // Six events of 20 ms each build up a backlog, so a dispatcher that ignored its limit of two
    // would show more handlers running at once.
    g_handlerSleepMs = 20;
    const Network::NetCallback callback;
    for (int32_t tag = 0; tag < 6; ++tag)
        ASSERT_TRUE(dispatcher.EnqueueDirect(DataEvent(&callback, tag)));
    ASSERT_TRUE(WaitForDelivered(6));
    EXPECT_LE(g_mostRunning.load(), 2);
    EXPECT_GE(g_mostRunning.load(), 1);
    EXPECT_LE(dispatcher.GetPeakHandlers(), 2);
}

// Starts the launcher, then refuses every handler thread.
std::atomic<int> g_startsAllowed{0};
PAL::Thread* RefusingStarter(PAL::ThreadManager& manager, PAL::ThreadFunction run, PAL::ThreadFunction finish,
                             void* userData, PAL::Priority priority, bool inherit) {
    // The test compares the value before the decrement. With one start allowed, the first call
    // reads 1 and starts a thread, while the next reads 0 and gets null.
    if (g_startsAllowed-- <= 0)
        return nullptr;
    return manager.StartThread(run, finish, userData, priority, inherit);
}

TEST_F(Dispatch, AHandlerThreadThatCannotStartNeitherStallsNorLeaks) {
    NetEventDispatcher dispatcher;
    g_startsAllowed = 1;
    // The starter must be in place before Init, which uses up the one allowed start.
    dispatcher.SetThreadStarter(RefusingStarter);
    ASSERT_TRUE(dispatcher.Init(CountingHandler, true, 1, 0, 1));
    const Network::NetCallback callback;
    for (int32_t tag = 0; tag < 3; ++tag)
        ASSERT_TRUE(dispatcher.EnqueueDirect(DataEvent(&callback, tag)));
    // All three events must arrive although no handler thread could be started, and the failed
    // starts must not stay in the running count.
    ASSERT_TRUE(WaitForDelivered(3));
    EXPECT_EQ(dispatcher.GetRunningHandlers(), 0);
}

TEST_F(Dispatch, ADispatcherThreadDeliversInQueueOrder) {
    NetEventDispatcher dispatcher;
    ASSERT_TRUE(dispatcher.Init(Network::DeliverNetEvent, true, 0, 0, 1));
    std::vector<int32_t> tags;
    const Network::NetCallback callback = [&tags](NetEvent* event) {
        // The vector has no lock. One dispatcher thread appends to it, and the test reads it only
        // after stopping that thread.
        tags.push_back(event->tag);
        return true;
    };
    for (int32_t tag = 0; tag < 20; ++tag)
        ASSERT_TRUE(dispatcher.EnqueueDirect(DataEvent(&callback, tag)));
    const double deadline = Core::GetTime() + NetworkTest::kWaitLimitMs;
    while (dispatcher.GetQueuedCount() > 0 && Core::GetTime() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // An empty queue does not prove that the last event has finished its callback, so the
    // dispatcher is stopped and any remainder delivered before the tags are compared.
    dispatcher.Stop();
    dispatcher.DeliverRemaining();
    std::vector<int32_t> expected(20);
    for (int32_t tag = 0; tag < 20; ++tag)
        expected[tag] = tag;
    EXPECT_EQ(tags, expected);
    // A stopped dispatcher refuses further events.
    NetEvent late = DataEvent(&callback, 99);
    EXPECT_FALSE(dispatcher.EnqueueDirect(late));
    // The refused event still owns its packet.
    Network::FreePacket(late.packet);
}

}  // namespace
