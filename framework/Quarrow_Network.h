#pragma once
// The game's network object with its players, session announcements and the
// application messages it hands to the game. This build opens no session.

#include <cstdint>
#include <string>
#include <vector>

#include "Core_Object.h"

namespace Input {
class Keyboard;
class Mouse;
}  // namespace Input

namespace Quarrow {

class QwPlayer : public Core::Object {
public:
    uint32_t GetID() const { return id; }
    // The input that drives this player's objects.
    Input::Keyboard* GetKeyboard() const { return nullptr; }
    Input::Mouse* GetMouse() const { return nullptr; }

private:
    uint32_t id = 0;
};

// A LAN session announcement.
class QwBroadcast {
public:
    uint32_t GetNetworkID() const { return networkId; }

private:
    uint32_t networkId = 0;
};

// An application event for the game: 0 hosted, 1 joined, 2 join request,
// 3 join result, 4 player joined, 5 player left, 6 text, 7 data, 8 session
// ended.
struct NetMessage {
    int32_t kind = 0;
    QwPlayer* player = nullptr;
    int32_t code = 0;
    std::string text;
    uint32_t userValue = 0;
    std::vector<uint8_t> data;

    int32_t GetKind() const { return kind; }
};

class QwNet {
public:
    QwNet() = default;
    QwNet(const QwNet&) = delete;
    QwNet& operator=(const QwNet&) = delete;

    void ResetPlayerKeyboards(float dt);
    void Update(float dt);
    bool IsNetworkGame() const { return false; }
    bool IsHost() const { return false; }
    bool IsServer() const { return false; }
    // The player of "All_Players" with that id, or null.
    QwPlayer* FindPlayer(uint32_t) const { return nullptr; }
    uint32_t GetNetworkID() const { return 0; }
    const std::vector<QwBroadcast>& GetBroadcasts() const { return broadcasts; }
    QwPlayer* GetLocalPlayer() const { return nullptr; }
    bool Send(uint32_t type, const void* payload, uint32_t size, void* group, bool reliable);
    void NetworkShutdown();
    void RemoveAllNetObjects();
    void ClearBaseNetObjects();
    void ListenForSessions();

private:
    std::vector<QwBroadcast> broadcasts;
};

}  // namespace Quarrow
