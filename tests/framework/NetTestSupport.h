#pragma once
// Helpers of the network game's tests: loopback settings, a raw peer that
// speaks the application messages by hand (a fake host or a fake client, or a
// hostile one), and a networked probe object with a small known network state.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Core_File.h"
#include "LoopbackNetwork.h"
#include "Network_Config.h"
#include "Network_Engine.h"
#include "Network_Event.h"
#include "Network_Session.h"
#include "Quarrow_GameObject.h"
#include "Quarrow_NetMessages.h"

namespace NetTest {

constexpr int kWaitLimitMs = 4000;

// The host is 127.0.0.1, the beacon goes to 127.255.255.255 and listeners
// bind there.
inline void UseLoopback() { TestSupport::UseLoopbackNetwork(kWaitLimitMs); }

inline std::vector<uint8_t> U32(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

inline std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline std::vector<uint8_t> Str(const std::string& text) {
    return std::vector<uint8_t>(text.c_str(), text.c_str() + text.size() + 1);
}

struct Frame {
    int32_t kind = -1;
    int32_t key = -1;
    int32_t tag = -1;
    Network::NetAddress address;
    std::vector<uint8_t> payload;
};

// A session of its own with dispatcher threads: it records every event and,
// as a fake host, answers join requests with the next id.
class RawPeer {
public:
    static constexpr int32_t kStreamKey = 10;
    static constexpr int32_t kDatagramKey = 11;

    RawPeer() {
        manager.Init();
        session = manager.CreateSession("peer", "", false, [this](Network::NetEvent* event) { return OnEvent(event); },
                                        0, true, 0, 1, 5);
    }
    ~RawPeer() { manager.DestroyAllSessions(); }

    // ---- As a client -------------------------------------------------------------
    bool Connect(const Network::NetAddress& host) {
        hostAddress = host;
        if (!session->CreateSocket(kStreamKey, Network::kStream, Network::NetAddress(), 0, 0) ||
            !session->Connect(kStreamKey, host))
            return false;
        session->GetSocketLocalAddress(kStreamKey, local);
        session->SetSocketUserValue(kStreamKey, 1);
        return session->CreateSocket(kDatagramKey, Network::kDatagram, local, 1, 0x40) != nullptr;
    }
    bool SendStream(uint32_t type, const std::vector<uint8_t>& payload) {
        return session->Send(kStreamKey, static_cast<int32_t>(type), payload.data(),
                             static_cast<uint32_t>(payload.size()), hostAddress, nullptr);
    }
    bool SendDatagram(uint32_t type, const std::vector<uint8_t>& payload) {
        return session->Send(kDatagramKey, static_cast<int32_t>(type), payload.data(),
                             static_cast<uint32_t>(payload.size()), hostAddress, nullptr);
    }
    std::vector<uint8_t> JoinRequest(const std::string& password, const std::string& name) const {
        Quarrow::JoinRequest request;
        request.password = password;
        request.player.address = local;
        request.player.name = name;
        std::vector<uint8_t> out;
        request.Write(out);
        return out;
    }

    // ---- As a host -------------------------------------------------------------------
    bool Host() {
        if (!session->StartServer(Network::NetAddress("127.0.0.1", 0), 4))
            return false;
        session->GetSocketLocalAddress(Network::kServerKey, hostAddress);
        hostAddress.UpdateText();
        answerJoins = true;
        return session->CreateSocket(4, Network::kDatagram, hostAddress, 1, 0x40) != nullptr;
    }
    bool SendToClient(bool reliable, uint32_t type, const std::vector<uint8_t>& payload) {
        return session->Send(reliable ? Network::kServerKey : 4, static_cast<int32_t>(type), payload.data(),
                             static_cast<uint32_t>(payload.size()), clientAddress, nullptr);
    }

    // ---- Records -------------------------------------------------------------------
    std::vector<Frame> Frames() {
        std::lock_guard<std::mutex> lock(mutex);
        return frames;
    }
    std::vector<Frame> OfTag(int32_t tag) {
        std::vector<Frame> found;
        for (const Frame& frame : Frames()) {
            if (frame.kind == Network::kData && frame.tag == tag)
                found.push_back(frame);
        }
        return found;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex);
        frames.clear();
    }

    Network::Qw_Network_Manager manager;
    Network::Qw_Session* session = nullptr;
    Network::NetAddress hostAddress;
    Network::NetAddress local;
    Network::NetAddress clientAddress;
    // The fake host's own player id in its records.
    uint32_t hostPlayerId = 1;
    uint32_t nextJoinId = 2;

private:
    bool OnEvent(Network::NetEvent* event) {
        Frame frame;
        frame.kind = event->kind;
        frame.key = event->key;
        frame.tag = event->tag;
        frame.address = event->address;
        if (event->payload)
            frame.payload.assign(event->payload, event->payload + event->payloadLength);
        // Recorded before it is answered: a test that saw the answer arrive
        // finds the request among the records.
        {
            std::lock_guard<std::mutex> lock(mutex);
            frames.push_back(frame);
        }
        if (answerJoins && event->kind == Network::kData && event->tag == Quarrow::kMessageJoinRequest) {
            clientAddress = event->address;
            SendToClient(true, Quarrow::kMessageJoinReply, U32(nextJoinId));
            Quarrow::PlayerRecord record;
            record.id = hostPlayerId;
            record.isHost = 1;
            record.address = hostAddress;
            record.name = "fakehost";
            std::vector<uint8_t> bytes;
            Quarrow::PayloadWriter writer(bytes);
            record.Write(writer);
            SendToClient(true, Quarrow::kMessagePlayerJoined, bytes);
        }
        return true;
    }

    std::mutex mutex;
    std::vector<Frame> frames;
    bool answerJoins = false;
};

// A game object whose network state is its position and identity, so that
// the messages carrying it have known bytes:
//   full state  f32 x, f32 y, u8 networked, [u32 owner, u32 object id]
//   update      f32 x, f32 y
class NetProbe : public Quarrow::GameObject {
public:
    NetProbe() = default;
    NetProbe(const NetProbe& source) : GameObject(source) {}
    NetProbe* Clone() const override { return new ("NetTestSupport", __LINE__) NetProbe(*this); }

