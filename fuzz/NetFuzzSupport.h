#pragma once
// Shared by the network game's fuzz targets: a network whose session opens no
// socket, set up as a host with one remote player or as a joined client, and
// events made from the fuzzer's bytes.
//
// Input: byte 0 the message type (mod 19), byte 1 the socket key (mod 6),
// byte 2 whether the event comes from the known peer's address; the rest is
// the payload.

#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "Network_Event.h"
#include "Quarrow_GameObject.h"
#include "Quarrow_NetMessages.h"
#include "Quarrow_Network.h"

namespace Quarrow {

struct QwNetFuzzAccess {
    static void MakeHost(QwNet& net, QwPlayer* local, QwPlayer* remote) {
        net.hosting = 1;
        net.maximumPlayers = 4;
        net.localPlayer = local;
        net.allPlayers->AddPlayer(local);
        remote->CreateRemoteDevices();
        net.allPlayers->AddPlayer(remote);
    }
    static void MakeClient(QwNet& net, QwPlayer* local, QwPlayer* host) {
        net.joined = 1;
        net.localPlayer = local;
        net.hostAddress = host->GetAddress();
        net.allPlayers->AddPlayer(local);
        net.allPlayers->AddPlayer(host);
    }
    // Back to the players and groups of the start.
    static void Restore(QwNet& net, const std::vector<Core::SmartPointer<QwPlayer>>& players, bool client) {
        net.allPlayers->Clear();
        for (const auto& player : players)
            net.allPlayers->AddPlayer(player);
        net.groups.assign(1, net.allPlayers);
        net.localPlayer = players[0];
        net.RemoveAllNetObjects();
        if (client)
            net.joined = 1;
        else
            net.hosting = 1;
    }
    static void Host(QwNet& net, Network::NetEvent& event) { net.OnHostEvent(event); }
    static void Client(QwNet& net, Network::NetEvent& event) { net.OnClientEvent(event); }
};

}  // namespace Quarrow

namespace NetFuzz {

inline Network::NetEvent MakeEvent(const uint8_t* data, size_t size, const Network::NetAddress& known,
                                   std::vector<uint8_t>& payload) {
    Network::NetEvent event;
    event.kind = Network::kData;
    if (size < 3)
        return event;
    event.tag = data[0] % 19;
    event.key = data[1] % 6;
    event.address = (data[2] & 1) ? known : Network::NetAddress("127.0.0.9", 9);
    payload.assign(data + 3, data + size);
    event.payload = payload.empty() ? nullptr : payload.data();
    event.payloadLength = static_cast<uint32_t>(payload.size());
    return event;
}

inline std::vector<uint8_t> Seed(uint8_t type, uint8_t key, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> bytes = {type, key, 1};
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

inline std::vector<uint8_t> U32(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

inline std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

inline std::vector<uint8_t> Text(const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text) + 1); }

}  // namespace NetFuzz
