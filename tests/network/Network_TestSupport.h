#pragma once
// Shared by the socket engine's tests: a recording callback, bounded waits
// and loopback settings.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "Network_Config.h"
#include "Network_Event.h"
#include "Network_Session.h"

namespace NetworkTest {

// Every wait of a test ends by this time.
constexpr int kWaitLimitMs = 5000;

// Loopback only: the host is 127.0.0.1 and the beacon stays on 127/8.
void UseLoopback();

// What a callback saw of one event; the packet's bytes are copied.
struct SeenEvent {
    int32_t kind = -1;
    int32_t key = -1;
    int32_t tag = -1;
    uint8_t result = 0;
    bool hasEntry = false;
    uint16_t port = 0;
    uint32_t packetLength = 0;
    std::vector<uint8_t> payload;
};

// Records events from any thread; tests wait for what they expect.
class EventLog {
public:
    // The callback to give a session; answers data events with keepPackets
    // negated (false keeps the packet: the log then frees it itself).
    Network::NetCallback Callback(bool keepPackets = false);

    // Waits until the predicate holds over the events, at most the limit.
    bool WaitFor(const std::function<bool(const std::vector<SeenEvent>&)>& predicate,
                 int timeoutMs = kWaitLimitMs);
    bool WaitForKind(int32_t kind, size_t count = 1, int timeoutMs = kWaitLimitMs);
    size_t CountKind(int32_t kind);
    std::vector<SeenEvent> Snapshot();
    std::vector<SeenEvent> OfKind(int32_t kind);

private:
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<SeenEvent> events;
};

// Delivers a pumped session's events until the predicate holds or the limit.
bool PumpUntil(Network::Qw_Session& session, const std::function<bool()>& predicate,
               int timeoutMs = kWaitLimitMs);

Network::NetAddress Loopback(uint16_t port);

}  // namespace NetworkTest
