#pragma once
// The game's network layer: a small LAN protocol over the socket engine. One
// machine hosts a session and announces it; the others list the sessions they
// hear, join one with a name and an optional password, and then exchange
// player lists, groups, texts, keyboard and mouse input and the state of
// networked game objects. Everything runs on the main thread: the session's
// events are pumped by Update (and by JoinNetworkGame while it waits).
//
// Socket keys: 1 announcement listener (client), 2 server (host), 3 stream to
// the host (client), 4 host datagrams, 5 client datagrams; 0 is the beacon.
// The wire forms are in Quarrow_NetMessages.h.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Core_File.h"
#include "Core_Object.h"
#include "Input_Keyboard.h"
#include "Input_Mouse.h"
#include "Network_Address.h"
#include "Network_Engine.h"
#include "Quarrow_NetMessages.h"

struct lua_State;
struct ScriptMethodEntry;

namespace Network {
struct NetEvent;
}

namespace Quarrow {

class GameObject;
class ScriptObject;

// ---- Players, groups, announcements -----------------------------------------------

class QwPlayer : public Core::Object {
public:
    static constexpr const char* kScriptName = "QwPlayer";
    static const ScriptMethodEntry scriptMethods[];

    QwPlayer(const std::string& name, bool isLocal, bool isHost, const Network::NetAddress& address);
    // A remote player from its record (is local stays clear).
    explicit QwPlayer(const PlayerRecord& record);

    void PushToScript(lua_State* state) override;

    PlayerRecord GetRecord() const;
    void WriteRecord(std::vector<uint8_t>& out) const;

    // The game's own devices for the host's local player; else the devices
    // that hold what the remote player sent (null on a client).
    Input::Keyboard* GetKeyboard() const;
    Input::Mouse* GetMouse() const;
    void CreateRemoteDevices();

    const std::string& GetName() const { return name; }
    uint32_t GetID() const { return id; }
    void SetID(uint32_t value) { id = value; }
    bool IsLocal() const { return isLocal != 0; }
    bool IsHost() const { return isHost != 0; }
    const Network::NetAddress& GetAddress() const { return address; }
    void SetAddress(const Network::NetAddress& value) { address = value; }
    bool IsWorldReceived() const { return worldReceived != 0; }
    void SetWorldReceived(bool value) { worldReceived = value ? 1 : 0; }
    double GetPingTime() const { return pingTime; }
    void SetPingTime(double ms) { pingTime = ms; }

private:
    int ScriptGetName(lua_State* state);
    int ScriptIsLocal(lua_State* state);
    int ScriptIsHost(lua_State* state);
    int ScriptGetID(lua_State* state);
    int ScriptGetPingTime(lua_State* state);

    Core::SmartPointer<Input::Keyboard> networkKeyboard;
    Core::SmartPointer<Input::Mouse> networkMouse;
    std::string name;
    uint32_t id = 0;
    uint8_t isLocal = 0;
    uint8_t isHost = 0;
    Network::NetAddress address;
    uint8_t worldReceived = 0;
    double pingTime = 0.0;
};

class QwGroup : public Core::Object {
public:
    static constexpr const char* kScriptName = "QwGroup";
    static const ScriptMethodEntry scriptMethods[];

    // The id comes from the process-wide group counter.
    QwGroup(const std::string& name, QwPlayer* owner);

    void PushToScript(lua_State* state) override;
    // The number of players.
    size_t GetSize() const override { return players.size(); }

    bool AddPlayer(QwPlayer* player);
    bool RemovePlayer(uint32_t id);
    bool RemovePlayer(const std::string& playerName);
    QwPlayer* FindPlayer(uint32_t id) const;
    QwPlayer* FindPlayer(const std::string& playerName) const;
    QwPlayer* FindPlayer(const Network::NetAddress& address) const;
    bool ContainsPlayer(const QwPlayer* player) const;
    void Clear() { players.clear(); }

    const std::string& GetName() const { return name; }
    uint32_t GetID() const { return id; }
    void SetID(uint32_t value) { id = value; }
    QwPlayer* GetOwner() const { return owner; }
    void SetOwner(QwPlayer* player) { owner = player; }
    std::vector<Core::SmartPointer<QwPlayer>> GetPlayers() const { return players; }

private:
    void Sort();
    int ScriptGetName(lua_State* state);
    int ScriptGetID(lua_State* state);
    int ScriptGetOwner(lua_State* state);
    int ScriptAddPlayer(lua_State* state);
    int ScriptRemovePlayer(lua_State* state);
    int ScriptQueryPlayer(lua_State* state);
    int ScriptGetSize(lua_State* state);

