/*
 * Tests the network engine in widening circles: the exact bytes of its records, one game against a
 * raw peer over loopback, and a game against a second process. In the middle part the game takes
 * the host's or the client's role, while the peer sends hand-built payloads and collects the
 * frames it gets back by tag. Nothing moves unless the network or the game is updated, so tests
 * send first and then poll a condition that steps it. Events reach the fixtures through a callback
 * that records their kinds, and these lists are compared afterwards.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "FrameworkTestSupport.h"
#include "GameTestSupport.h"
#include "Lua_ScriptEngine.h"
#include "Internal_Keyboard.h"
#include "NetTestSupport.h"
#include "Quarrow_Layer.h"
#include "Quarrow_LuaScript.h"
#include "Quarrow_Sprite.h"
#include "PAL_ScriptedSystemInput.h"
#include "Quarrow_Network.h"

namespace {

using NetTest::Frame;
using NetTest::RawPeer;
using NetTest::Str;
using NetTest::U32;
using NetTest::operator+;
using Quarrow::QwNet;

Network::NetAddress Address(const char* host, uint16_t port) { return Network::NetAddress(host, port); }

// ---- Wire forms ---------------------------------------------------------------------------

TEST(NetWire, AnnouncementAndPlayerRecordBytes) {
    Quarrow::Announcement announcement;
    announcement.address = Address("127.0.0.1", 0x1234);
    announcement.maximumPlayers = 4;
    announcement.currentPlayers = 1;
    announcement.passwordProtected = 1;
    announcement.sessionName = "ab";
    announcement.networkID = "v";
    std::vector<uint8_t> bytes;
    announcement.Write(bytes);
    // The address takes 16 bytes: family 2 with the low byte first, the port 0x1234 with the high
    // byte first, the four IPv4 bytes, then eight zeros.
    const std::vector<uint8_t> address = {2, 0, 0x12, 0x34, 127, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    // The length 3 before the name counts its closing NUL. The network ID has no length and ends
    // at its own NUL.
    const std::vector<uint8_t> expected = address + U32(4) + U32(1) + std::vector<uint8_t>{1} + U32(3) + Str("ab") +
                                          Str("v");
    EXPECT_EQ(bytes, expected);
    // The fixed part is 16 + 4 + 4 + 1 + 4 = 29 bytes and the two NULs make 31; the characters of
    // "ab" and "v" add 2 and 1, giving 34.
    EXPECT_EQ(bytes.size(), 31u + 2 + 1);
    Quarrow::Announcement read;
    // Reading the same bytes back shows that reader and writer agree on the layout.
    ASSERT_TRUE(read.Read(bytes.data(), static_cast<uint32_t>(bytes.size())));
    EXPECT_EQ(read.sessionName, "ab");
    EXPECT_EQ(read.networkID, "v");
    EXPECT_TRUE(read.address.Equals(announcement.address));
    EXPECT_EQ(read.address.GetText(), "127.0.0.1");

    Quarrow::PlayerRecord record;
    record.id = 7;
    record.isHost = 1;
    // 513 is 0x0201, so the port shows up as the bytes 2, 1 and a swapped byte order would be
    // noticed.
    record.address = Address("127.0.0.1", 513);
    record.name = "Al";
    std::vector<uint8_t> recordBytes;
    Quarrow::PayloadWriter writer(recordBytes);
    record.Write(writer);
    const std::vector<uint8_t> recordExpected =
        U32(7) + std::vector<uint8_t>{1, 2, 0, 2, 1, 127, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0} + Str("Al");
    EXPECT_EQ(recordBytes, recordExpected);
    // An id of 4 bytes, the host flag, the 16-byte address and the NUL make 22; the name adds 2.
    EXPECT_EQ(recordBytes.size(), 22u + 2);

    Quarrow::JoinRequest request;
    request.password = "pw";
    request.player = record;
    request.player.id = 0;
    std::vector<uint8_t> joinBytes;
    request.Write(joinBytes);
    // A join request is the password with its NUL followed by a player record. The id is 0 because
    // the host hands it out later, so the rest is compared from byte 4 of the earlier record.
    EXPECT_EQ(joinBytes, Str("pw") + U32(0) + std::vector<uint8_t>(recordBytes.begin() + 4, recordBytes.end()));
}

TEST(NetWire, ReadersRefuseWhatDoesNotFitThePayload) {
    Quarrow::Announcement announcement;
    announcement.address = Address("127.0.0.1", 3000);
    announcement.sessionName = "arena";
    announcement.networkID = "velmora";
    std::vector<uint8_t> good;
    announcement.Write(good);
    std::vector<uint8_t> longName = good;
    // The name length starts at 16 + 4 + 4 + 1 = 25, and this sets its low byte.
    longName[25] = 200;  // the name length runs past the payload
    std::vector<uint8_t> openName = good;
    // The name starts at byte 29 and "arena" has five letters, so byte 34 is its NUL.
    openName[29 + 5] = 'x';  // no NUL closing the name
    std::vector<uint8_t> openId = good;
    openId.back() = 'x';  // no NUL for the network ID
    std::vector<uint8_t> zeroName = good;
    // A stored length includes the NUL, so even an empty name has length 1 and 0 cannot be valid.
    zeroName[25] = 0;
    // 28 bytes is one short of the 29-byte fixed part. Cutting 8 bytes from the end takes away
    // "velmora" with its NUL and leaves a payload that ends right after the name.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } announcements[] = {{"28 bytes", std::vector<uint8_t>(good.begin(), good.begin() + 28)},
                         {"name length past the end", longName},
                         {"name not closed", openName},
                         {"network ID not closed", openId},
                         {"name length 0", zeroName},
                         {"no network ID", std::vector<uint8_t>(good.begin(), good.end() - 8)}};
    for (const auto& test : announcements) {
        Quarrow::Announcement read;
        EXPECT_FALSE(read.Read(test.bytes.data(), static_cast<uint32_t>(test.bytes.size()))) << test.name;
    }

    // A player record needs 22 bytes with its NUL inside.
    std::vector<uint8_t> record = U32(1) + std::vector<uint8_t>(17, 0) + Str("x");
    // Every shorter prefix of the 23-byte record is tried, from 0 to 22 bytes. A failed read must
    // also leave the reader at offset 0, so that nothing counts as consumed.
    for (size_t size = 0; size < record.size(); ++size) {
        Quarrow::PayloadReader reader(record.data(), static_cast<uint32_t>(size));
        Quarrow::PlayerRecord read;
        EXPECT_FALSE(read.Read(reader)) << size;
        EXPECT_EQ(reader.GetOffset(), 0u);
    }
    Quarrow::PayloadReader whole(record.data(), static_cast<uint32_t>(record.size()));
    Quarrow::PlayerRecord read;
    EXPECT_TRUE(read.Read(whole));
    EXPECT_EQ(read.name, "x");
}

TEST(NetWire, PasswordsCompareWhole) {
    EXPECT_TRUE(Quarrow::ConstantTimeEquals("secret", "secret"));
    // Two empty passwords match, which is what lets a session without a password be joined with an
    // empty one.
    EXPECT_TRUE(Quarrow::ConstantTimeEquals("", ""));
    EXPECT_FALSE(Quarrow::ConstantTimeEquals("secret", "secreT"));
    // A common beginning is not enough: the lengths differ by one here.
    EXPECT_FALSE(Quarrow::ConstantTimeEquals("secret", "secret2"));
    EXPECT_FALSE(Quarrow::ConstantTimeEquals("", "x"));
}

TEST(NetGroups, PlayersAreUniqueAndSortedById) {
    Core::SmartPointer<Quarrow::QwGroup> group = new ("NetworkTest", __LINE__) Quarrow::QwGroup("g", nullptr);
    Core::SmartPointer<Quarrow::QwPlayer> players[3];
    for (uint32_t i = 0; i < 3; ++i) {
        players[i] = new ("NetworkTest", __LINE__) Quarrow::QwPlayer("p" + std::to_string(i), false, false,
                                                                      Address("127.0.0.1", 100 + i));
        // The ids go out as 3, 2, 1 in the order of adding, so a list that merely kept that order
        // would fail the checks below.
        players[i]->SetID(3 - i);
        EXPECT_TRUE(group->AddPlayer(players[i]));
    }
    // Adding a player twice and adding null are both refused, and the list keeps its three
    // entries.
    EXPECT_FALSE(group->AddPlayer(players[1]));
    EXPECT_FALSE(group->AddPlayer(nullptr));
    const auto listed = group->GetPlayers();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0]->GetID(), 1u);
    EXPECT_EQ(listed[2]->GetID(), 3u);
    // Port 101 belongs to the player made with i = 1.
    EXPECT_EQ(group->FindPlayer(Address("127.0.0.1", 101)), players[1].Get());
    // Removal by name works once; the second call finds no "p0" and returns false.
    EXPECT_TRUE(group->RemovePlayer("p0"));
    EXPECT_FALSE(group->RemovePlayer("p0"));
    EXPECT_EQ(group->GetSize(), 2u);
}

// ---- A game whose network meets a raw peer ---------------------------------------------------

class NetGame : public GameTest::GameFixture {
protected:
    // The loopback setting comes before the game is built, and the network ID before a test starts
    // the network, since announcements carry that ID.
    void SetUp() override {
        GameFixture::SetUp();
        NetTest::UseLoopback();
        Build();
        game->Update();  // the first frame builds level "first"
        net = game->GetNetworkEngine();
        net->SetNetworkID("velmora-test");
    }
    void TearDown() override {
        // The network is shut down while the game that provides it still exists; the base fixture
        // takes the game down afterwards.
        net->NetworkShutdown();
        GameFixture::TearDown();
    }

    NetTest::RawPeer peer;
    QwNet* net = nullptr;
    // Events seen by the callback, in order of arrival: the kind of each message, and the contents
    // of the text messages.
    std::vector<uint32_t> kinds;
    std::vector<std::string> texts;
    // The answer given to join requests. A test changes it before sending the request it is meant
    // for.
    bool accept = true;

    Quarrow::NetApplicationCallback Recorder() {
        // The callback captures the fixture, so its fields can be changed while the network runs
        // and later messages see the new values.
        return [this](Quarrow::NetMessage* message) {
            kinds.push_back(message->GetKind());
            if (message->GetKind() == Quarrow::kNetText)
                texts.push_back(static_cast<Quarrow::NetTextMessage*>(message)->GetText());
            // The return value carries a decision for join requests; other kinds are answered with
            // true.
            return message->GetKind() == Quarrow::kNetJoinRequest ? accept : true;
        };
    }
    // Advances the network alone by a sixtieth of a second. The game's own objects do not move,
    // which some tests rely on.
    void Step() { net->Update(1.0f / 60.0f); }
    bool Until(const std::function<bool()>& predicate) {
        return NetTest::Until(predicate, [this]() { Step(); });
    }
    // The port depends on the process id so that test processes running side by side seldom meet:
    // process 45678 gets 20000 + 5678 = 25678. The result lies between 20000 and 39999.
    uint16_t BeaconPort() const { return static_cast<uint16_t>(20000 + getpid() % 20000); }

    // This game hosts with password "pw"; the raw peer joins as player 2.
    void HostAndJoin(uint32_t maximumPlayers = 4) {
        // The network has to be started before a game can be hosted, and the peer can connect once
        // the host has an address to give.
        ASSERT_TRUE(net->NetworkStart(true, Recorder(), "arena", "pw", 5, 3, 60, BeaconPort(), 0));
        ASSERT_TRUE(net->HostNetworkGame("hoster", maximumPlayers, 1, 0.05f));
        ASSERT_TRUE(peer.Connect(net->GetHostAddress()));
        ASSERT_TRUE(peer.SendStream(Quarrow::kMessageJoinRequest, peer.JoinRequest("pw", "raw")));
        // Both sides are awaited: the host must list two players and the peer must have its reply,
        // as either can come first.
        ASSERT_TRUE(Until([this]() {
            return net->GetAllPlayers()->GetSize() == 2 && !peer.OfTag(Quarrow::kMessageJoinReply).empty();
        }));
        hostId = net->GetLocalPlayer()->GetID();
        // Ids are handed out in sequence, so the first player to join comes right after the host.
        joinedId = hostId + 1;
        remote = net->FindPlayer(joinedId);
        ASSERT_NE(remote, nullptr);
    }

    // This game joins a raw peer's session as a client.
    void JoinRawHost() { JoinRawHost(peer); }
    void JoinRawHost(RawPeer& host) {
        // The raw host has to be listening before the game tries to join it.
        ASSERT_TRUE(host.Host());
        ASSERT_TRUE(net->NetworkStart(false, Recorder(), "client", "", 5, 3, 60, 0, 0));
        ASSERT_TRUE(net->JoinNetworkGame("guest", host.hostAddress, ""));
        // The join can return before the host's own player is known, so the helper waits until the
        // list holds both players.
        ASSERT_TRUE(Until([this]() { return net->GetAllPlayers()->GetSize() == 2; }));
    }

    // An entry of messages 7 and 13: layer index, base name, the object's full state.
    static std::vector<uint8_t> StateEntry(uint32_t layerIndex, const std::string& base, Quarrow::GameObject& object) {
        // The state comes from the object's own NetworkSave, so a test gets a valid entry without
        // spelling out the layout. Callers put an entry count in front for message 13.
        Core::MemoryFile file;
        file << layerIndex << base;
        object.NetworkSave(file);
        return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
    }
    // Message 9 from host player 1 for the object.
    static std::vector<uint8_t> UpdateOf(Quarrow::GameObject& object) {
        // The identity is read without a check, so the object must have been given one before this
        // is called.
        Core::MemoryFile file;
        file << uint32_t{1} << object.GetNetworkIdentity()->GetOwnerID() << object.GetNetworkIdentity()->GetObjectID();
        object.NetworkSyncSend(file);
        return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
    }

    // A probe networked by this host in layer 0 under base name "probe".
    NetTest::NetProbe* AddProbe(float x, float y) {
        // The base object is registered once; later probes reuse it under the same name.
        if (!net->FindBaseNetObject("probe"))
            net->AddBaseNetObject(new ("NetworkTest", __LINE__) NetTest::NetProbe(), "probe");
        auto* probe = new ("NetworkTest", __LINE__) NetTest::NetProbe();
        probe->SetPositionXY(x, y);
        // The base name is set before the probe enters the layer, because the message sent for a
        // new object carries that name.
        probe->SetNetworkBaseName("probe");
        game->GetCurrentLevel()->GetLayer(0)->AddGameObject(probe, true, nullptr);
        return probe;
    }

    uint32_t hostId = 0;
    uint32_t joinedId = 0;
    Quarrow::QwPlayer* remote = nullptr;
};

TEST_F(NetGame, HostAnswersJoinsInOrderFullPasswordRefused) {
    // A limit of 3 leaves room for one more player after this join, so the last case below meets a
    // full session.
    HostAndJoin(3);
    const std::vector<Frame> replies = peer.OfTag(Quarrow::kMessageJoinReply);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].payload, U32(joinedId));
    // The new player hears of every player, itself not announced to itself.
    EXPECT_TRUE(Until([this]() { return peer.OfTag(Quarrow::kMessagePlayerJoined).size() == 1; }));
    // Its address is where its connection comes from.
    EXPECT_TRUE(remote->GetAddress().Equals(peer.local));
    // The host's own player joins before any request arrives, and the application is asked before
    // the new player is announced.
    EXPECT_EQ(kinds, (std::vector<uint32_t>{Quarrow::kNetHosted, Quarrow::kNetPlayerJoined, Quarrow::kNetJoinRequest,
                                            Quarrow::kNetPlayerJoined}));

    // Checked in order: full before the password, the password before the application.
    const struct {
        // The last case sends a wrong password to a full session and expects the "full" code,
        // which proves that order. The accepted player gets joinedId + 2: with the first peer as 2
        // it becomes 4, and 3 stays unused.
        const char* name;
        const char* password;
        bool accept;
        int32_t reply;
        size_t players;
    } cases[] = {{"wrong password", "px", true, Quarrow::kJoinWrongPassword, 2},
                 {"refused by the application", "pw", false, Quarrow::kJoinRefused, 2},
                 {"accepted", "pw", true, static_cast<int32_t>(joinedId + 2), 3},
                 {"full, password not looked at", "px", true, Quarrow::kJoinSessionFull, 3}};
    // The peers are kept until the end of the test. Were the accepted one destroyed after its
    // round, its connection would go and the session might no longer be full for the last case.
    std::vector<std::unique_ptr<RawPeer>> others;
    for (const auto& test : cases) {
        others.emplace_back(new RawPeer());
        RawPeer& other = *others.back();
        ASSERT_TRUE(other.Connect(net->GetHostAddress()));
        accept = test.accept;
        ASSERT_TRUE(other.SendStream(Quarrow::kMessageJoinRequest, other.JoinRequest(test.password, "late")));
        // The reply and the player count are awaited together, so the next case starts from a
        // settled session.
        ASSERT_TRUE(Until([&other, &test, this]() {
            return !other.OfTag(Quarrow::kMessageJoinReply).empty() && net->GetAllPlayers()->GetSize() == test.players;
        })) << test.name;
        // The same four bytes carry either the new id or a refusal code, hence the cast from the
        // signed constant.
        EXPECT_EQ(other.OfTag(Quarrow::kMessageJoinReply)[0].payload, U32(static_cast<uint32_t>(test.reply)))
            << test.name;
    }
}

TEST_F(NetGame, HostSyncsLevelNameAndObjectsAndSendsTheSnapshotOnLevelReady) {
    HostAndJoin();
    NetTest::NetProbe* probe = AddProbe(1.5f, -2.0f);
    ASSERT_TRUE(probe->IsNetworked());
    // The id is saved now because the probe is removed later and its removal message is compared
    // with this value.
    const uint32_t objectId = probe->GetNetworkIdentity()->GetObjectID();
    EXPECT_EQ(probe->GetNetworkIdentity()->GetOwnerID(), hostId);
    // Adding it again is refused and sends nothing.
    EXPECT_FALSE(net->AddNetObject(probe, 0, nullptr));

    // Copies the bit patterns of the floats, since the wire holds those bits and not a converted
    // number.
    const auto floats = [](float x, float y) {
        uint32_t a = 0;
        uint32_t b = 0;
        std::memcpy(&a, &x, 4);
        std::memcpy(&b, &y, 4);
        return U32(a) + U32(b);
    };
    // The state a probe saves: both coordinates, one byte, then owner and object id. It appears
    // unchanged in message 7 and in the snapshot.
    const std::vector<uint8_t> state = floats(1.5f, -2.0f) + std::vector<uint8_t>{1} + U32(hostId) + U32(objectId);
    // Message 7: layer index, base name, the state.
    ASSERT_TRUE(Until([this]() { return !peer.OfTag(Quarrow::kMessageObjectAdded).empty(); }));
    // The base name is written with a length of 5 and no NUL, unlike the strings built with Str.
    const std::vector<uint8_t> probeName = {'p', 'r', 'o', 'b', 'e'};
    EXPECT_EQ(peer.OfTag(Quarrow::kMessageObjectAdded)[0].payload, U32(0) + U32(5) + probeName + state);
    // Message 12 and 9 at each sync, by datagram.
    ASSERT_TRUE(Until([this]() { return !peer.OfTag(Quarrow::kMessageObjectUpdate).empty(); }));
    EXPECT_EQ(peer.OfTag(Quarrow::kMessageLevelName)[0].payload, Str("first"));
    // An update puts the ids ahead of the coordinates and leaves out the layer and base name,
    // because the receiver already has the object.
    EXPECT_EQ(peer.OfTag(Quarrow::kMessageObjectUpdate)[0].payload, U32(1) + U32(hostId) + U32(objectId) + floats(1.5f, -2.0f));
    EXPECT_EQ(peer.OfTag(Quarrow::kMessageObjectUpdate)[0].key, RawPeer::kDatagramKey);

    // Message 16 from the player brings message 13.
    ASSERT_TRUE(peer.SendStream(Quarrow::kMessageLevelReady, U32(joinedId)));
    ASSERT_TRUE(Until([this]() { return !peer.OfTag(Quarrow::kMessageWorldSnapshot).empty(); }));
    // The snapshot is an entry count followed by the same entry that message 7 carried.
    EXPECT_EQ(peer.OfTag(Quarrow::kMessageWorldSnapshot)[0].payload,
              U32(1) + U32(0) + U32(5) + probeName + state);

    // Removing it on the host tells the clients.
    game->GetCurrentLevel()->GetLayer(0)->RemoveGameObject(probe);
    EXPECT_TRUE(net->GetNetObjects().empty());
    ASSERT_TRUE(Until([this]() { return !peer.OfTag(Quarrow::kMessageObjectRemoved).empty(); }));
    EXPECT_EQ(peer.OfTag(Quarrow::kMessageObjectRemoved)[0].payload, U32(hostId) + U32(objectId));
    // Ids keep counting.
    EXPECT_EQ(AddProbe(0, 0)->GetNetworkIdentity()->GetObjectID(), objectId + 1);
}

TEST_F(NetGame, EmptyWorldSendsNoSnapshotAndPingsMeasureTime) {
    HostAndJoin();
    // No object has been networked in this test, so the host has nothing to list and must stay
    // silent.
    ASSERT_TRUE(peer.SendStream(Quarrow::kMessageLevelReady, U32(joinedId)));
    // The peer answers pings as a client would.
    ASSERT_TRUE(Until([this]() { return !peer.OfTag(Quarrow::kMessagePing).empty(); }));
    EXPECT_EQ(peer.OfTag(Quarrow::kMessagePing)[0].payload, U32(hostId));
    peer.SendDatagram(Quarrow::kMessagePong, U32(joinedId));
    // Absence cannot be waited for, so ten steps give a snapshot the time to show up before the
    // check.
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_TRUE(peer.OfTag(Quarrow::kMessageWorldSnapshot).empty());
    // Over loopback the measured time may be close to zero, so just the sign is checked.
    EXPECT_GE(remote->GetPingTime(), 0.0);
}

TEST_F(NetGame, TextToAllPlayersReachesTheHostOnceAndIsRelayed) {
    HostAndJoin();
    // A text message is the sender's id, the group id and the text with its NUL. Group 1 is the
    // one that holds all players.
    const std::vector<uint8_t> text = U32(joinedId) + U32(1) + Str("hello");
    ASSERT_TRUE(peer.SendStream(Quarrow::kMessageText, text));
    ASSERT_TRUE(Until([this]() { return !texts.empty(); }));
    // Exactly one entry: passing the text on to the group must not deliver it to the host a second
    // time.
    EXPECT_EQ(texts, std::vector<std::string>{"hello"});
    // Relayed whole to the group; the sender drops its own copy.
    ASSERT_TRUE(Until([this]() { return !peer.OfTag(Quarrow::kMessageText).empty(); }));
    EXPECT_EQ(peer.OfTag(Quarrow::kMessageText)[0].payload, text);

    // A send to a group of only the local player is true and sends nothing.
    Core::SmartPointer<Quarrow::QwGroup> alone = new ("NetworkTest", __LINE__) Quarrow::QwGroup("me", nullptr);
    alone->AddPlayer(net->GetLocalPlayer());
    // Forgetting the earlier frames lets the empty checks below speak for these two sends alone.
    peer.Clear();
    EXPECT_TRUE(net->Send(Quarrow::kMessageData, "x", 1, alone, true));
    EXPECT_TRUE(net->SendTextMessage(true, "echo", alone, true));
    // The echo is there without a step in between, so the local copy is delivered during the send
    // itself.
    EXPECT_EQ(texts.back(), "echo");
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_TRUE(peer.OfTag(Quarrow::kMessageData).empty());
    EXPECT_TRUE(peer.OfTag(Quarrow::kMessageText).empty());
}

TEST_F(NetGame, HostileClientMessagesAreDroppedAndChangeNothing) {
    HostAndJoin();
    NetTest::NetProbe* probe = AddProbe(3.0f, 4.0f);
    const uint32_t objectId = probe->GetNetworkIdentity()->GetObjectID();
    const uint32_t me = joinedId;
    // One key entry of 12 bytes: byte 0 is set to 1 and the virtual key starts at byte 8 with its
    // low byte.
    std::vector<uint8_t> keyA(12, 0);
    keyA[0] = 1;
    keyA[8] = Input::VirtualKeyFromKeyCode(Input::kKeyA);
    // The same entry with bytes 8 and 9 as 0 and 1, which reads as 256, one more than a byte-sized
    // key code can be.
    std::vector<uint8_t> key256 = keyA;
    key256[8] = 0;
    key256[9] = 1;
    const std::vector<uint8_t> mouse(28, 0);
    // The peer's own group: owner, group id 77, the name, and the peer as its single member.
    const std::vector<uint8_t> group = U32(me) + U32(77) + Str("squad") + U32(me);

    // Well-formed versions of every message a client sends, each truncated
    // by one byte and more, and the spoofing cases.
    const std::vector<std::pair<uint32_t, std::vector<uint8_t>>> wellFormed = {
        {Quarrow::kMessageJoinRequest, peer.JoinRequest("pw", "again")},
        {Quarrow::kMessageCreateGroup, group},
        {Quarrow::kMessageDestroyGroup, U32(me) + U32(1)},
        {Quarrow::kMessageObjectRemoved, U32(hostId) + U32(objectId)},
        {Quarrow::kMessageText, U32(me) + U32(1) + Str("hi")},
        {Quarrow::kMessageData, U32(me) + U32(1) + U32(5) + U32(2) + std::vector<uint8_t>{1, 2}},
        {Quarrow::kMessageKeyboard, U32(me) + keyA},
        {Quarrow::kMessageMouse, U32(me) + mouse},
        {Quarrow::kMessageLevelReady, U32(me)},
        {Quarrow::kMessagePong, U32(me)}};
    struct Hostile {
        std::string name;
        uint32_t type;
        std::vector<uint8_t> payload;
    };
    std::vector<Hostile> hostile;
    for (uint32_t type = 1; type <= 18; ++type) {
        std::vector<uint8_t> base = U32(me) + U32(1) + Str("ab");
        for (const auto& entry : wellFormed) {
            if (entry.first == type)
                base = entry.second;
        }
        // The third cut removes everything and sends an empty payload. The shortest body has 4
        // bytes, so a cut of 3 still leaves one.
        for (size_t cut : {size_t{1}, size_t{3}, base.size()})
            hostile.push_back({"type " + std::to_string(type) + " cut " + std::to_string(cut), type,
                               std::vector<uint8_t>(base.begin(), base.end() - static_cast<long>(cut))});
    }
    // From here on the payloads are complete but claim something the sender may not do, or contain
    // values out of range.
    hostile.push_back({"text claiming the host", Quarrow::kMessageText, U32(hostId) + U32(1) + Str("spoof")});
    hostile.push_back({"group owned by the host", Quarrow::kMessageCreateGroup, U32(hostId) + U32(77) + Str("s") + U32(hostId)});
    hostile.push_back({"destroy All_Players", Quarrow::kMessageDestroyGroup, U32(me) + U32(1)});
    hostile.push_back({"level ready for the host", Quarrow::kMessageLevelReady, U32(hostId)});
    hostile.push_back({"removing the host's object", Quarrow::kMessageObjectRemoved, U32(hostId) + U32(objectId)});
    hostile.push_back({"removing it as its owner", Quarrow::kMessageObjectRemoved, U32(me) + U32(objectId)});
    // A good entry for key A comes before the bad one. The message must be refused whole, so key A
    // may not end up pressed.
    hostile.push_back({"virtual key 256", Quarrow::kMessageKeyboard, U32(me) + keyA + key256});
    hostile.push_back({"27-byte mouse state", Quarrow::kMessageMouse, U32(me) + std::vector<uint8_t>(27, 1)});
    hostile.push_back({"keys for the host", Quarrow::kMessageKeyboard, U32(hostId) + keyA});
    // The size field says 9 bytes while 4 follow.
    hostile.push_back({"data larger than sent", Quarrow::kMessageData, U32(me) + U32(1) + U32(5) + U32(9) + U32(0)});

    // Each payload goes out by stream and by datagram, since the two arrive by different ways and
    // both must refuse it.
    for (const Hostile& test : hostile) {
        peer.SendStream(test.type, test.payload);
        peer.SendDatagram(test.type, test.payload);
    }
    // A marker sent last: once the host has seen it, everything before it was handled.
    peer.SendStream(Quarrow::kMessageText, U32(me) + U32(1) + Str("marker"));
    ASSERT_TRUE(Until([this]() { return !texts.empty(); }));
    // The marker is ordered after the stream messages but not after the datagrams, so a few more
    // steps let those come in as well.
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_EQ(texts, std::vector<std::string>{"marker"});
    EXPECT_EQ(net->GetAllPlayers()->GetSize(), 2u);
    // The one group is the built-in group of all players: it was not destroyed and no other was
    // added.
    EXPECT_EQ(net->GetGroups().size(), 1u);
    ASSERT_EQ(net->GetNetObjects().size(), 1u);
    EXPECT_EQ(probe->GetLayer(), game->GetCurrentLevel()->GetLayer(0));
    EXPECT_FALSE(remote->GetKeyboard()->IsPressed(Input::kKeyA));
    EXPECT_TRUE(peer.OfTag(Quarrow::kMessageWorldSnapshot).empty());
    // The one reply is from the original join; the cut-off join requests brought no second answer.
    EXPECT_EQ(peer.OfTag(Quarrow::kMessageJoinReply).size(), 1u);

    // The well-formed messages are taken.
    peer.SendDatagram(Quarrow::kMessageKeyboard, U32(me) + keyA);
    peer.SendStream(Quarrow::kMessageCreateGroup, group);
    ASSERT_TRUE(Until([this]() { return net->GetGroups().size() == 2; }));
    EXPECT_TRUE(Until([this]() { return remote->GetKeyboard()->IsPressed(Input::kKeyA); }));
    EXPECT_EQ(net->GetGroups()[1]->GetOwner(), remote);
}

// ---- This game as a client of a raw host ------------------------------------------------------

TEST_F(NetGame, ClientJoinsListsPlayersAndSendsGroupsAndInput) {
    JoinRawHost();
    EXPECT_TRUE(net->IsNetworkGame());
    EXPECT_EQ(net->GetLocalPlayer()->GetID(), 2u);
    // The host's player is where the stream leads.
    Quarrow::QwPlayer* host = net->FindPlayer(1u);
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->GetAddress().Equals(peer.hostAddress));
    // The host's player may come in the answer's read or after the join returns.
    ASSERT_EQ(kinds.size(), 4u);
    EXPECT_EQ(std::vector<uint32_t>(kinds.begin(), kinds.begin() + 2),
              (std::vector<uint32_t>{Quarrow::kNetPlayerJoined, Quarrow::kNetJoinResult}));
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), Quarrow::kNetJoined), 1);
    // The join request carried the password and the record with id 0.
    ASSERT_EQ(peer.OfTag(Quarrow::kMessageJoinRequest).size(), 1u);
    const std::vector<uint8_t> request = peer.OfTag(Quarrow::kMessageJoinRequest)[0].payload;
    // An empty password is a lone NUL, so the first five bytes are that NUL and the 4-byte id 0.
    EXPECT_EQ(std::vector<uint8_t>(request.begin(), request.begin() + 5), Str("") + U32(0));

    // Message 5: owner, group id, name, members.
    Core::SmartPointer<Quarrow::QwGroup> group = new ("NetworkTest", __LINE__) Quarrow::QwGroup("duo", nullptr);
    EXPECT_FALSE(net->AddGroup(group));  // empty: not sent
    group->AddPlayer(host);
    group->AddPlayer(net->GetLocalPlayer());
    // The same group that was refused while empty is accepted once it has members.
    ASSERT_TRUE(net->AddGroup(group));
    ASSERT_TRUE(Until([this]() { return !peer.OfTag(Quarrow::kMessageCreateGroup).empty(); }));
    // The owner is the local player, 2. The members follow in order of id, the host's 1 before 2.
    EXPECT_EQ(peer.OfTag(Quarrow::kMessageCreateGroup)[0].payload,
              U32(2) + U32(group->GetID()) + Str("duo") + U32(1) + U32(2));

    // Without a key held: message 15 only.
    peer.Clear();
    for (int i = 0; i < 3; ++i)
        Step();
    ASSERT_TRUE(Until([this]() { return !peer.OfTag(Quarrow::kMessageMouse).empty(); }));
    EXPECT_TRUE(peer.OfTag(Quarrow::kMessageKeyboard).empty());
    // 4 bytes of sender id and 28 bytes of mouse state.
    EXPECT_EQ(peer.OfTag(Quarrow::kMessageMouse)[0].payload.size(), 4u + 28u);
    // A ping from the host is answered with a pong.
    peer.SendToClient(false, Quarrow::kMessagePing, U32(1));
    ASSERT_TRUE(Until([this]() { return !peer.OfTag(Quarrow::kMessagePong).empty(); }));
    // The pong carries the id of the one who answers, not the id that came with the ping.
    EXPECT_EQ(peer.OfTag(Quarrow::kMessagePong)[0].payload, U32(2));
}

TEST_F(NetGame, ClientMakesReplicasFromSnapshotsAndDropsHostileStreams) {
    JoinRawHost();
    // Replicas are made from a registered base, so it has to be there before the first snapshot
    // arrives. The name "nothing" is left unregistered on purpose.
    net->AddBaseNetObject(new ("NetworkTest", __LINE__) NetTest::NetProbe(), "probe");
    Quarrow::Layer* layer = game->GetCurrentLevel()->GetLayer(0);
    // Builds an entry by hand: layer, base name with its length, x, a y of 0, one byte, owner 1
    // and the object id. Broken values can thus be put in freely.
    const auto entry = [](uint32_t layerIndex, const std::string& base, float x, uint32_t objectId) {
        uint32_t bits = 0;
        std::memcpy(&bits, &x, 4);
        return U32(layerIndex) + U32(static_cast<uint32_t>(base.size())) +
               std::vector<uint8_t>(base.begin(), base.end()) + U32(bits) + U32(0) + std::vector<uint8_t>{1} + U32(1) +
               U32(objectId);
    };
    // Before the first snapshot, 7 and 9 are ignored.
    peer.SendToClient(true, Quarrow::kMessageObjectAdded, entry(0, "probe", 1.0f, 50));
    // Layer 99 is skipped, an unknown base ends the snapshot.
    peer.SendToClient(true, Quarrow::kMessageWorldSnapshot,
                      U32(4) + entry(0, "probe", 2.0f, 51) + entry(99, "probe", 3.0f, 52) +
                          entry(0, "probe", 4.0f, 53) + entry(0, "nothing", 5.0f, 54));
    // A count larger than the bytes can hold is refused whole.
    peer.SendToClient(true, Quarrow::kMessageWorldSnapshot, U32(1000) + entry(0, "probe", 6.0f, 55));
    // Once the first snapshot counts as received, five more steps let the oversized one arrive
    // too.
    ASSERT_TRUE(Until([this]() { return net->GetLocalPlayer()->IsWorldReceived(); }));
    for (int i = 0; i < 5; ++i)
        Step();
    // Of the ids sent, 50 came too early, 52 named a missing layer, 54 an unknown base and 55 sat
    // in the refused snapshot. That leaves 51 and 53, so a bad layer costs one entry and does not
    // end the reading.
    ASSERT_EQ(net->GetNetObjects().size(), 2u);
    EXPECT_EQ(net->GetNetObjects()[0]->GetNetworkIdentity()->GetObjectID(), 51u);
    EXPECT_EQ(net->GetNetObjects()[1]->GetNetworkIdentity()->GetObjectID(), 53u);
    EXPECT_EQ(net->GetNetObjects()[0]->GetLayer(), layer);
    EXPECT_EQ(net->GetNetObjects()[0]->GetNetworkBaseName(), "probe");

    // Updates by datagram from the host's address; one naming no object is ignored.
    float x = 9.0f;
    uint32_t bits = 0;
    std::memcpy(&bits, &x, 4);
    peer.SendToClient(false, Quarrow::kMessageObjectUpdate, U32(2) + U32(1) + U32(99) + U32(bits) + U32(0));
    peer.SendToClient(false, Quarrow::kMessageObjectUpdate, U32(2) + U32(1) + U32(51) + U32(bits) + U32(0));
    // A plain pointer into the list. It is used up to the checks before object 51 is removed, and
    // not after.
    auto* replica = static_cast<NetTest::NetProbe*>(net->GetNetObjects()[0].Get());
    // The count of 1 comes from the update for object 51; the one for object 99 found nothing to
    // change.
    ASSERT_TRUE(Until([replica]() { return replica->updates == 1; }));
    EXPECT_EQ(replica->GetPositionX(), 9.0f);

    // A stranger's datagram, a text claiming the local player, an unknown
    // sender, and a removal of an unknown object change nothing.
    RawPeer stranger;
    ASSERT_TRUE(stranger.Connect(peer.hostAddress));
    // The stranger's target is switched from the host to the client itself, so its datagram
    // reaches the client from an address other than the host's.
    stranger.hostAddress = net->GetLocalPlayer()->GetAddress();
    stranger.SendDatagram(Quarrow::kMessageObjectUpdate, U32(2) + U32(1) + U32(51) + U32(0) + U32(0));
    peer.SendToClient(true, Quarrow::kMessageText, U32(2) + U32(1) + Str("self"));
    peer.SendToClient(true, Quarrow::kMessageText, U32(42) + U32(1) + Str("nobody"));
    peer.SendToClient(true, Quarrow::kMessageObjectRemoved, U32(1) + U32(77));
    // 4 + 17 = 21 bytes: the record lacks the NUL of its name and is one byte short of the
    // minimum.
    peer.SendToClient(true, Quarrow::kMessagePlayerJoined, U32(9) + std::vector<uint8_t>(17, 0));
    // The marker names the real host as sender. As the last stream message it shows that the ones
    // before it have been handled.
    peer.SendToClient(true, Quarrow::kMessageText, U32(1) + U32(1) + Str("marker"));
    ASSERT_TRUE(Until([this]() { return !texts.empty(); }));
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(texts, std::vector<std::string>{"marker"});
    // The stranger's update would have raised the count to 2 and moved the replica to 0.
    EXPECT_EQ(replica->updates, 1);
    EXPECT_EQ(net->GetNetObjects().size(), 2u);
    EXPECT_EQ(net->GetAllPlayers()->GetSize(), 2u);

    // Message 8 removes the replica; the host's record in message 4 ends the session.
    peer.SendToClient(true, Quarrow::kMessageObjectRemoved, U32(1) + U32(51));
    ASSERT_TRUE(Until([this]() { return net->GetNetObjects().size() == 1; }));
    // Cleared so that the list below holds just what the host's departure causes.
    kinds.clear();
    Quarrow::PlayerRecord hostRecord;
    hostRecord.id = 1;
    hostRecord.isHost = 1;
    hostRecord.address = peer.hostAddress;
    hostRecord.name = "fakehost";
    std::vector<uint8_t> record;
    Quarrow::PayloadWriter writer(record);
    hostRecord.Write(writer);
    peer.SendToClient(true, Quarrow::kMessagePlayerLeft, record);
    // Losing the host ends the session for a client, so one departure record also empties the
    // player list and clears the local player.
    ASSERT_TRUE(Until([this]() { return !net->IsNetworkGame(); }));
    EXPECT_EQ(kinds, (std::vector<uint32_t>{Quarrow::kNetPlayerLeft, Quarrow::kNetSessionEnded}));
    EXPECT_EQ(net->GetAllPlayers()->GetSize(), 0u);
    EXPECT_EQ(net->GetLocalPlayer(), nullptr);
}

TEST_F(NetGame, ScriptNetworkSaveValuesReachTheClientsReplica) {
    // The loading side turns the flag into 1 or 0 because the test reads it back as a number;
    // comparing with `true` rules out other values that merely count as true. The file must last
    // for the whole test, since the replica loads it by name later.
    FrameworkTest::ScriptFile script("net_values.lua", R"(
        function NetworkSave() self:SaveNetworkData(42, "hello", true) end
        function NetworkLoad()
            number, text, flag = self:LoadNetworkData()
            flagged = flag == true and 1 or 0
        end
    )");
    // This game hosts the scripted sprite; the raw peer takes its message 7.
    HostAndJoin();
    auto* source = new ("NetworkTest", __LINE__) Quarrow::Sprite();
    source->SetScript(script.name);
    source->SetScriptHooksEnabled(true);
    // The script runs before the sprite enters the layer, because the message for the new object
    // calls for its saved values and these come from the script's NetworkSave.
    source->RunScript();
    source->SetNetworkBaseName("scripted");
    Quarrow::Layer* layer = game->GetCurrentLevel()->GetLayer(0);
    layer->AddGameObject(source, true, nullptr);
    ASSERT_TRUE(Until([this]() { return !peer.OfTag(Quarrow::kMessageObjectAdded).empty(); }));
    // The bytes are copied out here, so they outlast the sprite and the hosted session.
    const std::vector<uint8_t> added = peer.OfTag(Quarrow::kMessageObjectAdded)[0].payload;
    layer->RemoveGameObject(source);
    // The host session must be closed before the same engine can start again as a client.
    ASSERT_TRUE(net->NetworkShutdown());

    // This game then joins a raw host whose snapshot carries those bytes.
    RawPeer host;
    JoinRawHost(host);
    net->AddBaseNetObject(new ("NetworkTest", __LINE__) Quarrow::Sprite(), "scripted");
    // Messages 7 and 13 share the entry layout, so the recorded bytes become a snapshot by putting
    // a count of 1 in front.
    ASSERT_TRUE(host.SendToClient(true, Quarrow::kMessageWorldSnapshot, U32(1) + added));
    ASSERT_TRUE(Until([this]() { return net->GetNetObjects().size() == 1; }));
    auto* loaded = static_cast<Quarrow::LuaScript*>(net->GetNetObjects()[0]->GetScript());
    ASSERT_NE(loaded, nullptr);
    // The three values come back in the order in which they were saved, each with its type kept.
    EXPECT_EQ(FrameworkTest::ScriptNumber(loaded->GetThread(), "number"), 42.0);
    EXPECT_EQ(FrameworkTest::ScriptString(loaded->GetThread(), "text"), "hello");
    EXPECT_EQ(FrameworkTest::ScriptNumber(loaded->GetThread(), "flagged"), 1.0);
}

TEST_F(NetGame, ClientReplicaFollowsHalfWayPerFrameDoesNotAgeAndReadsTheLocalKeyboard) {
    JoinRawHost();
    net->AddBaseNetObject(new ("NetworkTest", __LINE__) Quarrow::GameObject(), "plain");
    // A life time shorter than any frame: an object that aged would go at once.
    Core::SmartPointer<Quarrow::GameObject> source = new ("NetworkTest", __LINE__) Quarrow::GameObject();
    source->SetLifeTime(0.0001f);
    // The source lives outside every layer and gets no identity by itself, so owner 1 and object 5
    // are set by hand for both the snapshot and the updates.
    source->SetNetworkIdentity(new ("NetworkTest", __LINE__) Quarrow::NetObjectID(1, 5));
    ASSERT_TRUE(peer.SendToClient(true, Quarrow::kMessageWorldSnapshot, U32(1) + StateEntry(0, "plain", *source)));
    ASSERT_TRUE(Until([this]() { return net->GetNetObjects().size() == 1; }));
    Core::SmartPointer<Quarrow::GameObject> replica = net->GetNetObjects()[0];

    // Sends the source's new state and waits until the replica has taken it as its target. The
    // exact comparison works because the coordinate travels as its bit pattern.
    const auto move = [&](float x, float rotation) {
        source->SetPositionXY(x, 0);
        source->SetRotationAngle(rotation);
        peer.SendToClient(false, Quarrow::kMessageObjectUpdate, UpdateOf(*source));
        return Until([&]() { return replica->GetNetworkTargetPosition().x == x; });
    };
    ASSERT_TRUE(move(10, 40));  // the first update places the replica
    EXPECT_EQ(replica->GetPositionX(), 10.0f);
    ASSERT_TRUE(move(30, 60));
    // The wait steps the network and not the game, so the target is already 30 while the replica
    // still stands at 10.
    EXPECT_EQ(replica->GetPositionX(), 10.0f);
    // Each frame of the running game takes it half-way.
    const float expected[][2] = {{20, 50}, {25, 55}, {27.5f, 57.5f}};
    for (const auto& step : expected) {
        game->Update();
        EXPECT_EQ(replica->GetPositionX(), step[0]);
        EXPECT_EQ(replica->GetRotationAngle(), step[1]);
    }
    EXPECT_FALSE(replica->IsDestroyRequested());
    // The age stays at 0 over three frames, so a replica's life is left to the host that owns it.
    EXPECT_EQ(replica->GetAge(), 0.0f);
    EXPECT_EQ(replica->GetLayer(), game->GetCurrentLevel()->GetLayer(0));
    ASSERT_EQ(net->GetNetObjects().size(), 1u);

    // A client's objects read the local keyboard, whoever owns them.
    lua_State* state = Quarrow::ScriptEngine::GetMainState();
    replica->PushToScript(state);
    lua_setglobal(state, "replica");
    ASSERT_TRUE(FrameworkTest::RunCode(state, "keyboard = replica:GetNetworkKeyboard()"));
    lua_getglobal(state, "keyboard");
    ASSERT_EQ(lua_type(state, -1), LUA_TUSERDATA);
    // The userdata holds a pointer to the Core::Base part, so the keyboard is cast to the same
    // base before the addresses are compared.
    EXPECT_EQ(*static_cast<Core::Base**>(lua_touserdata(state, -1)), static_cast<Core::Base*>(game->GetKeyboard()));
    lua_pop(state, 1);
    // Clears the globals so that the shared state does not keep references to the replica and the
    // keyboard after the test.
    ASSERT_TRUE(FrameworkTest::RunCode(state, "replica = nil keyboard = nil"));
}

TEST_F(NetGame, ClientRunsNoScriptNamedOutsideTheScriptsFolder) {
    // A script one folder up: it exists, but only names directly in the
    // scripts folder may run.
    FrameworkTest::ScriptFile outside("../net_outside.lua", "ran = 1");
    JoinRawHost();
    net->AddBaseNetObject(new ("NetworkTest", __LINE__) Quarrow::GameObject(), "plain");
    Core::SmartPointer<Quarrow::GameObject> source = new ("NetworkTest", __LINE__) Quarrow::GameObject();
    // Each forged entry takes the next id from 60 on; the valid entry uses 70, well apart from
    // them.
    uint32_t nextId = 60;
    // The state ends in hooks, script name, cloned and loaded; these claim a
    // loaded script of the given name.
    const auto entryNaming = [&](const std::string& scriptName) {
        source->SetNetworkIdentity(new ("NetworkTest", __LINE__) Quarrow::NetObjectID(1, nextId++));
        std::vector<uint8_t> entry = StateEntry(0, "plain", *source);
        // The saved tail is one byte for hooks, a 4-byte length of the empty script name, and one
        // byte each for cloned and loaded: 7 bytes. This fits as long as the source has no script
        // name. The new tail turns hooks on and claims a loaded script.
        entry.resize(entry.size() - 7);
        return entry + std::vector<uint8_t>{1} + U32(static_cast<uint32_t>(scriptName.size())) +
               std::vector<uint8_t>(scriptName.begin(), scriptName.end()) + std::vector<uint8_t>{0, 1};
    };
    // The name is set for this one entry and cleared again, so it identifies the valid object
    // among the replicas.
    source->SetName("after");
    source->SetNetworkIdentity(new ("NetworkTest", __LINE__) Quarrow::NetObjectID(1, 70));
    const std::vector<uint8_t> after = StateEntry(0, "plain", *source);
    source->SetName("");
    ASSERT_TRUE(peer.SendToClient(true, Quarrow::kMessageWorldSnapshot,
                                  U32(3) + entryNaming("../x") + entryNaming(outside.name) + after));
    ASSERT_TRUE(peer.SendToClient(true, Quarrow::kMessageObjectAdded, entryNaming("../x")));
    // Three objects from the snapshot and one from message 7: a refused script name does not cost
    // the object itself.
    ASSERT_TRUE(Until([this]() { return net->GetNetObjects().size() == 4; }));
    // The entry after them still loads.
    EXPECT_EQ(net->GetNetObjects()[2]->GetName(), "after");

    // An update naming the script runs nothing either.
    source->SetNetworkIdentity(new ("NetworkTest", __LINE__) Quarrow::NetObjectID(1, 70));
    source->SetPositionXY(5, 0);
    std::vector<uint8_t> update = UpdateOf(*source);
    // The last two bytes of the update are replaced by a tail that carries a script name of 4
    // characters, "../x".
    update.resize(update.size() - 2);
    update = update + std::vector<uint8_t>{1, 1} + U32(4) + std::vector<uint8_t>{'.', '.', '/', 'x'};
    ASSERT_TRUE(peer.SendToClient(false, Quarrow::kMessageObjectUpdate, update));
    Quarrow::GameObject* updated = net->GetNetObjects()[2];
    // The new position shows that the update was taken, so the missing script below is a refusal
    // and not a lost message.
    ASSERT_TRUE(Until([updated]() { return updated->GetPositionX() == 5.0f; }));
    for (const Core::SmartPointer<Quarrow::GameObject>& replica : net->GetNetObjects()) {
        EXPECT_EQ(replica->GetScript(), nullptr) << replica->GetNetworkIdentity()->GetObjectID();
        // The name is not kept either, so nothing can run it later.
        EXPECT_TRUE(replica->GetScriptName().empty()) << replica->GetNetworkIdentity()->GetObjectID();
    }
}

TEST_F(NetGame, ClientListsSessionsAndAgesThemOut) {
    ASSERT_TRUE(net->NetworkStart(false, Recorder(), "client", "", 5, 3, 60, 0, 0));
    Network::NetAddress listener;
    // The client started with port 0, so the system chose the port. It has to be asked for before
    // the beacons can aim at it.
    ASSERT_TRUE(net->GetSession()->GetSocketLocalAddress(1, listener));
    Quarrow::Announcement announcement;
    announcement.address = Address("127.0.0.1", 4321);
    announcement.maximumPlayers = 4;
    announcement.currentPlayers = 2;
    announcement.sessionName = "arena";
    announcement.networkID = "velmora-test";
    std::vector<uint8_t> good;
    announcement.Write(good);
    std::vector<uint8_t> bad = good;
    bad[25] = 90;  // name length past the payload

    // The malformed beacon starts first and keeps sending beside the good one, so the list of one
    // entry shows that it is ignored throughout.
    RawPeer badBeacon;
    ASSERT_TRUE(badBeacon.session->StartBroadcast(listener.GetPort(), 1, 10, 0, bad.data(),
                                                  static_cast<uint32_t>(bad.size()), 0));
    RawPeer beacon;
    ASSERT_TRUE(beacon.session->StartBroadcast(listener.GetPort(), 1, 10, 0, good.data(),
                                               static_cast<uint32_t>(good.size()), 0));
    ASSERT_TRUE(Until([this]() { return !net->GetSessionList().empty(); }));
    for (int i = 0; i < 5; ++i)
        Step();
    ASSERT_EQ(net->GetSessionList().size(), 1u);
    EXPECT_EQ(net->GetSessionList()[0].GetHostName(), "arena");
    EXPECT_EQ(net->GetSessionList()[0].GetCurrentPlayers(), 2u);
    // The game takes over the network's list during its own update, so a frame has to pass before
    // the check.
    game->Update();
    EXPECT_EQ(game->GetOnlineSessions().size(), 1u);

    // Stopped, the session leaves the list 0.5 s after it was last heard.
    beacon.manager.DestroyAllSessions();
    badBeacon.manager.DestroyAllSessions();
    // Updates of zero seconds take in beacons still on their way without ageing the entry.
    for (int i = 0; i < 5; ++i)
        net->Update(0.0f);
    ASSERT_EQ(net->GetSessionList().size(), 1u);
    const float heardAgo = net->GetSessionList()[0].GetAge();
    // This brings the age to 0.49 whatever it was before: with 0.1 already passed, 0.39 is added.
    // The further 0.011 makes 0.501 and crosses the limit of 0.5.
    net->Update(0.49f - heardAgo);
    EXPECT_EQ(net->GetSessionList().size(), 1u);
    net->Update(0.011f);
    EXPECT_TRUE(net->GetSessionList().empty());
}

TEST_F(NetGame, SessionRulesAndShutdown) {
    // Hosting needs a started network, so this first attempt is refused.
    EXPECT_FALSE(net->HostNetworkGame("h", 4, 1, 0.25f));
    ASSERT_TRUE(net->NetworkStart(true, Recorder(), "arena", "", 5, 3, 60, BeaconPort(), 0));
    QwNet other;
    // The beacon port is already in use by the first engine, so a second one cannot start on it.
    EXPECT_FALSE(other.NetworkStart(true, nullptr, "x", "", 5, 3, 60, BeaconPort(), 0));
    ASSERT_TRUE(net->HostNetworkGame("h", 4, 1, 0.25f));
    EXPECT_FALSE(net->HostNetworkGame("h", 4, 1, 0.25f));
    // The host counts as a player of its own session.
    EXPECT_EQ(net->BuildAnnouncement().currentPlayers, 1u);
    EXPECT_TRUE(net->IsNetworkGame());

    // At 60 syncs a second and 1/30 s frames: one sync per frame, at most a frame kept.
    peer.Clear();
    ASSERT_TRUE(peer.Connect(net->GetHostAddress()));
    ASSERT_TRUE(peer.SendStream(Quarrow::kMessageJoinRequest, peer.JoinRequest("", "raw")));
    ASSERT_TRUE(Until([this]() { return net->GetAllPlayers()->GetSize() == 2; }));
    EXPECT_EQ(net->BuildAnnouncement().currentPlayers, 2u);
    // Datagrams of the joining frames still on their way are let in first.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const size_t before = peer.OfTag(Quarrow::kMessageLevelName).size();
    // A frame of 1/30 s spans two periods of 1/60 s, yet four frames must give four level names
    // and not eight.
    for (int i = 0; i < 4; ++i)
        net->Update(1.0f / 30.0f);
    ASSERT_TRUE(
        NetTest::Until([&]() { return peer.OfTag(Quarrow::kMessageLevelName).size() >= before + 4; }, []() {}));
    // The extra wait gives a surplus message the time to arrive, so that the equality really sets
    // an upper limit.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(peer.OfTag(Quarrow::kMessageLevelName).size(), before + 4);

    // Shut down, nothing of the session stays and hosting again works.
    EXPECT_TRUE(net->NetworkShutdown());
    // The second shutdown has nothing left to close and returns false.
    EXPECT_FALSE(net->NetworkShutdown());
    EXPECT_FALSE(net->IsNetworkGame());
    EXPECT_EQ(net->GetLocalPlayer(), nullptr);
    EXPECT_EQ(net->GetAllPlayers()->GetSize(), 0u);
    // The group of all players outlives the session, though without members.
    EXPECT_EQ(net->GetGroups().size(), 1u);
    EXPECT_FALSE(net->Send(Quarrow::kMessageText, "x", 1, nullptr, true));
    // Starting on the same port again also proves that the shutdown released it.
    ASSERT_TRUE(net->NetworkStart(true, Recorder(), "arena", "", 5, 3, 60, BeaconPort(), 0));
    EXPECT_TRUE(net->HostNetworkGame("h", 4, 1, 0.25f));
}

TEST_F(NetGame, ScriptTablesAndNetworkScriptNames) {
    HostAndJoin();
    lua_State* state = Quarrow::ScriptEngine::GetMainState();
    net->PushToScript(state);
    lua_setglobal(state, "net");
    // The script shows two kinds of missing result: an unknown id gives a nil, while a call
    // without arguments pushes nothing, which `select` counts as 0. Players and groups can be
    // asked for by id or by name.
    ASSERT_EQ(luaL_dostring(state, R"(
        count = net:GetSessionPlayersNumber()
        timeOut = net:GetBroadcastTimeOut()
        rawId = net:QueryPlayer("raw"):GetID()
        hostIsHost = net:GetLocalPlayer():IsHost()
        firstId = net:GetSessionPlayers()[1]:GetID()
        unknownIsNil = net:QueryPlayer(999) == nil
        pushedNothing = select('#', net:QueryPlayer())
        groupSize = net:QueryGroup(1):GetSize()
        groupName = net:QueryGroup("All_Players"):GetName()
        sent = net:SendTextMessage(true, "from script")
    )"),
              0)
        << lua_tostring(state, -1);
    // Pops what it pushed, so the stack of the shared main state stays level over the checks.
    const auto number = [state](const char* name) {
        lua_getglobal(state, name);
        const double value = lua_tonumber(state, -1);
        lua_pop(state, 1);
        return value;
    };
    EXPECT_EQ(number("count"), 2.0);
    EXPECT_FLOAT_EQ(static_cast<float>(number("timeOut")), 0.5f);
    EXPECT_EQ(number("rawId"), joinedId);
    // Lua lists start at 1 and the players are sorted by id, so the first entry is the host.
    EXPECT_EQ(number("firstId"), hostId);
    EXPECT_EQ(number("pushedNothing"), 0.0);
    EXPECT_EQ(number("groupSize"), 2.0);
    for (const char* flag : {"hostIsHost", "unknownIsNil", "sent"}) {
        lua_getglobal(state, flag);
        EXPECT_TRUE(lua_toboolean(state, -1)) << flag;
        lua_pop(state, 1);
    }
    ASSERT_TRUE(Until([this]() { return !peer.OfTag(Quarrow::kMessageText).empty(); }));
    // A text sent from Lua without a group goes to group 1, in the host's name.
    EXPECT_EQ(peer.OfTag(Quarrow::kMessageText)[0].payload, U32(hostId) + U32(1) + Str("from script"));

    // Only plain names of scripts that exist may run.
    FrameworkTest::ScriptFile script("netscript.lua", "x = 1");
    EXPECT_TRUE(Quarrow::IsRunnableNetworkScript(script.name));
    // "missing.lua" is a plain name and fails because there is no such file; the empty name and
    // those with a slash fail on their form.
    for (const std::string& name : {std::string("../x"), "../" + script.name, std::string("missing.lua"),
                                   std::string(""), "/" + script.name})
        EXPECT_FALSE(Quarrow::IsRunnableNetworkScript(name)) << name;
}

// ---- Two processes ----------------------------------------------------------------------------

// The peer program hosting, with its standard input and output on pipes.
class PeerProcess {
public:
    // Starts the child and keeps one end of each pipe. If a pipe cannot be made, `pid` stays -1,
    // so a caller has to check it before going on.
    PeerProcess(uint16_t broadcastPort, const std::string& password) {
        int toPeer[2];
        int fromPeer[2];
        if (pipe(toPeer) != 0 || pipe(fromPeer) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            // In the child, the pipes take the place of standard input and output before the
            // program is replaced, so the peer reads commands and reports lines as if at a
            // console.
            dup2(toPeer[0], STDIN_FILENO);
            dup2(fromPeer[1], STDOUT_FILENO);
            close(toPeer[1]);
            close(fromPeer[0]);
            const std::string port = std::to_string(broadcastPort);
            execl(QUARROW_NET_PEER, QUARROW_NET_PEER, "host", port.c_str(), password.c_str(), "40", nullptr);
            // Reached if the program could not be started. `_exit` ends the copy at once, without
            // running the exit handlers and flushing the buffers inherited from the test process.
            _exit(127);
        }
        // The parent drops the child's ends. Holding on to the writing end would keep the output
        // pipe from ever reporting its end.
        close(toPeer[0]);
        close(fromPeer[1]);
        input = toPeer[1];
        output = fromPeer[0];
        // Without this, a read with no output waiting would block and the polling test would stop
        // updating its game.
        fcntl(output, F_SETFL, fcntl(output, F_GETFL) | O_NONBLOCK);
    }
    ~PeerProcess() {
        Kill();
        if (input >= 0)
            close(input);
        if (output >= 0)
            close(output);
    }
    // The peer takes one command per line, so the line break is added here.
    void Command(const std::string& line) {
        const std::string text = line + "\n";
        EXPECT_EQ(write(input, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // Lines reported so far.
    const std::vector<std::string>& Lines() {
        char buffer[512];
        ssize_t count;
        // Reads until nothing is waiting or the pipe has ended; both give a count that is not
        // positive.
        while ((count = read(output, buffer, sizeof buffer)) > 0)
            pending.append(buffer, static_cast<size_t>(count));
        size_t end;
        // A read may stop in the middle of a line. After "ho" and then "sted\nad", the line
        // "hosted" is stored and "ad" stays pending for the next call.
        while ((end = pending.find('\n')) != std::string::npos) {
            lines.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
        }
        return lines;
    }
    bool Saw(const std::string& prefix) {
        // Searches everything reported since the start, so a line that arrived before the question
        // still counts.
        for (const std::string& line : Lines()) {
            if (line.rfind(prefix, 0) == 0)
                return true;
        }
        return false;
    }
    void Kill() {
        // waitpid collects the ended child so that it does not linger as a zombie. Setting `pid`
        // to -1 makes a second call harmless, as when a test kills the peer and the destructor
        // follows.
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }

    pid_t pid = -1;

private:
    int input = -1;
    int output = -1;
    std::string pending;
    std::vector<std::string> lines;
};

class TwoProcesses : public ::testing::Test {
protected:
    void SetUp() override {
        // The scripted input is put in place before the game is created, so the game does not
        // start on the real devices.
        PAL::SetSystemInput(&input);
        NetTest::UseLoopback();
        game = new ("NetworkTest", __LINE__)
            Quarrow::Game(new ("NetworkTest", __LINE__) NetTest::NetLevels(), NetTest::SmallWindow(), 0);
        game->GetWindow()->SetVisible(false);
        // The first frame builds the level, as in the other fixture.
        game->Update();
        net = game->GetNetworkEngine();
        net->SetNetworkID("velmora-test");
    }
    void TearDown() override {
        game->Shutdown();
        game = nullptr;
        // The input object belongs to the fixture, so it is withdrawn before the fixture goes, and
        // after the game that may use it has ended.
        PAL::SetSystemInput(nullptr);
    }
    // The peer starts a game of its own: the first wait allows for a slow machine.
    bool Until(const std::function<bool()>& predicate, int timeoutMs = 8000) {
        // Runs whole frames of the game and not just the network, because changing the level and
        // moving replicas happen there.
        return NetTest::Until(predicate, [this]() { game->Update(); }, timeoutMs);
    }

    PAL::ScriptedSystemInput input;
    Core::SmartPointer<Quarrow::Game> game;
    QwNet* net = nullptr;
    std::vector<uint32_t> kinds;
};

TEST_F(TwoProcesses, ClientFindsJoinsReplicatesAndSeesTheHostGo) {
    ASSERT_TRUE(net->NetworkStart(false,
                                  [this](Quarrow::NetMessage* message) {
                                      kinds.push_back(message->GetKind());
                                      // Passing the message on keeps the game's own handling at
                                      // work, while the recorded kinds let the test check the
                                      // order.
                                      return Quarrow::Game::DispatchNetMessage(message);
                                  },
                                  "client", "", 5, 3, 60, 0, 0));
    Network::NetAddress listener;
    ASSERT_TRUE(net->GetSession()->GetSocketLocalAddress(1, listener));
    // The client listens first and tells the peer its port, so the beacon needs no port agreed
    // beforehand.
    PeerProcess host(listener.GetPort(), "pw");
    ASSERT_GT(host.pid, 0);

    // The beacon puts the session in the list.
    ASSERT_TRUE(Until([this]() { return game->GetOnlineSessions().size() == 1; }, 20000))
        << "heard " << net->GetSessionList().size() << ", peer said " << host.Lines().size() << " lines";
    // A copy, since the list goes on changing with each update.
    const Quarrow::QwBroadcast session = game->GetOnlineSessions()[0];
    EXPECT_EQ(session.GetHostName(), "peer-session");
    EXPECT_TRUE(session.IsPasswordProtected());
    EXPECT_EQ(session.GetCurrentPlayers(), 1u);

    // The host's ball exists before the client loads the level.
    ASSERT_TRUE(Until([&host]() { return host.Saw("hosted"); }));
    host.Command("add");
    ASSERT_TRUE(Until([&host]() { return host.Saw("added"); }));

    // A wrong password is refused; the right one joins.
    EXPECT_FALSE(net->JoinNetworkGame("guest", session.GetAddress(), "nope"));
    // A refused attempt leaves no local player behind, and the same engine can try again without a
    // restart.
    EXPECT_EQ(net->GetLocalPlayer(), nullptr);
    ASSERT_TRUE(net->JoinNetworkGame("guest", session.GetAddress(), "pw"));
    ASSERT_TRUE(Until([this]() { return net->GetAllPlayers()->GetSize() == 2; }));
    // The refused attempt may have used up an id on the host, so either number is accepted.
    ASSERT_TRUE(Until([&host]() { return host.Saw("player 2 guest") || host.Saw("player 3 guest"); }));
    EXPECT_TRUE(net->FindPlayer("peerhost")->IsHost());

    // The host's level name takes the client to "arena"; its level-ready
    // message brings the snapshot with the ball.
    ASSERT_TRUE(Until([this]() { return game->GetCurrentLevel()->GetName() == "arena"; }));
    ASSERT_TRUE(Until([this]() { return net->GetNetObjects().size() == 1; }));
    Quarrow::GameObject* replica = net->GetNetObjects()[0];
    EXPECT_EQ(replica->GetLayer(), game->GetCurrentLevel()->GetLayer(0));
    EXPECT_EQ(replica->GetNetworkBaseName(), "ball");
    host.Command("move 100 50");
    // The position arrives through updates and is approached over several frames, so the wait
    // covers both coordinates.
    ASSERT_TRUE(Until([replica]() { return replica->GetPositionX() == 100.0f && replica->GetPositionY() == 50.0f; }));
    ASSERT_TRUE(Until([&host]() { return host.Saw("ping"); }));

    host.Command("remove");
    // Removing the ball while the host still runs tests the removal message; after the kill an
    // empty list could come from the end of the session.
    ASSERT_TRUE(Until([this]() { return net->GetNetObjects().empty(); }));

    // The host goes away: the client's own player leaves, then the session ends.
    host.Kill();
    // The callback runs during updates, and none happens between the kill and this line, so
    // clearing the list cannot lose the departure events.
    kinds.clear();
    ASSERT_TRUE(Until([this]() { return !net->IsNetworkGame(); }));
    // Further players may be reported as leaving in between, so just the first and the last event
    // are fixed.
    ASSERT_GE(kinds.size(), 2u);
    EXPECT_EQ(kinds[0], Quarrow::kNetPlayerLeft);
    EXPECT_EQ(kinds.back(), Quarrow::kNetSessionEnded);
    EXPECT_EQ(net->GetAllPlayers()->GetSize(), 0u);
    EXPECT_EQ(net->GetLocalPlayer(), nullptr);
}

}  // namespace
