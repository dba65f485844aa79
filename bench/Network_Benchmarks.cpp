// The socket engine on 127.0.0.1 beside plain blocking TCP moving the same
// bytes: framed throughput at 64 B and 64 KiB, and a 64 B echo round trip.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "Core_Core.h"
#include "Network_Config.h"
#include "Network_Engine.h"
#include "Network_Packet.h"

namespace {

using Network::NetAddress;
using Network::Qw_Session;

constexpr int32_t kClientKey = 3;
// The framed sender waits once 64 messages are outstanding and resumes below 32, so it does not
// stop and start at every message. The raw sender checks its backlog at every 64th frame instead.
constexpr int64_t kMostInFlight = 64;
// No benchmark waits longer than this for its peer.
constexpr double kWaitLimitMs = 5000.0;

// Port 0 leaves the choice of a free port to the kernel.
NetAddress Loopback(uint16_t port) { return NetAddress("127.0.0.1", port); }

// A waiting sender yields: its peer's threads need the processor.
bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& step = [] { std::this_thread::yield(); }) {
    const double deadline = Core::GetTime() + kWaitLimitMs;
    // The condition is tested before the deadline, so one that already holds succeeds without a
    // single step, and false means that it still failed when the limit had passed.
    while (!done()) {
        if (Core::GetTime() > deadline)
            return false;
        step();
    }
    return true;
}

// A server session with a listening socket and a client session connected to
// it, on ports from the kernel.
class SessionPair {
public:
    // Leaves ready false when a session, a socket or the connection fails, so callers must check
    // it before they send. The server delivers on a thread of its own or through Pump, as the
    // first argument chooses; the client is created without a dispatcher thread and relies on
    // Pump.
    SessionPair(bool dispatcherThread, Network::NetCallback serverCallback, Network::NetCallback clientCallback) {
        Core::Initialize();
        Network::GetNetConfig().hostAddress = "127.0.0.1";
        manager.Init();
        server = manager.CreateSession("bench", "", false, std::move(serverCallback), 0, dispatcherThread, 0, 1, 1);
        client = manager.CreateSession("bench", "", false, std::move(clientCallback), 0, false, 0, 1, 1);
        const uint32_t flags = Network::kOptionNonBlocking | Network::kOptionNoDelay;
        // The session pointers are tested first, and the short circuit keeps a null one from being
        // used.
        if (!server || !client || !server->CreateSocket(Network::kServerKey, Network::kStream, Loopback(0), 1, flags) ||
            !server->Listen(Network::kServerKey, 4))
            return;
        NetAddress local;
        // The server was bound to port 0, so the port it really got has to be read back before the
        // client can connect to it.
        server->GetSocketLocalAddress(Network::kServerKey, local);
        serverAddress = Loopback(local.GetPort());
        client->CreateSocket(kClientKey, Network::kStream, Loopback(0), 1, flags);
        client->Connect(kClientKey, serverAddress);
        NetAddress peer;
        // The sockets are non-blocking, so Connect returning does not mean a connection. A peer
        // address with a nonzero port is taken as the sign of one, and pumping lets events be
        // delivered meanwhile.
        ready = WaitUntil([&] { return client->GetSocketPeerAddress(kClientKey, peer) && peer.GetPort() != 0; },
                          [&] { Pump(); });
    }
    ~SessionPair() {
        // The sessions go before the core they were set up on is shut down.
        manager.DestroyAllSessions();
        Core::Shutdown();
    }

    // Delivers waiting events on the caller's thread. The server is polled only in pumped mode;
    // otherwise its dispatcher thread does the delivering.
    void Pump() {
        uint32_t delivered = 0;
        uint32_t remaining = 0;
        client->PollEvents(1, 0, &delivered, &remaining);
        if (server->GetDispatcher().GetMode() == Network::NetEventDispatcher::kPumped)
            server->PollEvents(1, 0, &delivered, &remaining);
    }

    Network::Qw_Network_Manager manager;
    Qw_Session* server = nullptr;
    Qw_Session* client = nullptr;
    NetAddress serverAddress;
    bool ready = false;
};

