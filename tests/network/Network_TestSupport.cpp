/*
 * Provides what the network tests share: process-wide setup, an event recorder and bounded
 * waiting. Session threads append to an EventLog through its callback and wake waiting tests.
 * Tests read only copies taken under the lock, so recording can go on meanwhile.
 */
#include "Network_TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

#include "Core_Core.h"
#include "LoopbackNetwork.h"
#include "Network_Packet.h"

namespace NetworkTest {
namespace {

// The engine's threads allocate concurrently: the allocation lock must exist.
class CoreEnvironment : public ::testing::Environment {
public:
    void SetUp() override { Core::Initialize(); }
    void TearDown() override { Core::Shutdown(); }
};

// Registration happens during static initialisation, before the tests run. The framework takes
// ownership of the object, so it is not deleted here.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new CoreEnvironment);

}  // namespace

void UseLoopback() { TestSupport::UseLoopbackNetwork(kWaitLimitMs); }

Network::NetCallback EventLog::Callback(bool keepPackets) {
    // Captures this, so the log must outlive whatever holds the callback.
    return [this, keepPackets](Network::NetEvent* event) {
        SeenEvent seen;
        seen.kind = event->kind;
        seen.key = event->key;
        seen.tag = event->tag;
        seen.result = event->result;
        seen.hasEntry = event->socketEntry != nullptr;
        seen.port = event->address.GetPort();
        seen.packetLength = event->packetLength;
        // Copied before the packet can be freed below. A null payload leaves the copy empty.
        if (event->payload)
            seen.payload.assign(event->payload, event->payload + event->payloadLength);
        if (keepPackets)
            Network::FreePacket(event->packet);
        {
            // The inner scope releases the lock before the notification, so a woken waiter can
            // take it at once.
            std::lock_guard<std::mutex> lock(mutex);
            events.push_back(std::move(seen));
        }
        changed.notify_all();
        return !keepPackets;
    };
}

bool EventLog::WaitFor(const std::function<bool(const std::vector<SeenEvent>&)>& predicate, int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate is tested before waiting, so earlier events count too. It runs with the mutex
    // held and must not call the log's own methods, which would lock it again.
    return changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return predicate(events); });
}

bool EventLog::WaitForKind(int32_t kind, size_t count, int timeoutMs) {
    return WaitFor(
        [&](const std::vector<SeenEvent>& seen) {
            size_t found = 0;
            for (const SeenEvent& event : seen)
                found += event.kind == kind ? 1 : 0;
            // Counts over the whole log, so waiting for a second event of a kind needs a count of
            // 2.
            return found >= count;
        },
        timeoutMs);
}

size_t EventLog::CountKind(int32_t kind) { return OfKind(kind).size(); }

std::vector<SeenEvent> EventLog::Snapshot() {
    std::lock_guard<std::mutex> lock(mutex);
    return events;
}

std::vector<SeenEvent> EventLog::OfKind(int32_t kind) {
    std::vector<SeenEvent> found;
    // Works on a copy and so takes no lock of its own.
    for (const SeenEvent& event : Snapshot()) {
        if (event.kind == kind)
            found.push_back(event);
    }
    return found;
}

// Events are delivered on the calling thread. If the predicate already holds, nothing is polled.
bool PumpUntil(Network::Qw_Session& session, const std::function<bool()>& predicate, int timeoutMs) {
    const double deadline = Core::GetTime() + timeoutMs;
    while (!predicate()) {
        if (Core::GetTime() > deadline)
            return false;
        uint32_t delivered = 0;
        uint32_t remaining = 0;
        session.PollEvents(5, 1, &delivered, &remaining);
    }
    return true;
}

Network::NetAddress Loopback(uint16_t port) { return Network::NetAddress("127.0.0.1", port); }

}  // namespace NetworkTest
