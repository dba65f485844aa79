// The host's sync on 127.0.0.1: message 12 and one message 9 per networked
// object, each built, framed and sent to one remote player, beside plain
// sendto of datagrams of the same sizes.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "Network_Config.h"
#include "Quarrow_GameObject.h"
#include "Quarrow_Network.h"

namespace {

// A datagram socket on 127.0.0.1 that nobody reads: what does not fit its
// buffer is dropped by the kernel, as a busy client would.
class Sink {
public:
    Sink() {
        socketHandle = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(socketHandle, reinterpret_cast<sockaddr*>(&local), sizeof local);
        socklen_t length = sizeof address;
        getsockname(socketHandle, reinterpret_cast<sockaddr*>(&address), &length);
    }
    ~Sink() { close(socketHandle); }
    Network::NetAddress Address() const {
        Network::NetAddress out("127.0.0.1", ntohs(address.sin_port));
        return out;
    }

    int socketHandle = -1;
    sockaddr_in address{};
};

// A host with one remote player at the sink and N networked objects.
struct SyncHost {
    explicit SyncHost(int64_t objects) {
        Network::NetConfig& config = Network::GetNetConfig();
        config = Network::NetConfig();
        config.hostAddress = "127.0.0.1";
        config.beaconBindAddress = "127.0.0.1";
        config.beaconDestination = "127.255.255.255";
        ready = net.NetworkStart(true, nullptr, "bench", "", 0, 0, 60, 0, 0) &&
                net.HostNetworkGame("host", 4, 1, 1.0f);
        Core::SmartPointer<Quarrow::QwPlayer> player =
            new ("NetBenchmarks", __LINE__) Quarrow::QwPlayer("client", false, false, sink.Address());
        player->SetID(Quarrow::QwNet::NextPlayerId());
        net.OnPlayerJoined(player);
        for (int64_t i = 0; i < objects && ready; ++i) {
            Quarrow::GameObject* object = new ("NetBenchmarks", __LINE__) Quarrow::GameObject();
            object->SetPositionXY(static_cast<float>(i), 2.0f);
            ready = net.AddNetObject(object, 0, nullptr);
        }
    }
    ~SyncHost() { net.NetworkShutdown(); }

    Sink sink;
    Quarrow::QwNet net;
    bool ready = false;
};

void HostSyncLoopback(benchmark::State& state) {
    SyncHost host(state.range(0));
    if (!host.ready) {
        state.SkipWithError("no host session");
        return;
    }
    for (auto _ : state)
        host.net.SendSync();
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 1));
}

void RawUdpSyncLoopback(benchmark::State& state) {
    // The sizes of the frames the host's sync sends: message 12 with "" and
    // message 9 with a game object's update.
    Quarrow::NetworkFile update;
    update << uint32_t{0} << uint32_t{0} << uint32_t{0};
    Quarrow::GameObject probe;
    probe.NetworkSyncSend(update);
    const size_t levelFrame = 8 + 1;
    const size_t updateFrame = 8 + update.GetSize();
    std::vector<uint8_t> bytes(updateFrame > levelFrame ? updateFrame : levelFrame, 1);

    Sink sink;
    const int sender = socket(AF_INET, SOCK_DGRAM, 0);
    const auto* to = reinterpret_cast<const sockaddr*>(&sink.address);
    for (auto _ : state) {
        sendto(sender, bytes.data(), levelFrame, 0, to, sizeof sink.address);
        for (int64_t i = 0; i < state.range(0); ++i)
            sendto(sender, bytes.data(), updateFrame, 0, to, sizeof sink.address);
    }
    close(sender);
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 1));
}

}  // namespace

BENCHMARK(HostSyncLoopback)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(RawUdpSyncLoopback)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