    std::string name;
    uint32_t id;
    Core::SmartPointer<QwPlayer> owner;
    std::vector<Core::SmartPointer<QwPlayer>> players;
};

// One session heard on the LAN.
class QwBroadcast {
public:
    static constexpr const char* kScriptName = "QwBroadcast";
    static const ScriptMethodEntry scriptMethods[];

    explicit QwBroadcast(const Announcement& announcement);
    virtual ~QwBroadcast() = default;
    virtual ScriptObject* GetScript() { return nullptr; }
    // A copy owned by the script, freed by Lua's collector.
    virtual void PushToScript(lua_State* state);
    // The copy a script holds at that index, or null.
    static QwBroadcast* FromScript(lua_State* state, int index);
    // Copies pushed to scripts and not yet collected.
    static uint32_t GetLiveScriptCopies();

    const std::string& GetHostName() const { return hostName; }
    const std::string& GetNetworkID() const { return networkID; }
    const Network::NetAddress& GetAddress() const { return address; }
    uint32_t GetMaximumPlayers() const { return maximumPlayers; }
    uint32_t GetCurrentPlayers() const { return currentPlayers; }
    float GetAge() const { return age; }
    void SetAge(float seconds) { age = seconds; }
    bool IsPasswordProtected() const { return passwordProtected != 0; }

private:
    int ScriptGetNetworkID(lua_State* state);
    int ScriptGetHostName(lua_State* state);
    int ScriptGetSessionMaxPlayers(lua_State* state);
    int ScriptGetSessionPlayersNumber(lua_State* state);
    int ScriptIsPasswordProtected(lua_State* state);

    std::string hostName;
    std::string networkID;
    Network::NetAddress address;
    uint32_t maximumPlayers = 0;
    uint32_t currentPlayers = 0;
    float age = 0.0f;
    uint8_t passwordProtected = 0;
};

// A per-object holder of components; it has no behaviour of its own.
class QwComponentManager : public Core::Object {
public:
    std::vector<Core::SmartPointer<Core::Object>> components;
};

// ---- Messages to the application ----------------------------------------------------

enum NetMessageKind : uint32_t {
    kNetHosted = 0,
    kNetJoined = 1,
    kNetJoinRequest = 2,
    kNetJoinResult = 3,
    kNetPlayerJoined = 4,
    kNetPlayerLeft = 5,
    kNetText = 6,
    kNetData = 7,
    kNetSessionEnded = 8,
};

class NetMessage : public Core::Object {
public:
    explicit NetMessage(uint32_t kind) : kind(kind) {}
    uint32_t GetKind() const { return kind; }

private:
    uint32_t kind;
};

class NetSessionMessage : public NetMessage {
public:
    NetSessionMessage(uint32_t kind, const Network::NetAddress& address) : NetMessage(kind), address(address) {}
    const Network::NetAddress& GetAddress() const { return address; }

private:
    Network::NetAddress address;
};

class NetPlayerMessage : public NetMessage {
public:
    NetPlayerMessage(uint32_t kind, QwPlayer* player) : NetMessage(kind), player(player) {}
    QwPlayer* GetPlayer() const { return player; }

private:
    QwPlayer* player;
};

class NetTextMessage : public NetMessage {
public:
    NetTextMessage(const std::string& text, QwPlayer* sender) : NetMessage(kNetText), text(text), sender(sender) {}
    const std::string& GetText() const { return text; }
    QwPlayer* GetSender() const { return sender; }

private:
    std::string text;
    QwPlayer* sender;
};

class NetDataMessage : public NetMessage {
public:
    NetDataMessage(uint32_t kind, uint32_t userValue, uint32_t size, const uint8_t* data, QwPlayer* sender)
        : NetMessage(kind), userValue(userValue), dataSize(size), data(data), sender(sender) {}
    uint32_t GetUserValue() const { return userValue; }
    uint32_t GetDataSize() const { return dataSize; }
    const uint8_t* GetData() const { return data; }
    QwPlayer* GetSender() const { return sender; }

private:
    uint32_t userValue;
    uint32_t dataSize;
    const uint8_t* data;
    QwPlayer* sender;
};

// The application's callback; only its answer to a join request is used.
using NetApplicationCallback = std::function<bool(NetMessage* message)>;

// Whether a script name taken from a network stream may be run: a plain file
// name that exists directly in Resources/Scripts beside the executable.
bool IsRunnableNetworkScript(const std::string& name);

// ---- The network stream --------------------------------------------------------------

// The stream that networked objects are written to and read from. Its object
// form: u8 presence (0 null); class name (u32 length, characters); the
// object's network state.
class NetworkFile : public Core::MemoryFile {
public:
    NetworkFile() = default;
    NetworkFile(const void* data, size_t count) : Core::MemoryFile(data, count) {}

