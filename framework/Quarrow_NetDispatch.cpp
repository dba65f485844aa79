// The host's and the client's handling of the application messages. Nothing
// from the network is trusted: every payload is read within its length, and a
// message that does not parse, or that claims another player's identity, is
// dropped without changing anything.

#include "Core_Core.h"
#include "Network_Packet.h"
#include "Network_Session.h"
#include "Quarrow_Game.h"
#include "Quarrow_GameObject.h"
#include "Quarrow_NetMessages.h"
#include "Quarrow_Network.h"

namespace Quarrow {

namespace {

// Without a live network the packet is freed here, as nobody else will.
bool NoNetwork(Network::NetEvent* event) {
    // False means the event was not dispatched; with a live network the answer is true even for
    // events that are then dropped. A null event, or one of another kind, has no packet to free
    // here.
    if (event && event->kind == Network::kData) {
        Network::FreePacket(event->packet);
        event->DetachPacket();
    }
    return false;
}

// Keyboard records of a message 14: whole 12-byte records naming the 256 keys.
bool ValidKeyboardState(const uint8_t* state, uint32_t size) {
    // With 12-byte records, 24 bytes hold keys at offsets 8 and 20, while 30 bytes fail because 6
    // are left over. An empty state passes. The keys are checked before SetState sees a record, so
    // one bad key drops the whole message.
    if (size % Input::Keyboard::kStateRecordSize != 0)
        return false;
    for (uint32_t offset = 0; offset < size; offset += Input::Keyboard::kStateRecordSize) {
        PayloadReader reader(state + offset + 8, 4);
        int32_t virtualKey = 0;
        if (!reader.ReadI32(virtualKey) || virtualKey < 0 || virtualKey > 255)
            return false;
    }
    return true;
}

// Builds the message and returns the callback's answer. Without a callback the answer is true, so
// HostJoinRequest accepts a join that nobody is there to refuse. The smart pointer keeps the
// message alive during the call.
template <class Message, class... Arguments>
bool Tell(const NetApplicationCallback& callback, Arguments&&... arguments) {
    if (!callback)
        return true;
    Core::SmartPointer<Message> message =
        new ("Quarrow_Network", __LINE__) Message(std::forward<Arguments>(arguments)...);
    return callback(message);
}

}  // namespace

bool QwNet::HostDispatch(Network::NetEvent* event) {
    QwNet* network = GetLiveNetwork();
    if (!network || !event)
        return NoNetwork(event);
    network->OnHostEvent(*event);
    return true;
}

bool QwNet::ClientDispatch(Network::NetEvent* event) {
    QwNet* network = GetLiveNetwork();
    if (!network || !event)
        return NoNetwork(event);
    network->OnClientEvent(*event);
    return true;
}

// Players are matched by the address the event came from. The local player is left out, so an
// event from the network cannot act in its name.
QwPlayer* QwNet::SenderOf(const Network::NetEvent& event) const {
    QwPlayer* player = allPlayers->FindPlayer(event.address);
    return player && !player->IsLocal() ? player : nullptr;
}

// ---- Host ------------------------------------------------------------------------------

void QwNet::OnHostEvent(Network::NetEvent& event) {
    // A closed server socket takes the local player out. A closed connection takes out the player
    // at its address, and one whose player has not joined is ignored.
    switch (event.kind) {
        case Network::kData:
            HostData(event);
            break;
        case Network::kSocketClosed:
            if (event.key == kServerKey && localPlayer)
                OnPlayerLeft(localPlayer);
            break;
        case Network::kConnectionClosed:
            if (QwPlayer* player = SenderOf(event))
                OnPlayerLeft(player);
            break;
        default:
            break;
    }
}

void QwNet::HostData(Network::NetEvent& event) {
    if (!hosting)
        return;
    // Join requests are handled first because their sender has no player yet and would fail the
    // lookup below.
    if (event.tag == kMessageJoinRequest) {
        HostJoinRequest(event);
        return;
    }
    // Everything else comes from a player of the session, named by its address.
    QwPlayer* sender = SenderOf(event);
    if (!sender)
        return;
    // Keeps the sender alive should a handler or callback drop the session's reference to it.
    const Core::SmartPointer<QwPlayer> held = sender;
    PayloadReader reader(event.payload, event.payloadLength);
    uint32_t claimedId = 0;
    // Each message but the join request opens with its sender's ID. The reader now stands behind
    // it, and the group handlers and input cases carry on from there, while HostRelay gets the
    // event and reads from the start again.
    if (!reader.ReadU32(claimedId) || claimedId != sender->GetID())
        return;
    switch (event.tag) {
        case kMessageCreateGroup:
            HostCreateGroup(*sender, reader);
            break;
        case kMessageDestroyGroup:
            HostDestroyGroup(*sender, reader);
            break;
        case kMessageObjectRemoved:
            HostObjectRemoved(event, *sender);
            break;
        case kMessageText:
        case kMessageData:
            HostRelay(event, *sender);
            break;
        case kMessageKeyboard:
            if (ValidKeyboardState(reader.GetCurrent(), reader.GetBytesLeft())) {
                if (Input::Keyboard* keyboard = sender->GetKeyboard())
                    keyboard->SetState(reader.GetCurrent(), reader.GetBytesLeft());
            }
            break;
        case kMessageMouse:
            if (reader.GetBytesLeft() == Input::Mouse::kStateSize) {
                if (Input::Mouse* mouse = sender->GetMouse())
                    mouse->SetState(reader.GetCurrent(), reader.GetBytesLeft());
            }
            break;
        case kMessageLevelReady:
            // Level-ready and pong carry nothing after the ID, so extra bytes drop them.
            if (reader.GetBytesLeft() == 0)
                SendWorldSnapshot(sender);
            break;
        case kMessagePong:
            if (reader.GetBytesLeft() == 0)
                RecordPong(sender->GetID(), Core::GetTime());
            break;
        default:
            break;
    }
}

// Checks room, password, a free ID and then the callback's consent; each failure sends its own
// code and stops before OnPlayerJoined. One int32 serves both outcomes: ClientJoinReply takes a
// negative value as a refusal and another as the new ID, so the codes must be negative and IDs at
// most 2147483647.
void QwNet::HostJoinRequest(Network::NetEvent& event) {
    JoinRequest request;
    // A connection whose player has joined already asks nothing more.
    if (SenderOf(event) || !request.Read(event.payload, event.payloadLength))
        return;
    const auto reply = [this, &event](int32_t answer) {
        std::vector<uint8_t> payload;
        PayloadWriter(payload).WriteI32(answer);
        SendFrame(event.key, kMessageJoinReply, payload.data(), 4, event.address);
    };
    if (allPlayers->GetSize() >= maximumPlayers) {
        reply(kJoinSessionFull);
        return;
    }
    if (session->HasPassword() && !ConstantTimeEquals(request.password, session->GetPassword())) {
        reply(kJoinWrongPassword);
        return;
    }
    // The player is where its connection comes from, whatever the record says.
    request.player.address = event.address;
    // A joiner cannot declare itself the host. Its ID, too, comes from NextPlayerId and not from
    // the record.
    request.player.isHost = 0;
    const Core::SmartPointer<QwPlayer> player = new ("Quarrow_Network", __LINE__) QwPlayer(request.player);
    player->SetID(NextPlayerId());
    if (allPlayers->FindPlayer(player->GetID())) {
        reply(kJoinIdTaken);
        return;
    }
    if (!Tell<NetPlayerMessage>(callback, kNetJoinRequest, player.Get())) {
        reply(kJoinRefused);
        return;
    }
    // The reply has to go first: the client drops player messages until the reply has set joined.
    reply(static_cast<int32_t>(player->GetID()));
    SendPlayersTo(player);
    OnPlayerJoined(player);
}

void QwNet::HostCreateGroup(QwPlayer& sender, PayloadReader& reader) {
    uint32_t groupId = 0;
    std::string name;
    // The rest must be whole member IDs: 12 bytes are 3 members, while 10 bytes drop the message.
    // This lets the loop below end exactly at the last byte.
    if (!reader.ReadU32(groupId) || !reader.ReadString(name) || reader.GetBytesLeft() % 4 != 0)
        return;
    const Core::SmartPointer<QwGroup> group = new ("Quarrow_Network", __LINE__) QwGroup(name, &sender);
    group->SetID(groupId);
    uint32_t memberId = 0;
    while (reader.ReadU32(memberId)) {
        if (QwPlayer* member = FindPlayer(memberId))
            group->AddPlayer(member);
    }
    groups.push_back(group);
}

void QwNet::HostDestroyGroup(QwPlayer& sender, PayloadReader& reader) {
    uint32_t groupId = 0;
    if (!reader.ReadU32(groupId) || reader.GetBytesLeft() != 0)
        return;
    // Group IDs are sent in by the players, so the lookup takes the sender as well as the ID.
    if (QwGroup* group = FindGroup(groupId, &sender))
        RemoveGroup(group);
}

// Checks the whole message before forwarding, then sends the payload on unchanged, so receivers
// read the same fields as here. HostData has already matched the sender's ID, which is read again
// to step over it. A data message is four uint32 fields and then its bytes: a dataSize of 5 needs
// a payload of 21.
void QwNet::HostRelay(Network::NetEvent& event, QwPlayer& sender) {
    PayloadReader reader(event.payload, event.payloadLength);
    uint32_t senderId = 0;
    uint32_t groupId = 0;
    std::string text;
    uint32_t userValue = 0;
    uint32_t dataSize = 0;
    reader.ReadU32(senderId);
    if (!reader.ReadU32(groupId))
        return;
    if (event.tag == kMessageText) {
        if (!reader.ReadString(text) || reader.GetBytesLeft() != 0)
            return;
    } else if (!reader.ReadU32(userValue) || !reader.ReadU32(dataSize) || dataSize != reader.GetBytesLeft()) {
        return;
    }
    QwGroup* group = FindGroup(groupId, &sender);
    if (!group)
        return;
    // Keeps the group usable for the membership test after Send, even if the session's list lets
    // go of it meanwhile.
    const Core::SmartPointer<QwGroup> held = group;
    Send(static_cast<uint32_t>(event.tag), event.payload, event.payloadLength, group, true);
    // The host's own application is told when the local player belongs to the group.
    if (!localPlayer || !group->ContainsPlayer(localPlayer))
        return;
    if (event.tag == kMessageText)
        Tell<NetTextMessage>(callback, text, &sender);
    else
        Tell<NetDataMessage>(callback, kNetData, userValue, dataSize, dataSize ? reader.GetCurrent() : nullptr,
                             &sender);
}

// ---- Client ----------------------------------------------------------------------------

void QwNet::OnClientEvent(Network::NetEvent& event) {
    if (event.kind == Network::kSocketClosed) {
        // A stream of a failed join closes late: while key 3 is open, the
        // event is about an earlier socket.
        Network::NetAddress open;
        if (event.key == kClientStreamKey && localPlayer && !session->GetSocketLocalAddress(kClientStreamKey, open))
            OnPlayerLeft(localPlayer);
        return;
    }
    if (event.kind != Network::kData)
        return;
    if (event.tag == kMessageAnnouncement) {
        Announcement announcement;
        if (event.key == kListenerKey && !joined && announcement.Read(event.payload, event.payloadLength))
            UpdateSessionList(QwBroadcast(announcement));
        return;
    }
    // Everything else comes from the host: its stream, or its datagram address.
    const bool fromHost = event.key == kClientStreamKey ||
                          (event.key == kClientDatagramKey && joined && event.address.Equals(hostAddress));
    // Before the join is complete just the stream qualifies, so a join reply cannot come in as a
    // datagram.
    if (fromHost)
        ClientMessageFrom(event);
}

// Apart from the join reply, each message is dropped until joined is set, and those parsed here
// must use up their payload exactly.
void QwNet::ClientMessageFrom(Network::NetEvent& event) {
    PayloadReader reader(event.payload, event.payloadLength);
    switch (event.tag) {
        case kMessageJoinReply:
            ClientJoinReply(event);
            break;
        case kMessagePlayerJoined: {
            PlayerRecord record;
            // A player already known by that ID is not added twice.
            if (!joined || !record.Read(reader) || reader.GetBytesLeft() != 0 || FindPlayer(record.id))
                return;
            OnPlayerJoined(Core::SmartPointer<QwPlayer>(new ("Quarrow_Network", __LINE__) QwPlayer(record)));
            break;
        }
        case kMessagePlayerLeft: {
            PlayerRecord record;
            if (!joined || !record.Read(reader) || reader.GetBytesLeft() != 0)
                return;
            if (QwPlayer* known = FindPlayer(record.id))
                OnPlayerLeft(known);
            break;
        }
        case kMessageObjectAdded:
            if (joined)
                ClientObjectAdded(event.payload, event.payloadLength);
            break;
        case kMessageObjectRemoved:
            if (joined)
                ClientObjectRemoved(event.payload, event.payloadLength);
            break;
        case kMessageObjectUpdate:
            if (joined)
                ClientObjectUpdate(event.payload, event.payloadLength);
            break;
        case kMessageWorldSnapshot:
            if (joined)
                ClientWorldSnapshot(event.payload, event.payloadLength);
            break;
        case kMessageText:
        case kMessageData: {
            uint32_t senderId = 0;
            uint32_t groupId = 0;
            // The group ID is read to reach the fields behind it; the host has already picked the
            // receivers.
            if (!joined || !reader.ReadU32(senderId) || !reader.ReadU32(groupId))
                return;
            QwPlayer* sender = FindPlayer(senderId);
            // A client's own message coming back through the host's relay stops here, so the
            // application does not hear itself.
            if (!sender || sender->IsLocal())
                return;
            if (event.tag == kMessageText) {
                std::string text;
                if (reader.ReadString(text) && reader.GetBytesLeft() == 0)
                    Tell<NetTextMessage>(callback, text, sender);
            } else {
                uint32_t userValue = 0;
                uint32_t dataSize = 0;
                if (reader.ReadU32(userValue) && reader.ReadU32(dataSize) && dataSize == reader.GetBytesLeft())
                    Tell<NetDataMessage>(callback, kNetData, userValue, dataSize,
                                         dataSize ? reader.GetCurrent() : nullptr, sender);
            }
            break;
        }
        case kMessageLevelName: {
            std::string levelName;
            if (!joined || !reader.ReadString(levelName) || reader.GetBytesLeft() != 0)
                return;
            Game* game = Game::GetInstance();
            // A name equal to the current level's changes nothing, so a repeated message does not
            // restart the level.
            if (game && game->GetCurrentLevel() && game->GetCurrentLevel()->GetName() != levelName)
                game->GoToLevel(levelName);
            break;
        }
        case kMessagePing: {
            uint32_t hostId = 0;
            if (joined && reader.ReadU32(hostId) && reader.GetBytesLeft() == 0)
                AnswerPing();
            break;
        }
        default:
            break;
    }
}

void QwNet::ClientJoinReply(Network::NetEvent& event) {
    PayloadReader reader(event.payload, event.payloadLength);
    int32_t answer = 0;
    // Only the answer the waiting join asked for.
    if (joined || !localPlayer || !reader.ReadI32(answer) || reader.GetBytesLeft() != 0)
        return;
    // Sent for refusals too, and before joined and the ID are set, so the callback still finds the
    // state of a waiting join. Its answer is not used. The size passed is 0, while the pointer
    // passed leads to the 4-byte answer.
    Tell<NetDataMessage>(callback, kNetJoinResult, 0u, 0u, event.payload, nullptr);
    if (answer < 0)
        return;
    // From here on player, object and level messages are accepted. An answer of 7 makes 7 the
    // local player's ID.
    joined = 1;
    session->CloseBroadcastListener(false);
    localPlayer->SetID(static_cast<uint32_t>(answer));
}

}  // namespace Quarrow