    void NetworkSave(Core::File& file) override {
        file << GetPositionX() << GetPositionY() << static_cast<uint8_t>(IsNetworked() ? 1 : 0);
        if (IsNetworked())
            file << GetNetworkIdentity()->GetOwnerID() << GetNetworkIdentity()->GetObjectID();
    }
    void NetworkLoad(Core::File& file) override {
        float x = 0.0f;
        float y = 0.0f;
        uint8_t networked = 0;
        file >> x >> y >> networked;
        SetPositionXY(x, y);
        if (networked) {
            uint32_t owner = 0;
            uint32_t object = 0;
            file >> owner >> object;
            SetNetworkIdentity(new ("NetTestSupport", __LINE__) Quarrow::NetObjectID(owner, object));
        }
    }
    void NetworkSyncSend(Core::File& file) override { file << GetPositionX() << GetPositionY(); }
    void NetworkSyncReceive(Core::File& file) override {
        float x = 0.0f;
        float y = 0.0f;
        file >> x >> y;
        if (!file.HasFailed())
            SetPositionXY(x, y);
        ++updates;
    }

    int updates = 0;
};

// Calls step until the predicate holds or the limit passes.
inline bool Until(const std::function<bool()>& predicate, const std::function<void()>& step,
                  int timeoutMs = kWaitLimitMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (predicate())
            return true;
        step();
    }
    return predicate();
}

}  // namespace NetTest

#include "Quarrow_Game.h"
#include "Quarrow_Layer.h"
#include "Quarrow_Level.h"
#include "Quarrow_LevelFactory.h"
#include "Quarrow_Network.h"

namespace NetTest {

// Levels "lobby" and "arena" with one layer each; in a network game every
// level registers the probe as base net object "ball".
class NetLevels : public Quarrow::LevelFactory {
public:
    uint32_t GetLevelCount() override { return 2; }
    Quarrow::Level* CreateLevel(uint32_t index) override {
        auto* level = new ("NetTestSupport", __LINE__) Quarrow::Level();
        level->SetName(index == 0 ? "lobby" : "arena");
        level->AddLayer(new ("NetTestSupport", __LINE__) Quarrow::Layer());
        Quarrow::QwNet* net = Quarrow::Game::GetInstance()->GetNetworkEngine();
        net->AddBaseNetObject(new ("NetTestSupport", __LINE__) NetProbe(), "ball");
        return level;
    }
    bool GetLevelIndex(const std::string& name, uint32_t& index) override {
        if (name != "lobby" && name != "arena")
            return false;
        index = name == "lobby" ? 0 : 1;
        return true;
    }
};

inline Engine::ApplicationSettings SmallWindow() {
    Engine::ApplicationSettings settings;
    settings.width = 64;
    settings.height = 48;
    settings.fullScreen = false;
    return settings;
}

}  // namespace NetTest