    // Game objects only; anything else reads as null and stops the stream.
    Core::Object* ReadObject() override;
    using Core::MemoryFile::WriteObject;
    virtual void WriteObject(const GameObject* object);
};

// ---- The network ------------------------------------------------------------------

class QwNet {
public:
    static constexpr const char* kScriptName = "QwNet";
    static const ScriptMethodEntry scriptMethods[];

    QwNet();
    virtual ~QwNet();
    QwNet(const QwNet&) = delete;
    QwNet& operator=(const QwNet&) = delete;

    virtual ScriptObject* GetScript() { return nullptr; }
    virtual void PushToScript(lua_State* state);
    virtual void Update(float seconds);

    // The one network whose session runs, or null.
    static QwNet* GetLiveNetwork();
    // The next player id of this process: 1, 2, ...
    static uint32_t NextPlayerId();

    // ---- Session ----------------------------------------------------------------
    bool NetworkStart(bool asHost, NetApplicationCallback callback, const std::string& sessionName,
                      const std::string& password, int32_t pumpMaximumMs, int32_t pumpIdleMs, uint32_t syncRate,
                      uint16_t broadcastPort, uint16_t hostStreamPort);
    bool HostNetworkGame(const std::string& playerName, uint32_t maximumPlayers, int32_t scope, float interval);
    bool JoinNetworkGame(const std::string& playerName, const Network::NetAddress& hostAddress,
                         const std::string& password);
    bool ListenForSessions();
    bool NetworkShutdown();
    bool IsServer() const { return isHost != 0; }
    bool IsHost() const { return IsServer(); }
    bool IsHosting() const { return hosting != 0; }
    bool IsJoined() const { return joined != 0; }
    bool IsNetworkGame() const;
    QwPlayer* GetLocalPlayer() const { return localPlayer; }
    const std::vector<QwBroadcast>& GetSessionList() const { return sessionList; }
    const std::vector<QwBroadcast>& GetBroadcasts() const { return sessionList; }
    float GetSessionTimeOut() const { return sessionTimeOut; }
    const std::string& GetNetworkID() const { return networkID; }
    void SetNetworkID(const std::string& id) { networkID = id; }
    const Network::NetAddress& GetHostAddress() const { return hostAddress; }
    Network::Qw_Session* GetSession() const { return session; }
    uint32_t GetMaximumPlayers() const { return maximumPlayers; }
    // The announcement as it goes out now.
    Announcement BuildAnnouncement() const;

    // ---- Per frame ----------------------------------------------------------------
    void ResetPlayerKeyboards(float seconds = 0.0f);

    // ---- Messages -----------------------------------------------------------------
    bool Send(uint32_t type, const void* data, uint32_t size, QwGroup* group, bool reliable);
    bool SendToPlayer(uint32_t type, const void* data, uint32_t size, QwPlayer* player, bool reliable);
    bool SendTextMessage(bool reliable, const std::string& text, bool echo);
    bool SendTextMessage(bool reliable, const std::string& text, QwGroup* group, bool echo);
    bool SendTextToPlayer(bool reliable, const std::string& text, QwPlayer* player, bool echo);
    bool SendPlayersTo(QwPlayer* player);
    bool AnswerPing();
    void RecordPong(uint32_t playerId, double timeMs);

    // ---- Players and groups -----------------------------------------------------------
    bool AddGroup(QwGroup* group);
    bool RemoveGroup(QwGroup* group);
    QwGroup* GetAllPlayers() const { return allPlayers; }
    const std::vector<Core::SmartPointer<QwGroup>>& GetGroups() const { return groups; }
    QwPlayer* FindPlayer(uint32_t id) const;
    QwPlayer* FindPlayer(const std::string& name) const;
    // A group whose owner is null or the given player (the local player for null).
    QwGroup* FindGroup(uint32_t id, QwPlayer* owner = nullptr) const;
    QwGroup* FindGroup(const std::string& name, QwPlayer* owner = nullptr) const;
    void OnPlayerJoined(QwPlayer* player);
    void OnPlayerLeft(QwPlayer* player);

    // ---- Event callbacks ----------------------------------------------------------------
    static bool HostDispatch(Network::NetEvent* event);
    static bool ClientDispatch(Network::NetEvent* event);

