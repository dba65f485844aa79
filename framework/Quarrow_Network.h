#pragma once
// The game's network object with its players, session announcements and the
// application messages it hands to the game. This build opens no session.

#include <cstdint>
#include <string>
#include <vector>

#include <lua5.1/lua.hpp>

#include "Core_Object.h"
#include "Core_Script.h"
#include "Network_Address.h"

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

// A LAN session announcement, held by value. Scripts get copies of their
// own, which the interpreter's collector frees.
class QwBroadcast {
public:
    static constexpr const char* kScriptName = "QwBroadcast";
    static const ScriptMethodEntry scriptMethods[];

    QwBroadcast() = default;
    QwBroadcast(const std::string& hostName, const std::string& networkId, const Network::NetAddress& address,
                uint32_t maximumPlayers, uint32_t currentPlayers, bool passwordProtected)
        : hostName(hostName), networkId(networkId), address(address), maximumPlayers(maximumPlayers),
          currentPlayers(currentPlayers), passwordProtected(passwordProtected) {}

    const std::string& GetNetworkID() const { return networkId; }
    const std::string& GetHostName() const { return hostName; }
    const Network::NetAddress& GetAddress() const { return address; }
    uint32_t GetSessionMaxPlayers() const { return maximumPlayers; }
    uint32_t GetSessionPlayersNumber() const { return currentPlayers; }
    bool IsPasswordProtected() const { return passwordProtected; }

    // Pushes a new copy of this announcement that the script owns.
    void PushCopyToScript(lua_State* state) const;
    // The announcement a script value holds; null for anything else.
    static QwBroadcast* FromScript(lua_State* state, int index);
    // Copies pushed and not yet collected.
    static uint32_t GetLiveScriptCopies();

private:
    std::string hostName;
    std::string networkId;
    Network::NetAddress address;
    uint32_t maximumPlayers = 0;
    uint32_t currentPlayers = 0;
    float age = 0.0f;
    bool passwordProtected = false;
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

    using MessageCallback = bool (*)(const NetMessage& message);

    // Opens the network as host or client; false when it cannot, or while a
    // network is live.
    bool NetworkStart(bool asHost, MessageCallback callback, const std::string& sessionName,
                      const std::string& password, int32_t pumpMaximumMs, int32_t pumpIdleMs, uint32_t syncRate,
                      uint16_t broadcastPort, uint16_t hostStreamPort);
    bool HostNetworkGame(const std::string& playerName, uint32_t maximumPlayers, int32_t scope, float interval);
    bool JoinNetworkGame(const std::string& playerName, const Network::NetAddress& hostAddress,
                         const std::string& password);
    // False when no network was live.
    bool NetworkShutdown();
    bool IsServer() const { return false; }
    void SetNetworkID(const std::string& id) { networkId = id; }
    void PushToScript(lua_State* state);

    void ResetPlayerKeyboards(float dt);
    void Update(float dt);
    bool IsNetworkGame() const { return false; }
    bool IsHost() const { return false; }
    // The player of "All_Players" with that id, or null.
    QwPlayer* FindPlayer(uint32_t) const { return nullptr; }
    const std::string& GetNetworkID() const { return networkId; }
    const std::vector<QwBroadcast>& GetBroadcasts() const { return broadcasts; }
    QwPlayer* GetLocalPlayer() const { return nullptr; }
    bool Send(uint32_t type, const void* payload, uint32_t size, void* group, bool reliable);
    void RemoveAllNetObjects();
    void ClearBaseNetObjects();
    void ListenForSessions();

private:
    std::vector<QwBroadcast> broadcasts;
    std::string networkId;
};

}  // namespace Quarrow
