/*
 * Runs a host or client session and keeps the players, groups and heard broadcasts that belong to
 * it. NetworkStart comes first and claims the process-wide live slot; HostNetworkGame or
 * JoinNetworkGame then makes the local player, and NetworkShutdown or the destructor frees the
 * slot. Update, called per frame, sends pings and object state or input, and polls events.
 * Messages leave through SendFrame, from the host to each remote player concerned and from a
 * client to the host alone. OnPlayerJoined and OnPlayerLeft keep the player list, the other peers
 * and the application callback in step.
 */
#include "Quarrow_Network.h"

#include <algorithm>

#include "Core_Core.h"
#include "Internal_Keyboard.h"
#include "Internal_Mouse.h"
#include "Network_Session.h"
#include "Quarrow_Game.h"
#include "Quarrow_GameObject.h"
#include "Quarrow_NetMessages.h"

namespace Quarrow {

namespace {

// Process-wide: the network whose session runs, and the id counters.
QwNet* g_liveNetwork = nullptr;
// Both counters are raised before use, so the first id is 1 and a join request can send 0 for a
// player without one. Shutdown does not reset them: a second game in the same process goes on
// counting.
uint32_t g_playerIdCounter = 0;
uint32_t g_groupIdCounter = 0;

// Socket user value for the sockets polled in the background. The client's stream starts with 0
// instead, because JoinNetworkGame reads the first answer from it directly.
constexpr uint32_t kServedByWorker = 1;
constexpr uint32_t kNonBlocking = 0x40;

// Prefers the running game's device and falls back to the shared one when no Game exists.
Input::Keyboard* GameKeyboard() {
    Game* game = Game::GetInstance();
    return game ? game->GetKeyboard() : Input::Keyboard::GetInstance();
}

Input::Mouse* GameMouse() {
    Game* game = Game::GetInstance();
    return game ? game->GetMouse() : Input::Mouse::GetInstance();
}

}  // namespace

// ---- QwPlayer -----------------------------------------------------------------------

QwPlayer::QwPlayer(const std::string& name, bool isLocal, bool isHost, const Network::NetAddress& address)
    : name(name), isLocal(isLocal ? 1 : 0), isHost(isHost ? 1 : 0), address(address) {}

// A record says nothing of being local, so that flag keeps its default. The address text is
// rebuilt from the received address.
QwPlayer::QwPlayer(const PlayerRecord& record)
    : name(record.name), id(record.id), isHost(record.isHost ? 1 : 0), address(record.address) {
    address.UpdateText();
}

// These four values are what other peers learn of a player; ping time and input devices stay on
// this side.
PlayerRecord QwPlayer::GetRecord() const {
    PlayerRecord record;
    record.id = id;
    record.isHost = isHost;
    record.address = address;
    record.name = name;
    return record;
}

void QwPlayer::WriteRecord(std::vector<uint8_t>& out) const {
    PayloadWriter writer(out);
    GetRecord().Write(writer);
}

// Only a player who is both local and host reads the real keyboard. For others this is the remote
// device, null until CreateRemoteDevices has run; on a client that includes its own local player,
// whose input SendInput takes from GameKeyboard.
Input::Keyboard* QwPlayer::GetKeyboard() const {
    if (isLocal && isHost)
        return GameKeyboard();
    return networkKeyboard;
}

Input::Mouse* QwPlayer::GetMouse() const {
    if (isLocal && isHost)
        return GameMouse();
    return networkMouse;
}

// OnPlayerJoined calls this on a running host for players that are not local.
void QwPlayer::CreateRemoteDevices() {
    networkKeyboard = Input::KeyboardImp::CreateRemote();
    networkMouse = Input::MouseImp::CreateRemote();
}

// ---- QwGroup ------------------------------------------------------------------------

QwGroup::QwGroup(const std::string& name, QwPlayer* owner) : name(name), id(++g_groupIdCounter), owner(owner) {}

// Ids are unique within a group: a second player with a known id is refused even if it is another
// object. The list is kept in ascending id order, so adding id 3 to 1, 2, 5 gives 1, 2, 3, 5.
bool QwGroup::AddPlayer(QwPlayer* player) {
    if (!player || FindPlayer(player->GetID()))
        return false;
    players.emplace_back(player);
    Sort();
    return true;
}

bool QwGroup::RemovePlayer(uint32_t playerId) {
    const auto found = std::find_if(players.begin(), players.end(),
                                    [playerId](const Core::SmartPointer<QwPlayer>& p) { return p->GetID() == playerId; });
    if (found == players.end())
        return false;
    // Drops the group's reference, which may be the last one; a caller that still needs the player
    // must hold its own, as OnPlayerLeft does.
    players.erase(found);
    Sort();
    return true;
}

// Names need not be unique. The first match is removed, which in a sorted list is the one with the
// lowest id.
bool QwGroup::RemovePlayer(const std::string& playerName) {
    QwPlayer* player = FindPlayer(playerName);
    return player && RemovePlayer(player->GetID());
}

QwPlayer* QwGroup::FindPlayer(uint32_t playerId) const {
    for (const Core::SmartPointer<QwPlayer>& player : players) {
        if (player->GetID() == playerId)
            return player;
    }
    return nullptr;
}

QwPlayer* QwGroup::FindPlayer(const std::string& playerName) const {
    for (const Core::SmartPointer<QwPlayer>& player : players) {
        if (player->GetName() == playerName)
            return player;
    }
    return nullptr;
}

QwPlayer* QwGroup::FindPlayer(const Network::NetAddress& address) const {
    for (const Core::SmartPointer<QwPlayer>& player : players) {
        if (player->GetAddress().Equals(address))
            return player;
    }
    return nullptr;
}

// Compares ids, not pointers, so another object with the same id counts as contained.
bool QwGroup::ContainsPlayer(const QwPlayer* player) const { return player && FindPlayer(player->GetID()); }

// Runs only after a player is added or removed. Changing the id of a listed player leaves it in
// its old place until the next such call.
void QwGroup::Sort() {
    std::stable_sort(players.begin(), players.end(),
                     [](const Core::SmartPointer<QwPlayer>& a, const Core::SmartPointer<QwPlayer>& b) {
                         return a->GetID() < b->GetID();
                     });
}

// ---- QwBroadcast --------------------------------------------------------------------

QwBroadcast::QwBroadcast(const Announcement& announcement)
    : hostName(announcement.sessionName),
      networkID(announcement.networkID),
      address(announcement.address),
      maximumPlayers(announcement.maximumPlayers),
      currentPlayers(announcement.currentPlayers),
      passwordProtected(announcement.passwordProtected ? 1 : 0) {}

// ---- QwNet: lifetime ----------------------------------------------------------------

QwNet::QwNet() {
    manager.Init();
    allPlayers = new ("Quarrow_Network", __LINE__) QwGroup("All_Players", nullptr);
    // Peers name "All_Players" by id 1 whatever groups this process made before.
    allPlayers->SetID(1);
    // Stands first in the list, so a lookup by id 1 or by its name finds this group before any
    // later one.
    groups.push_back(allPlayers);
}

QwNet::~QwNet() {
    manager.DestroyAllSessions();
    session = nullptr;
    // Emptied explicitly because someone else may still hold the group; merely dropping this
    // reference would then keep its players alive.
    allPlayers->Clear();
    // Another network may have become the live one, and its slot must not be cleared from here.
    if (g_liveNetwork == this)
        g_liveNetwork = nullptr;
    netObjects.clear();
    baseNetObjects.clear();
    localPlayer = nullptr;
    groups.clear();
    allPlayers = nullptr;
    sessionList.clear();
}

QwNet* QwNet::GetLiveNetwork() { return g_liveNetwork; }

uint32_t QwNet::NextPlayerId() { return ++g_playerIdCounter; }

// The local player alone is not enough: a client has one while its join is still waiting for an
// answer, with joined at 0.
bool QwNet::IsNetworkGame() const { return localPlayer && (isHost ? hosting : joined); }

bool QwNet::IsRunningForThisSide() const { return g_liveNetwork == this && session && IsNetworkGame(); }

// Builds a message of the given type and hands it to the application. Without a callback it builds
// nothing and returns true. The smart pointer keeps the message alive during the call; the callers
// here ignore the result.
template <class Message, class... Arguments>
static bool DeliverTo(const NetApplicationCallback& callback, Arguments&&... arguments) {
    if (!callback)
        return true;
    Core::SmartPointer<Message> message =
        new ("Quarrow_Network", __LINE__) Message(std::forward<Arguments>(arguments)...);
    return callback(message);
}

bool QwNet::NetworkStart(bool asHost, NetApplicationCallback applicationCallback, const std::string& sessionName,
                         const std::string& password, int32_t pumpMaximum, int32_t pumpIdle, uint32_t rate,
                         uint16_t broadcast, uint16_t hostStream) {
    // Only one network can be live in the process. A second start, even on the same object, fails
    // until the first has been shut down.
    if (g_liveNetwork)
        return false;
    // Claimed before the session exists, so each failure path below has to release it again or no
    // later start could succeed.
    g_liveNetwork = this;
    if (!asHost) {
        // A client's session has no password of its own; the one for the host travels in the join
        // request.
        session = manager.CreateSession(sessionName, "", false, &QwNet::ClientDispatch, 0, false, 0, 0, 1);
        if (!session) {
            g_liveNetwork = nullptr;
            return false;
        }
        broadcastPort = broadcast;
        callback = std::move(applicationCallback);
        hostStreamPort = hostStream;
        // A client must be able to hear announcements to start at all. If the port cannot be
        // opened, the new session is destroyed and the slot released.
        if (!session->OpenBroadcastListener(broadcastPort)) {
            manager.DestroySession(session);
            session = nullptr;
            g_liveNetwork = nullptr;
            return false;
        }
        isHost = 0;
    } else {
        session = manager.CreateSession(sessionName, password, !password.empty(), &QwNet::HostDispatch, 0, false, 0,
                                        0, 1);
        if (!session) {
            g_liveNetwork = nullptr;
            return false;
        }
        callback = std::move(applicationCallback);
        isHost = 1;
        broadcastPort = broadcast;
        hostStreamPort = hostStream;
    }
    pumpMaximumMs = pumpMaximum;
    pumpIdleMs = pumpIdle;
    // A rate of 0 is raised to 1 so that the division below holds. A rate of 20 gives an interval
    // of 0.05 seconds.
    syncRate = rate == 0 ? 1 : rate;
    syncInterval = 1.0f / static_cast<float>(syncRate);
    syncTimer = 0.0f;
    return true;
}

Announcement QwNet::BuildAnnouncement() const {
    Announcement announcement;
    // Before the local player exists the host address stands in.
    announcement.address = localPlayer ? localPlayer->GetAddress() : hostAddress;
    announcement.maximumPlayers = maximumPlayers;
    announcement.currentPlayers = static_cast<uint32_t>(allPlayers->GetSize());
    announcement.passwordProtected = session && session->HasPassword() ? 1 : 0;
    announcement.sessionName = session ? session->GetName() : std::string();
    announcement.networkID = networkID;
    return announcement;
}

// Needs a session started as host that is not hosting yet. Each later step undoes the earlier ones
// on failure, and hosting is set only after the last step that can fail.
bool QwNet::HostNetworkGame(const std::string& playerName, uint32_t maximum, int32_t scope, float interval) {
    if (g_liveNetwork != this || !session || !isHost || hosting)
        return false;
    Network::NetAddress bindAddress = session->GetHostAddress();
    bindAddress.SetPort(hostStreamPort);
    if (!session->StartServer(bindAddress, static_cast<int32_t>(maximum)))
        return false;
    maximumPlayers = maximum;
    // Read back after the server has started, so that the datagram socket below is opened on the
    // very address and port the stream server got. Clients can then reach both under one address.
    session->GetSocketLocalAddress(kServerKey, hostAddress);
    hostAddress.UpdateText();
    if (!session->CreateSocket(kHostDatagramKey, Network::kDatagram, hostAddress, kServedByWorker, kNonBlocking)) {
        session->StopServer(false);
        return false;
    }
    announcementScope = scope;
    announcementInterval = interval;
    Announcement announcement = BuildAnnouncement();
    announcement.address = hostAddress;
    // The list is still empty here and would announce 0; the host itself is about to be the first
    // player.
    announcement.currentPlayers = 1;
    std::vector<uint8_t> payload;
    announcement.Write(payload);
    // The interval is given in seconds and passed on in milliseconds: 1.5 becomes 1500.
    if (!session->StartBroadcast(broadcastPort, scope, static_cast<int32_t>(interval * 1000.0f), 0, payload.data(),
                                 static_cast<uint32_t>(payload.size()), 0)) {
        session->CloseSocket(kHostDatagramKey, false);
        session->StopServer(false);
        return false;
    }
    DeliverTo<NetSessionMessage>(callback, kNetHosted, hostAddress);
    // Has to be set before OnPlayerJoined, which treats the player as the host's only while
    // hosting. The application hears first that the game is hosted, then that the local player
    // joined.
    hosting = 1;
    localPlayer = new ("Quarrow_Network", __LINE__) QwPlayer(playerName, true, true, hostAddress);
    localPlayer->SetID(NextPlayerId());
    OnPlayerJoined(localPlayer);
    return true;
}

bool QwNet::JoinNetworkGame(const std::string& playerName, const Network::NetAddress& address,
                            const std::string& password) {
    // The test for a local player also refuses a second join while an earlier one is still under
    // way.
    if (g_liveNetwork != this || !session || isHost || joined || localPlayer)
        return false;
    // The stream is connected first because its local address is then known and is reused for the
    // datagram socket. It gets user value 0 so that the answer can be read by Receive below.
    if (!session->CreateSocket(kClientStreamKey, Network::kStream, Network::NetAddress(), 0, 0) ||
        !session->Connect(kClientStreamKey, address)) {
        session->CloseSocket(kClientStreamKey, true);
        return false;
    }
    Network::NetAddress streamAddress;
    session->GetSocketLocalAddress(kClientStreamKey, streamAddress);
    streamAddress.UpdateText();
    if (!session->CreateSocket(kClientDatagramKey, Network::kDatagram, streamAddress, kServedByWorker, kNonBlocking)) {
        session->CloseSocket(kClientStreamKey, true);
        return false;
    }
    localPlayer = new ("Quarrow_Network", __LINE__) QwPlayer(playerName, true, false, streamAddress);
    // Listed before the host has answered; if the join fails, the lambda below takes the player
    // out again.
    OnPlayerJoined(localPlayer);

    const auto fail = [this]() {
        allPlayers->RemovePlayer(localPlayer->GetID());
        localPlayer = nullptr;
        // Waited for: a join tried again makes the same keys anew.
        session->CloseSocket(kClientDatagramKey, true);
        session->CloseSocket(kClientStreamKey, true);
        return false;
    };
    JoinRequest request;
    request.password = password;
    request.player = localPlayer->GetRecord();
    // Ids are handed out by the host, so the request carries 0.
    request.player.id = 0;
    sendBuffer.clear();
    request.Write(sendBuffer);
    // The address is passed in directly because hostAddress is filled only once the join has
    // succeeded.
    if (!SendFrame(kClientStreamKey, kMessageJoinRequest, sendBuffer.data(), static_cast<uint32_t>(sendBuffer.size()),
                   address))
        return fail();

    // The answer comes on the stream; the wait ends at the configured limit.
    Network::NetEventList events;
    if (!session->Receive(kClientStreamKey, events)) {
        Network::Qw_Session::ClearEventList(events);
        return fail();
    }
    // Nothing in this method sets joined; handling the received events has to do it. An answer
    // that leaves it at 0 counts as a refusal.
    session->DispatchEvents(events);
    Network::Qw_Session::ClearEventList(events);
    if (!joined || !localPlayer)
        return fail();
    // From here on the stream is served like the other sockets. Done only now, so that the answer
    // was left for the Receive call above.
    session->SetSocketUserValue(kClientStreamKey, kServedByWorker);
    hostAddress = address;
    hostAddress.UpdateText();
    DeliverTo<NetSessionMessage>(callback, kNetJoined, hostAddress);
    return true;
}

bool QwNet::ListenForSessions() {
    return g_liveNetwork == this && session && session->OpenBroadcastListener(broadcastPort);
}

bool QwNet::NetworkShutdown() {
    if (g_liveNetwork != this)
        return false;
    // The objects are let go while the session still exists, and the live slot is freed only after
    // the session is destroyed.
    baseNetObjects.clear();
    netObjects.clear();
    manager.DestroySession(session);
    session = nullptr;
    g_liveNetwork = nullptr;
    // Nothing of the ended session stays: hosting again or joining starts clean.
    localPlayer = nullptr;
    hosting = 0;
    joined = 0;
    allPlayers->Clear();
    // Shrinks the list to the built-in group, so groups added during the session are forgotten
    // while id 1 stays valid.
    groups.assign(1, allPlayers);
    sessionList.clear();
    pingRecords.clear();
    return true;
}

// ---- QwNet: per frame ------------------------------------------------------------------

void QwNet::ResetPlayerKeyboards(float) {
    for (const Core::SmartPointer<QwPlayer>& player : allPlayers->GetPlayers()) {
        // On the host the local player's keyboard is the real device, which is not reset here.
        if (isHost && player == localPlayer)
            continue;
        // Null for players without remote devices, as on a client.
        if (Input::Keyboard* keyboard = player->GetKeyboard())
            keyboard->Reset();
    }
}

void QwNet::Update(float seconds) {
    if (g_liveNetwork != this || !session)
        return;
    syncTimer += seconds;
    // Runs even when no game is hosted or joined, so a client that is only browsing also loses
    // sessions that have gone silent.
    AgeSessionList(seconds);
    if (isHost) {
        SendPings();
        if (hosting)
            RefreshAnnouncement();
        PumpEvents();
        // TakeSyncInterval stands first in the condition so that the timer is drained even while
        // nothing is hosted. The other way round it would pile up and send at once when hosting
        // begins.
        if (TakeSyncInterval(seconds) && hosting)
            SendSync();
    } else {
        if (TakeSyncInterval(seconds) && localPlayer && joined)
            SendInput();
        PumpEvents();
    }
}

// Entries go when their age reaches the time-out, not only when it passes it. With a limit of 5
// seconds, one aged 4.9 is dropped after a frame of 0.1 or more.
void QwNet::AgeSessionList(float seconds) {
    for (QwBroadcast& heard : sessionList)
        heard.SetAge(heard.GetAge() + seconds);
    sessionList.erase(std::remove_if(sessionList.begin(), sessionList.end(),
                                     [this](const QwBroadcast& heard) { return heard.GetAge() >= sessionTimeOut; }),
                      sessionList.end());
}

void QwNet::UpdateSessionList(const QwBroadcast& heard) {
    for (QwBroadcast& known : sessionList) {
        // The address identifies a session: a repeated announcement replaces the old data and
        // restarts its age, so a changed name or player count does not make a second entry.
        if (known.GetAddress().Equals(heard.GetAddress())) {
            known = heard;
            known.SetAge(0.0f);
            return;
        }
    }
    sessionList.push_back(heard);
}

// True at most once per call. What is left over carries on, but is capped at the length of this
// frame, so a long stall causes no burst. With interval 0.1, a frame of 0.35 leaves 0.25; the next
// frame of 0.02 makes 0.27, takes 0.1, and cuts the remaining 0.17 to 0.02.
bool QwNet::TakeSyncInterval(float seconds) {
    if (syncTimer < syncInterval)
        return false;
    syncTimer -= syncInterval;
    if (syncTimer > seconds)
        syncTimer = seconds;
    return true;
}

void QwNet::PumpEvents() {
    if (session)
        session->PollEvents(static_cast<uint32_t>(pumpMaximumMs), static_cast<uint32_t>(pumpIdleMs), nullptr,
                            nullptr);
}

void QwNet::SendPings() {
    // Cleared before the check, so no records outlive the hosting they belong to. Each round
    // starts a new set.
    pingRecords.clear();
    if (!localPlayer || !hosting)
        return;
    std::vector<uint8_t> payload;
    PayloadWriter(payload).WriteU32(localPlayer->GetID());
    for (const Core::SmartPointer<QwPlayer>& player : allPlayers->GetPlayers()) {
        if (player->IsLocal())
            continue;
        pingRecords.push_back({player->GetID(), Core::GetTime()});
        // The payload is one 32-bit id, hence 4 bytes; the same buffer serves every player.
        SendFrame(kHostDatagramKey, kMessagePing, payload.data(), 4, player->GetAddress());
    }
}

// The ping is the given time less the send time on record: sent at 1000 and answered at 1045 gives
// 45. A listed player without a record gets 0, and an unknown id is ignored.
void QwNet::RecordPong(uint32_t playerId, double timeMs) {
    QwPlayer* player = FindPlayer(playerId);
    if (!player)
        return;
    for (const PingRecord& record : pingRecords) {
        if (record.playerId == playerId) {
            player->SetPingTime(timeMs - record.sendTimeMs);
            return;
        }
    }
    player->SetPingTime(0.0);
}

// Repeated each frame while hosting, so the running broadcast carries the current player count
// without being restarted.
void QwNet::RefreshAnnouncement() {
    sendBuffer.clear();
    BuildAnnouncement().Write(sendBuffer);
    session->SetBroadcastData(sendBuffer.data(), static_cast<uint32_t>(sendBuffer.size()));
}

void QwNet::SendSync() {
    std::string levelName;
    if (Game* game = Game::GetInstance()) {
        if (Level* level = game->GetCurrentLevel())
            levelName = level->GetName();
    }
    // The terminating zero is sent too, so without a level the message is a single zero byte, not
    // an empty one.
    Send(kMessageLevelName, levelName.c_str(), static_cast<uint32_t>(levelName.size() + 1), nullptr, false);
    // The size of the whole list, written into every update. Objects without an identity are
    // counted although they are skipped below.
    const uint32_t count = static_cast<uint32_t>(netObjects.size());
    // The list may change under a script hook; each object is held for its turn.
    const std::vector<Core::SmartPointer<GameObject>> objects = netObjects;
    for (const Core::SmartPointer<GameObject>& object : objects) {
        NetObjectID* identity = object->GetNetworkIdentity();
        if (!identity)
            continue;
        NetworkFile file;
        // Each update starts with the list size, the owner id and the object id; what
        // NetworkSyncSend writes follows.
        file << count << identity->GetOwnerID() << identity->GetObjectID();
        object->SetNetworkStream(&file);
        object->NetworkSyncSend(file);
        // The stream is a local of this loop, so the object must let go of it before the turn
        // ends.
        object->SetNetworkStream(nullptr);
        Send(kMessageObjectUpdate, file.GetData(), static_cast<uint32_t>(file.GetSize()), nullptr, false);
    }
}

// Sends keyboard and mouse as separate messages, each made of the player's id followed by the raw
// device state. The unreliable path is used, as the next interval brings fresh state anyway.
void QwNet::SendInput() {
    sendBuffer.clear();
    PayloadWriter writer(sendBuffer);
    writer.WriteU32(localPlayer->GetID());
    Input::Keyboard* keyboard = GameKeyboard();
    // With no key down no keyboard message goes out.
    if (keyboard && keyboard->AnyKey()) {
        const uint8_t* state = nullptr;
        uint32_t size = 0;
        keyboard->GetState(state, size);
        if (state && size > 0) {
            writer.WriteBytes(state, size);
            Send(kMessageKeyboard, sendBuffer.data(), static_cast<uint32_t>(sendBuffer.size()), nullptr, false);
        }
    }
    if (Input::Mouse* mouse = GameMouse()) {
        const uint8_t* state = nullptr;
        uint32_t size = 0;
        mouse->GetState(state, size);
        if (state && size > 0) {
            // Keeps the 4 bytes of the player id and cuts off any keyboard state. The writer
            // refers to this same buffer, so the mouse state is appended right after the id.
            sendBuffer.resize(4);
            writer.WriteBytes(state, size);
            Send(kMessageMouse, sendBuffer.data(), static_cast<uint32_t>(sendBuffer.size()), nullptr, false);
        }
    }
}

// ---- QwNet: sending -----------------------------------------------------------------------

bool QwNet::SendFrame(int32_t key, uint32_t type, const void* data, uint32_t size, const Network::NetAddress& to) {
    return session && session->Send(key, static_cast<int32_t>(type), data, size, to, nullptr);
}

// The host sends to the remote members of the group, or to all players when group is null; a
// client always sends to the host, whatever the group. Reliable chooses the stream, otherwise the
// datagram socket. A group without remote members yields true, as nothing failed.
bool QwNet::Send(uint32_t type, const void* data, uint32_t size, QwGroup* group, bool reliable) {
    if (g_liveNetwork != this || !session)
        return false;
    if (isHost && hosting) {
        bool allSent = true;
        for (const Core::SmartPointer<QwPlayer>& player : (group ? group : allPlayers.Get())->GetPlayers()) {
            if (player->IsLocal())
                continue;
            // SendFrame stands left of && so that it runs for each player; with the operands
            // swapped, one failure would stop the sending to everyone after it.
            allSent = SendFrame(reliable ? kServerKey : kHostDatagramKey, type, data, size, player->GetAddress()) &&
                      allSent;
        }
        return allSent;
    }
    if (!isHost && joined)
        return SendFrame(reliable ? kClientStreamKey : kClientDatagramKey, type, data, size, hostAddress);
    return false;
}

// On a client the player is not used for addressing, since everything goes to the host. That is
// why SendTextToPlayer also puts the recipient's id into the payload.
bool QwNet::SendToPlayer(uint32_t type, const void* data, uint32_t size, QwPlayer* player, bool reliable) {
    if (g_liveNetwork != this || !session)
        return false;
    if (isHost && hosting) {
        return player &&
               SendFrame(reliable ? kServerKey : kHostDatagramKey, type, data, size, player->GetAddress());
    }
    if (!isHost && joined)
        return SendFrame(reliable ? kClientStreamKey : kClientDatagramKey, type, data, size, hostAddress);
    return false;
}

// The layout is sender id, then group id or recipient id, then the text.
static std::vector<uint8_t> TextPayload(uint32_t senderId, uint32_t groupId, const std::string& text) {
    std::vector<uint8_t> payload;
    PayloadWriter writer(payload);
    writer.WriteU32(senderId);
    writer.WriteU32(groupId);
    writer.WriteString(text);
    return payload;
}

bool QwNet::SendTextMessage(bool reliable, const std::string& text, bool echo) {
    return SendTextMessage(reliable, text, allPlayers, echo);
}

bool QwNet::SendTextMessage(bool reliable, const std::string& text, QwGroup* group, bool echo) {
    if (!localPlayer || !group)
        return false;
    const std::vector<uint8_t> payload = TextPayload(localPlayer->GetID(), group->GetID(), text);
    const bool sent = Send(kMessageText, payload.data(), static_cast<uint32_t>(payload.size()), group, reliable);
    // The echo shows the sender its own text. It is needed because Send skips the local player,
    // and it is held back if any recipient could not be reached.
    if (sent && echo)
        DeliverTo<NetTextMessage>(callback, text, localPlayer.Get());
    return sent;
}

bool QwNet::SendTextToPlayer(bool reliable, const std::string& text, QwPlayer* player, bool echo) {
    if (!localPlayer || !player)
        return false;
    // The player's id stands in the group field.
    const std::vector<uint8_t> payload = TextPayload(localPlayer->GetID(), player->GetID(), text);
    const bool sent = SendToPlayer(kMessageText, payload.data(), static_cast<uint32_t>(payload.size()), player, reliable);
    if (sent && echo)
        DeliverTo<NetTextMessage>(callback, text, localPlayer.Get());
    return sent;
}

// Goes to whoever is listed at the time, so the caller's order decides who hears of it:
// OnPlayerJoined calls it before adding the player and OnPlayerLeft after removing it, so neither
// is told about itself.
bool QwNet::SendRecordToOthers(uint32_t type, const QwPlayer& player) {
    std::vector<uint8_t> record;
    player.WriteRecord(record);
    bool allSent = true;
    for (const Core::SmartPointer<QwPlayer>& other : allPlayers->GetPlayers()) {
        if (!other->IsLocal())
            allSent = SendFrame(kServerKey, type, record.data(), static_cast<uint32_t>(record.size()),
                                other->GetAddress()) &&
                      allSent;
    }
    return allSent;
}

// Brings one player up to date with a joined message for each listed player, the host's own
// included. One failed send does not stop the rest but makes the result false.
bool QwNet::SendPlayersTo(QwPlayer* player) {
    if (!hosting || !player)
        return false;
    bool allSent = true;
    for (const Core::SmartPointer<QwPlayer>& known : allPlayers->GetPlayers()) {
        std::vector<uint8_t> record;
        known->WriteRecord(record);
        allSent = SendFrame(kServerKey, kMessagePlayerJoined, record.data(), static_cast<uint32_t>(record.size()),
                            player->GetAddress()) &&
                  allSent;
    }
    return allSent;
}

// A client's reply to a ping, carrying its own id so that the host can find the matching record.
bool QwNet::AnswerPing() {
    if (!localPlayer)
        return false;
    std::vector<uint8_t> payload;
    PayloadWriter(payload).WriteU32(localPlayer->GetID());
    return SendFrame(kClientDatagramKey, kMessagePong, payload.data(), 4, hostAddress);
}

// ---- QwNet: players and groups -------------------------------------------------------------

QwPlayer* QwNet::FindPlayer(uint32_t id) const { return allPlayers->FindPlayer(id); }

QwPlayer* QwNet::FindPlayer(const std::string& name) const { return allPlayers->FindPlayer(name); }

// A group without an owner matches for everyone. One with an owner matches only the wanted player,
// which is the local one when none is given; if that is missing too, only ownerless groups can be
// found.
QwGroup* QwNet::FindGroup(uint32_t id, QwPlayer* owner) const {
    QwPlayer* wanted = owner ? owner : localPlayer.Get();
    for (const Core::SmartPointer<QwGroup>& group : groups) {
        if (group->GetID() == id && (!group->GetOwner() || group->GetOwner() == wanted))
            return group;
    }
    return nullptr;
}

QwGroup* QwNet::FindGroup(const std::string& name, QwPlayer* owner) const {
    QwPlayer* wanted = owner ? owner : localPlayer.Get();
    for (const Core::SmartPointer<QwGroup>& group : groups) {
        if (group->GetName() == name && (!group->GetOwner() || group->GetOwner() == wanted))
            return group;
    }
    return nullptr;
}

// The host just lists the group. A client first makes itself the owner and announces the group,
// and lists it only when that send worked, so the host is told before it counts here.
bool QwNet::AddGroup(QwGroup* group) {
    if (!group || !localPlayer || !IsRunningForThisSide())
        return false;
    if (!isHost) {
        group->SetOwner(localPlayer);
        // Checked after the owner is set, so a group refused for being empty keeps its new owner.
        if (group->GetSize() == 0)
            return false;
        sendBuffer.clear();
        PayloadWriter writer(sendBuffer);
        writer.WriteU32(localPlayer->GetID());
        writer.WriteU32(group->GetID());
        writer.WriteString(group->GetName());
        // Member ids run to the end of the payload with no count in front. For two members they
        // take the last 8 bytes.
        for (const Core::SmartPointer<QwPlayer>& member : group->GetPlayers())
            writer.WriteU32(member->GetID());
        if (!Send(kMessageCreateGroup, sendBuffer.data(), static_cast<uint32_t>(sendBuffer.size()), nullptr, true))
            return false;
    }
    groups.emplace_back(group);
    return true;
}

bool QwNet::RemoveGroup(QwGroup* group) {
    // The built-in group cannot be removed; sending to everyone and finding players both depend on
    // it.
    if (!group || !localPlayer || !IsRunningForThisSide() || group == allPlayers.Get())
        return false;
    if (!isHost) {
        std::vector<uint8_t> payload;
        PayloadWriter writer(payload);
        writer.WriteU32(localPlayer->GetID());
        writer.WriteU32(group->GetID());
        if (!Send(kMessageDestroyGroup, payload.data(), static_cast<uint32_t>(payload.size()), nullptr, true))
            return false;
    }
    // Compares pointers, so another group with the same id stays. Removing a group that is not
    // listed changes nothing and still returns true.
    groups.erase(std::remove_if(groups.begin(), groups.end(),
                                [group](const Core::SmartPointer<QwGroup>& held) { return held.Get() == group; }),
                 groups.end());
    return true;
}

void QwNet::OnPlayerJoined(QwPlayer* player) {
    if (g_liveNetwork != this || !player)
        return;
    // The client takes the host's address from its own connection, not from the record, as that is
    // the address it actually reaches the host by.
    if (!isHost && player->IsHost()) {
        Network::NetAddress peer;
        if (session->GetSocketPeerAddress(kClientStreamKey, peer)) {
            peer.UpdateText();
            player->SetAddress(peer);
        }
    }
    if (isHost && hosting) {
        if (!player->IsLocal())
            player->CreateRemoteDevices();
        // Must precede AddPlayer, or the new player would be sent its own record. For the host's
        // own player the list is still empty and nothing goes out.
        SendRecordToOthers(kMessagePlayerJoined, *player);
    }
    allPlayers->AddPlayer(player);
    DeliverTo<NetPlayerMessage>(callback, kNetPlayerJoined, player);
}

void QwNet::OnPlayerLeft(QwPlayer* player) {
    if (g_liveNetwork != this || !player)
        return;
    // Keeps the player alive to the end of the method, since the list and localPlayer may give up
    // the last other references on the way.
    const Core::SmartPointer<QwPlayer> held = player;
    // The application is told while the player is still listed and can be looked up.
    DeliverTo<NetPlayerMessage>(callback, kNetPlayerLeft, player);
    allPlayers->RemovePlayer(player->GetID());
    if (isHost && hosting)
        SendRecordToOthers(kMessagePlayerLeft, *player);
    // For a leaving local client this ends the session and sets joined to 0, so the host branch
    // below does not end it twice.
    if (player == localPlayer.Get()) {
        if (joined)
            EndClientSession();
        ReleaseLocalPlayer();
    }
    // The host's departure ends the game for everyone. On a client it closes the client session;
    // on the host itself, hosting is still set here and EndHosting does the work.
    if (player->IsHost()) {
        if (joined) {
            EndClientSession();
            ReleaseLocalPlayer();
        }
        if (hosting)
            EndHosting();
    }
}

// Closes the client's sockets but keeps the session object and the live slot, so a new join can
// follow without NetworkStart. The application hears of the end before the player list is emptied.
void QwNet::EndClientSession() {
    joined = 0;
    session->CloseSocket(kClientStreamKey, false);
    session->CloseSocket(kClientDatagramKey, false);
    DeliverTo<NetSessionMessage>(callback, kNetSessionEnded, hostAddress);
    allPlayers->Clear();
}

void QwNet::EndHosting() {
    // Cleared first, so that sends tried from the application's callback below are refused instead
    // of using closed sockets.
    hosting = 0;
    session->CloseSocket(kServerKey, false);
    session->CloseSocket(kHostDatagramKey, false);
    DeliverTo<NetSessionMessage>(callback, kNetSessionEnded, hostAddress);
    allPlayers->Clear();
    // The server is stopped last, after its sockets are closed and the players let go. The session
    // stays, so HostNetworkGame can be called again.
    ReleaseLocalPlayer();
    session->StopServer(false);
}

void QwNet::ReleaseLocalPlayer() { localPlayer = nullptr; }

}  // namespace Quarrow