    // ---- Networked objects ----------------------------------------------------------------
    bool AddBaseNetObject(GameObject* object, const std::string& name);
    GameObject* FindBaseNetObject(const std::string& name) const;
    void ClearBaseNetObjects();
    bool AddNetObject(GameObject* object, uint32_t layerIndex, QwPlayer* owner);
    bool RegisterNetObject(GameObject* object);
    bool UnregisterNetObject(GameObject* object);
    bool RemoveNetObject(GameObject* object);
    // Takes the object out of its layer at once and forgets it.
    void EraseNetObject(GameObject* object);
    GameObject* FindNetObject(uint32_t ownerId, uint32_t objectId) const;
    void RemoveNetObjectsControlledBy(QwPlayer* player);
    void RemoveAllNetObjects();
    void SendWorldSnapshot(QwPlayer* player);
    const std::vector<Core::SmartPointer<GameObject>>& GetNetObjects() const { return netObjects; }
    // The sync: message 12, then message 9 for every networked object.
    void SendSync();

private:
    // The fuzz targets drive the dispatchers on a session without sockets.
    friend struct QwNetFuzzAccess;

    bool IsRunningForThisSide() const;
    void AgeSessionList(float seconds);
    void UpdateSessionList(const QwBroadcast& heard);
    void SendPings();
    void RefreshAnnouncement();
    void PumpEvents();
    bool TakeSyncInterval(float seconds);
    void SendInput();
    void EndClientSession();
    void EndHosting();
    void ReleaseLocalPlayer();
    bool SendRecordToOthers(uint32_t type, const QwPlayer& player);
    bool SendFrame(int32_t key, uint32_t type, const void* data, uint32_t size, const Network::NetAddress& to);

    // Dispatch.
    void OnHostEvent(Network::NetEvent& event);
    void OnClientEvent(Network::NetEvent& event);
    void HostData(Network::NetEvent& event);
    void ClientData(Network::NetEvent& event);
    // The player whose address is the event's peer or sender.
    QwPlayer* SenderOf(const Network::NetEvent& event) const;
    void HostJoinRequest(Network::NetEvent& event);
    void HostCreateGroup(QwPlayer& sender, PayloadReader& reader);
    void HostDestroyGroup(QwPlayer& sender, PayloadReader& reader);
    void HostRelay(Network::NetEvent& event, QwPlayer& sender);
    void HostObjectRemoved(Network::NetEvent& event, QwPlayer& sender);
    void ClientJoinReply(Network::NetEvent& event);
    void ClientMessageFrom(Network::NetEvent& event);
    void ClientObjectRemoved(const uint8_t* payload, uint32_t size);
    // A replica from the stream: layer index, base name, network state. False
    // when the stream cannot go on.
    bool ReadReplica(NetworkFile& file);
    void ClientObjectAdded(const uint8_t* payload, uint32_t size);
    void ClientObjectUpdate(const uint8_t* payload, uint32_t size);
    void ClientWorldSnapshot(const uint8_t* payload, uint32_t size);

    // Script methods.
    int ScriptAddBaseNetObject(lua_State* state);
    int ScriptRemoveNetObjectsControlledBy(lua_State* state);
    int ScriptCreateGroup(lua_State* state);
    int ScriptDestroyGroup(lua_State* state);
    int ScriptSendTextMessage(lua_State* state);
    int ScriptSendTextMessageToPlayer(lua_State* state);
    int ScriptQueryPlayer(lua_State* state);
    int ScriptQueryGroup(lua_State* state);
    int ScriptGetSessionPlayers(lua_State* state);
    int ScriptGetSessionPlayersNumber(lua_State* state);
    int ScriptGetLocalPlayer(lua_State* state);
    int ScriptGetBroadcastTimeOut(lua_State* state);

    Network::Qw_Network_Manager manager;
    Network::Qw_Session* session = nullptr;
    NetApplicationCallback callback;
    int32_t pumpIdleMs = 3;
    int32_t pumpMaximumMs = 5;
    uint8_t isHost = 0;
    uint8_t hosting = 0;
    uint8_t joined = 0;
    uint16_t broadcastPort = 3000;
    uint16_t hostStreamPort = 0;
    int32_t announcementScope = 1;
    float announcementInterval = 0.25f;
    uint32_t maximumPlayers = 0;
    uint32_t syncRate = 60;
    float syncInterval = 1.0f / 60.0f;
    float syncTimer = 0.0f;
    std::vector<uint8_t> sendBuffer;
    std::vector<QwBroadcast> sessionList;
    float sessionTimeOut = 0.5f;
    Core::SmartPointer<QwGroup> allPlayers;
    std::vector<Core::SmartPointer<QwGroup>> groups;
    Core::SmartPointer<QwPlayer> localPlayer;
    Network::NetAddress hostAddress;
    std::vector<Core::SmartPointer<GameObject>> netObjects;
    std::vector<Core::SmartPointer<GameObject>> baseNetObjects;
    std::string networkID;
    struct PingRecord {
        uint32_t playerId;
        double sendTimeMs;
    };
    std::vector<PingRecord> pingRecords;
};

}  // namespace Quarrow
