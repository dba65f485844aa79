// A hostile peer of a hosting game, over real loopback sockets: its bytes go
// into a TCP connection to the game's server socket and as UDP datagrams to
// the game's datagram socket. The session's socket worker reads them (large
// frames filled in place, datagrams parsed) and the game's frames dispatch
// what they make; the peer then closes and reads until the game lets go.
//
// Input: records of a kind byte (even: stream bytes, odd: one datagram), a
// u16 little-endian length and that many bytes.
#include "FuzzSupport.h"
#include "GameFuzzSupport.h"
#include "NetFuzzSupport.h"
#include "Network_Config.h"
#include "Network_Packet.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
    struct Host
    {
        Quarrow::QwNet* net = nullptr;
        std::vector<Core::SmartPointer<Quarrow::QwPlayer>> players;
        uint16_t port = 0;
    };

    // The game hosts a session without password on 127.0.0.1, its beacon on
    // a port of this process.
    Host& TheHost()
    {
        static Host* host = []() {
            Network::NetConfig& config = Network::GetNetConfig();
            config = Network::NetConfig();
            config.hostAddress = "127.0.0.1";
            config.beaconBindAddress = "127.0.0.1";
            config.beaconDestination = "127.255.255.255";
            config.listenerBindAddress = "127.255.255.255";
            auto* made = new Host();
            Quarrow::Game& game = GameFuzz::TheGame();
            made->net = game.GetNetworkEngine();
            const auto beacon = static_cast<uint16_t>(20000 + getpid() % 20000);
            if (!made->net->NetworkStart(true, &Quarrow::Game::DispatchNetMessage, "fuzz", "", 5, 3, 60, beacon, 0) ||
                !made->net->HostNetworkGame("host", 4, 1, 0.25f))
                std::abort();
            made->players.emplace_back(made->net->GetLocalPlayer());
            made->port = made->net->GetHostAddress().GetPort();
            return made;
        }();
        return *host;
    }

    sockaddr_in Loopback(uint16_t port)
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    std::vector<std::uint8_t> Record(std::uint8_t kind, const std::vector<std::uint8_t>& bytes)
    {
        std::vector<std::uint8_t> record = {kind, static_cast<std::uint8_t>(bytes.size()),
                                            static_cast<std::uint8_t>(bytes.size() >> 8)};
        record.insert(record.end(), bytes.begin(), bytes.end());
        return record;
    }

    std::vector<std::uint8_t> Frame(std::uint32_t tag, const std::vector<std::uint8_t>& payload)
    {
        std::vector<std::uint8_t> frame(8 + payload.size());
        Network::WriteFrame(frame.data(), static_cast<std::int32_t>(tag), payload.data(),
                            static_cast<std::uint32_t>(payload.size()));
        return frame;
    }

    // Stream bytes in records of at most 65,535 bytes.
    void AppendStream(std::vector<std::uint8_t>& input, const std::vector<std::uint8_t>& stream)
    {
        for (std::size_t at = 0; at < stream.size(); at += 65535)
        {
            const std::size_t end = std::min(stream.size(), at + 65535);
            const std::vector<std::uint8_t> record =
                Record(0, std::vector<std::uint8_t>(stream.begin() + static_cast<long>(at), stream.begin() + static_cast<long>(end)));
            input.insert(input.end(), record.begin(), record.end());
        }
    }

    // A join as the engine's client writes it, then messages of the joined
    // player (id 2: the host is 1), by stream and by datagram.
    void WriteSeeds(const std::string& corpus)
    {
        using namespace NetFuzz;
        Quarrow::JoinRequest request;
        request.player.name = "peer";
        std::vector<std::uint8_t> join;
        request.Write(join);
        std::vector<std::uint8_t> input;
        AppendStream(input, Frame(Quarrow::kMessageJoinRequest, join));
        FuzzSupport::WriteSeed(corpus, "join", input);

        AppendStream(input, Frame(Quarrow::kMessageText, Cat({U32(2), U32(1), Text("hello")})));
        AppendStream(input, Frame(Quarrow::kMessageLevelReady, U32(2)));
        const std::vector<std::uint8_t> keyboard =
            Record(1, Frame(Quarrow::kMessageKeyboard, Cat({U32(2), {1, 1, 0, 1, 0, 0, 0, 0, 65, 0, 0, 0}})));
        input.insert(input.end(), keyboard.begin(), keyboard.end());
        FuzzSupport::WriteSeed(corpus, "join-then-messages", input);

        // A frame larger than the worker's read chunk, filled in place.
        std::vector<std::uint8_t> large;
        AppendStream(large, Frame(Quarrow::kMessageJoinRequest, join));
        AppendStream(large, Frame(Quarrow::kMessageData, Cat({U32(2), U32(1), std::vector<std::uint8_t>(200000, 7)})));
        FuzzSupport::WriteSeed(corpus, "large-frame", large);
    }

    // The peer's two ends: a connection to the game's server socket and a
    // datagram socket bound to the connection's own address, by which the
    // game knows its datagrams as the connected player's.
    struct Peer
    {
        int stream = -1;
        int datagrams = -1;
    };

    enum class PeerSetup
    {
        kReady,
        // Another socket on this machine holds the port, or no port is free:
        // a want of the machine, not the game's.
        kNoPort,
        kFailed
    };

    // Enough fresh ports to find a free pair on a machine busy with loopback
    // sockets.
    constexpr int kConnectAttempts = 100;

    // Connects the stream. A signal (libFuzzer's timer) may interrupt a
    // connect that waits for its handshake, which then goes on: the socket
    // reports how it ended.
    bool Connected(int stream, const sockaddr_in& server)
    {
        if (connect(stream, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0)
            return true;
        if (errno != EINTR)
            return false;
        pollfd entry{stream, POLLOUT, 0};
        int ready = 0;
        do
            ready = poll(&entry, 1, 5000);
        while (ready < 0 && errno == EINTR);
        int error = ETIMEDOUT;
        socklen_t errorSize = sizeof error;
        if (ready > 0 && getsockopt(stream, SOL_SOCKET, SO_ERROR, &error, &errorSize) != 0)
            return false;
        errno = error;
        return error == 0;
    }

    // Binds both ends to one free port before connecting, so that a taken
    // port is met before the game sees a connection: one given up would wait
    // in the game's short listen queue.
    PeerSetup Connect(Peer& peer, const sockaddr_in& server)
    {
        peer.stream = socket(AF_INET, SOCK_STREAM, 0);
        peer.datagrams = socket(AF_INET, SOCK_DGRAM, 0);
        if (peer.stream < 0 || peer.datagrams < 0)
            return PeerSetup::kFailed;
        sockaddr_in local = Loopback(0);
        socklen_t localSize = sizeof local;
        if (bind(peer.datagrams, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
            return errno == EADDRINUSE ? PeerSetup::kNoPort : PeerSetup::kFailed;
        if (getsockname(peer.datagrams, reinterpret_cast<sockaddr*>(&local), &localSize) != 0)
            return PeerSetup::kFailed;
        // The port may still hold a closing connection of an earlier input.
        const int reuse = 1;
        if (setsockopt(peer.stream, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0)
            return PeerSetup::kFailed;
        if (bind(peer.stream, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
            return errno == EADDRINUSE ? PeerSetup::kNoPort : PeerSetup::kFailed;
        if (!Connected(peer.stream, server))
            return errno == EADDRNOTAVAIL ? PeerSetup::kNoPort : PeerSetup::kFailed;
        return PeerSetup::kReady;
    }

    void Close(Peer& peer)
    {
        if (peer.datagrams >= 0)
            close(peer.datagrams);
        if (peer.stream >= 0)
            close(peer.stream);
        peer = Peer();
    }

    // Closes both ends and tries again on a fresh port while the pair cannot
    // bind; a failure of any other kind is returned at once.
    PeerSetup ConnectPeer(Peer& peer, const sockaddr_in& server)
    {
        for (int attempt = 0; attempt < kConnectAttempts; ++attempt)
        {
            const PeerSetup setup = Connect(peer, server);
            if (setup != PeerSetup::kNoPort)
                return setup;
            Close(peer);
        }
        return PeerSetup::kNoPort;
    }

    // Reads what the game sends until it closes the connection; false when
    // that takes longer than a game would ever wait.
    bool DrainUntilClosed(int stream, Quarrow::Game& game)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::vector<char> buffer(1 << 16);
        while (std::chrono::steady_clock::now() < deadline)
        {
            pollfd entry{stream, POLLIN, 0};
            if (poll(&entry, 1, 5) > 0)
            {
                const ssize_t read = recv(stream, buffer.data(), buffer.size(), 0);
                if (read <= 0)
                    return true;
            }
            game.Update();
        }
        return false;
    }
}

QUARROW_FUZZ_SEEDS(WriteSeeds)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Host& host = TheHost();
    Quarrow::Game& game = GameFuzz::TheGame();
    const sockaddr_in server = Loopback(host.port);
    Peer peer;
    switch (ConnectPeer(peer, server))
    {
        case PeerSetup::kReady:
            break;
        case PeerSetup::kNoPort:
            std::fputs("Quarrow_NetSocket_Fuzz: no free port for the peer; input not run\n", stderr);
            return 0;
        case PeerSetup::kFailed:
            // The game's server socket refused the peer or never took it, or
            // the game holds every descriptor.
            std::perror("Quarrow_NetSocket_Fuzz: the peer cannot connect");
            std::abort();
    }
    const int stream = peer.stream;
    const int datagrams = peer.datagrams;

    bool streamOpen = true;
    std::size_t at = 0;
    while (at + 3 <= size)
    {
        const std::uint8_t kind = data[at];
        const std::size_t length = std::min<std::size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
        const std::uint8_t* bytes = data + at + 3;
        at += 3 + length;
        if (kind % 2 == 1)
        {
            sendto(datagrams, bytes, length, 0, reinterpret_cast<const sockaddr*>(&server), sizeof server);
            continue;
        }
        for (std::size_t sent = 0; streamOpen && sent < length;)
        {
            const ssize_t count = send(stream, bytes + sent, length - sent, MSG_NOSIGNAL);
            if (count <= 0)
                streamOpen = false;
            else
                sent += static_cast<std::size_t>(count);
            // The game reads while a long write waits for room.
            game.Update();
        }
    }
    shutdown(stream, SHUT_WR);
    const bool closed = DrainUntilClosed(stream, game);
    Close(peer);
    GameFuzz::RunFrames(game, 2);
    if (!closed)
        std::abort();  // the game kept a finished connection open
    Quarrow::QwNetFuzzAccess::Restore(*host.net, host.players, false);
    return 0;
}