// A connected pair of blocking TCP sockets with TCP_NODELAY.
struct RawPair {
    // One thread can play both ends, because the kernel completes the connection into the
    // listener's backlog: connect returns before accept is called.
    RawPair() {
        const int listener = socket(AF_INET, SOCK_STREAM, 0);
        NetAddress address = Loopback(0);
        bind(listener, address.GetSockAddrPointer(), sizeof(sockaddr_in));
        listen(listener, 1);
        socklen_t length = sizeof(sockaddr_in);
        // Replaces port 0 in the address with the port the kernel chose, which connect needs.
        getsockname(listener, address.GetSockAddrPointer(), &length);
        sender = socket(AF_INET, SOCK_STREAM, 0);
        connect(sender, address.GetSockAddrPointer(), sizeof(sockaddr_in));
        receiver = accept(listener, nullptr, nullptr);
        // The accepted connection has a descriptor of its own and lives on without the listener.
        close(listener);
        const int one = 1;
        // Set on both ends, since the round trip sends from both; otherwise small writes could be
        // held back to be merged.
        setsockopt(sender, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        setsockopt(receiver, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    }
    ~RawPair() {
        close(sender);
        close(receiver);
    }
    int sender = -1;
    int receiver = -1;
};

// Repeats the call because send may take only part of the bytes. MSG_NOSIGNAL turns a closed peer
// into an error result, where a SIGPIPE could end the process.
bool SendBytes(int socket, const uint8_t* bytes, size_t size) {
    while (size > 0) {
        const ssize_t count = send(socket, bytes, size, MSG_NOSIGNAL);
        if (count <= 0)
            return false;
        bytes += count;
        size -= static_cast<size_t>(count);
    }
    return true;
}

// TCP keeps no message boundaries, so a frame may arrive in pieces and is collected until it is
// full. A count of 0 means that the peer has closed its side, and it ends the read with false.
bool ReceiveBytes(int socket, uint8_t* bytes, size_t size) {
    while (size > 0) {
        const ssize_t count = recv(socket, bytes, size, 0);
        if (count <= 0)
            return false;
        bytes += count;
        size -= static_cast<size_t>(count);
    }
    return true;
}

void FramedThroughputLoopback(benchmark::State& state) {
    const uint32_t payloadSize = static_cast<uint32_t>(state.range(0));
    // Atomic because the dispatcher thread adds to it while this thread reads it. It is declared
    // before the pair, so it is still alive while the pair's destructor destroys the sessions
    // whose callback refers to it.
    std::atomic<int64_t> received{0};
    // The receiving session delivers on its dispatcher thread, as the raw
    // receiver reads on a thread of its own.
    SessionPair pair(
        true,
        [&](Network::NetEvent* event) {
            // Other kinds of event must not count, or the sender would believe that more messages
            // had arrived than it sent.
            if (event->kind == Network::kData)
                received.fetch_add(1, std::memory_order_relaxed);
            return true;
        },
        nullptr);
    if (!pair.ready) {
        state.SkipWithError("no loopback connection");
        return;
    }
    const std::vector<uint8_t> payload(payloadSize, 0x5A);
    int64_t sent = 0;
    for (auto _ : state) {
        if (!pair.client->Send(kClientKey, 1, payload.data(), payloadSize, pair.serverAddress, nullptr)) {
            state.SkipWithError("send failed");
            break;
        }
        // The receiver keeps up within a window, so queues stay bounded.
        if (++sent - received.load(std::memory_order_relaxed) >= kMostInFlight &&
            !WaitUntil([&] { return sent - received.load(std::memory_order_relaxed) < kMostInFlight / 2; },
                       [&] {
                           pair.Pump();
                           std::this_thread::yield();
                       })) {
            state.SkipWithError("receiver stalled");
            break;
        }
    }
    // Lets the messages still on their way arrive after the timed loop, within the usual wait
    // limit.
    WaitUntil([&] { return received.load() >= sent; }, [&] { pair.Pump(); });
    state.SetItemsProcessed(sent);
    // Counts the eight bytes ahead of each payload too, as the raw benchmark does: a 64-byte
    // payload counts as 72 bytes.
    state.SetBytesProcessed(sent * (8 + payloadSize));
}

void RawTcpThroughputLoopback(benchmark::State& state) {
    const size_t frameSize = 8 + static_cast<size_t>(state.range(0));
    RawPair pair;
    std::atomic<int64_t> receivedBytes{0};
    // Counts bytes and not frames, since one recv may return several frames or a part of one. The
    // thread ends when recv reports the end of the stream or an error.
    std::thread reader([&] {
        std::vector<uint8_t> buffer(256 * 1024);
        for (;;) {
            const ssize_t count = recv(pair.receiver, buffer.data(), buffer.size(), 0);
            if (count <= 0)
                return;
            receivedBytes.fetch_add(count, std::memory_order_relaxed);
        }
    });
    std::vector<uint8_t> frame(frameSize, 0x5A);
    Network::WriteFrame(frame.data(), 1, frame.data() + 8, static_cast<uint32_t>(frameSize - 8));
    int64_t sent = 0;
    // The division rounds down, so a frame that has arrived in part still counts as outstanding:
    // with 72-byte frames, 10 sent and 700 bytes received leave 10 - 9 = 1.
    const auto behind = [&] { return sent - receivedBytes.load(std::memory_order_relaxed) / int64_t(frameSize); };
    for (auto _ : state) {
        if (!SendBytes(pair.sender, frame.data(), frame.size())) {
            state.SkipWithError("send failed");
            break;
        }
        if (++sent % kMostInFlight == 0 && !WaitUntil([&] { return behind() < kMostInFlight / 2; })) {
            state.SkipWithError("receiver stalled");
            break;
        }
    }
    WaitUntil([&] { return behind() <= 0; });
    // Closing the sending side makes the reader's recv return 0 once the data is used up. Without
    // it the join below would wait forever.
    shutdown(pair.sender, SHUT_WR);
    reader.join();
    state.SetItemsProcessed(sent);
    state.SetBytesProcessed(sent * static_cast<int64_t>(frameSize));
}

void FramedRoundTripLoopback(benchmark::State& state) {
    // The callback needs the server session, which exists only once the pair is built, so it
    // captures this pointer and the pointer is filled in afterwards.
    Qw_Session* echoing = nullptr;
    int64_t replies = 0;
    SessionPair pair(
        false,
        [&](Network::NetEvent* event) {
            // Only data is answered, under its own tag. Events delivered while the pair is still
            // connecting must not reach the pointer, which is null until then.
            if (event->kind == Network::kData)
                echoing->Send(Network::kServerKey, event->tag, event->payload, event->payloadLength, event->address,
                              nullptr);
            return true;
        },
        [&](Network::NetEvent* event) {
            replies += event->kind == Network::kData ? 1 : 0;
            return true;
        });
    echoing = pair.server;
    if (!pair.ready) {
        state.SkipWithError("no loopback connection");
        return;
    }
    const std::vector<uint8_t> payload(64, 0x5A);
    for (auto _ : state) {
        // Taken before the send, so exactly one further reply ends the wait and a single message
        // is under way at a time.
        const int64_t expected = replies + 1;
        pair.client->Send(kClientKey, 2, payload.data(), 64, pair.serverAddress, nullptr);
        // Pumping both sessions is the waiting; the yield leaves the workers
        // their share of a busy machine.
        if (!WaitUntil([&] { return replies >= expected; },
                       [&] {
                           pair.Pump();
                           std::this_thread::yield();
                       })) {
            state.SkipWithError("no echo");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void RawTcpRoundTripLoopback(benchmark::State& state) {
    RawPair pair;
    // Returns each full frame of 8 + 64 = 72 bytes, and ends when a read or a write fails.
    std::thread echo([&] {
        uint8_t frame[72];
        while (ReceiveBytes(pair.receiver, frame, sizeof(frame)) && SendBytes(pair.receiver, frame, sizeof(frame))) {
        }
    });
    uint8_t frame[72] = {};
    Network::WriteFrame(frame, 2, frame + 8, 64);
    for (auto _ : state) {
        // The echo is read into the buffer it was sent from, which leaves the same bytes ready for
        // the next iteration.
        if (!SendBytes(pair.sender, frame, sizeof(frame)) || !ReceiveBytes(pair.sender, frame, sizeof(frame))) {
            state.SkipWithError("no echo");
            break;
        }
    }
    // Ends the echo thread's read, so that it can be joined.
    shutdown(pair.sender, SHUT_WR);
    echo.join();
    state.SetItemsProcessed(state.iterations());
}

// Wall-clock time is the measure here, because much of the work and waiting happens outside the
// benchmark thread, whose processor time would miss it.
BENCHMARK(FramedThroughputLoopback)->Arg(64)->Arg(64 * 1024)->UseRealTime()->MinTime(0.5);
BENCHMARK(RawTcpThroughputLoopback)->Arg(64)->Arg(64 * 1024)->UseRealTime()->MinTime(0.5);
BENCHMARK(FramedRoundTripLoopback)->UseRealTime()->MinTime(0.5);
BENCHMARK(RawTcpRoundTripLoopback)->UseRealTime()->MinTime(0.5);

}  // namespace
