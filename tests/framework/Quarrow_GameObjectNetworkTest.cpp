// Game objects on the network stream: the full state and the update byte for
// byte, replicas made from them, damaged streams and script names, and the
// owner of a networked object.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Core_File.h"
#include "FrameworkTestSupport.h"
#include "GameTestSupport.h"
#include "Physics_Engine.h"
#include "Quarrow_GameObject.h"
#include "Quarrow_Text.h"

namespace {

using Core::SmartPointer;
using Quarrow::GameObject;

// Expected stream bytes, little-endian.
class Bytes {
public:
    // Like the other writers, this returns the object itself, so that a chain of calls reads in
    // stream order.
    Bytes& U8(uint8_t value) {
        data.push_back(value);
        return *this;
    }
    // Puts the lowest byte first whatever the machine's own order: 7 becomes 07 00 00 00.
    Bytes& U32(uint32_t value) {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    // Copies the bit pattern instead of converting the value, so 1.0 is written as 00 00 80 3F.
    Bytes& F32(float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, 4);
        return U32(bits);
    }
    // The length comes first as four bytes and no terminator follows: "ab" becomes 02 00 00 00 61
    // 62.
    Bytes& Str(const std::string& text) {
        U32(static_cast<uint32_t>(text.size()));
        data.insert(data.end(), text.begin(), text.end());
        return *this;
    }
    std::vector<uint8_t> data;
};

std::vector<uint8_t> Written(const Core::MemoryFile& file) {
    return std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

// An object with a value in every field the network carries.
SmartPointer<GameObject> MakeSource() {
    SmartPointer<GameObject> object = new ("Quarrow_GameObjectNetworkTest", __LINE__) GameObject();
    object->SetName("ab");
    object->SetPositionXY(1, 2);
    object->SetCenter(Math::Point2D(3, 4));
    object->SetRotationAngle(90);
    object->SetScale(2, 3);
    object->SetVisible(false);
    object->SetLifeTime(5);
    object->SetZOrder(0.5f);
    object->SetModulationColor(Math::Color(1, 0.5f, 0.25f, 1));
    // The stream does not carry the opacity. A value is set all the same, so that the test can see
    // it stay out of the bytes.
    object->SetOpacity(0.3f);
    return object;
}

// The full state of MakeSource's object up to the networked byte.
Bytes SourceStateHead() {
    // The first line holds name, position, center, angle, scale and visibility, which an update
    // begins with too. In the second, the life time comes first, the z order third, and the four
    // color parts follow. Together they take 71 bytes: 35 and 36.
    Bytes bytes;
    bytes.Str("ab").F32(1).F32(2).F32(3).F32(4).F32(90).F32(2).F32(3).U8(0);
    bytes.F32(5).F32(0).F32(0.5f).F32(1).F32(0.5f).F32(0.25f).F32(1).U32(0).U32(0);
    return bytes;
}

// A full state naming a script to run on load.
std::vector<uint8_t> StateWithScript(const std::string& scriptName) {
    Bytes bytes = SourceStateHead();
    // The first byte says that the object is not networked, so no ids follow. Unlike the tail of
    // an object without a script, the byte before the name and the last byte are 1.
    bytes.U8(0).U8(1).Str(scriptName).U8(0).U8(1);
    return bytes.data;
}

TEST(GameObjectNetworkTest, TheFullStateAndTheUpdateAreWrittenByteForByte) {
    SmartPointer<GameObject> source = MakeSource();
    Core::MemoryFile state;
    source->NetworkSave(state);
    Bytes expected = SourceStateHead();
    expected.U8(0).U8(0).Str("").U8(0).U8(0);
    EXPECT_EQ(Written(state), expected.data);  // no opacity, mounts, ids or ID

    // With an identity, the networked byte becomes 1 and owner 7 and object 9 follow it directly;
    // the rest of the tail stays the same.
    source->SetNetworkIdentity(new ("Quarrow_GameObjectNetworkTest", __LINE__) Quarrow::NetObjectID(7, 9));
    Core::MemoryFile networked;
    source->NetworkSave(networked);
    // The writers only append, so the expectation is started afresh from the head for each stream.
    expected = SourceStateHead();
    expected.U8(1).U32(7).U32(9).U8(0).Str("").U8(0).U8(0);
    EXPECT_EQ(Written(networked), expected.data);

    Core::MemoryFile update;
    source->NetworkSyncSend(update);
    // The update goes from the visibility straight to the color, leaving out life time and z
    // order. It carries no ids either, although the source is networked by now.
    expected = Bytes();
    expected.Str("ab").F32(1).F32(2).F32(3).F32(4).F32(90).F32(2).F32(3).U8(0);
    expected.F32(1).F32(0.5f).F32(0.25f).F32(1).U8(0).U8(0);
    EXPECT_EQ(Written(update), expected.data);
}

TEST(GameObjectNetworkTest, AReplicaStaysUntilItsFirstUpdateAndThenApproachesHalfWay) {
    SmartPointer<GameObject> source = MakeSource();
    source->SetNetworkIdentity(new ("Quarrow_GameObjectNetworkTest", __LINE__) Quarrow::NetObjectID(7, 9));
    Core::MemoryFile state;
    source->NetworkSave(state);

    SmartPointer<GameObject> replica = new ("Quarrow_GameObjectNetworkTest", __LINE__) GameObject();
    // This differs from the source's 0.3, so it is kept only if loading leaves the opacity alone.
    replica->SetOpacity(0.7f);
    // A second file over the written bytes reads them from the start.
    Core::MemoryFile in(state.GetData(), state.GetSize());
    replica->NetworkLoad(in);
    EXPECT_EQ(replica->GetName(), "ab");
    EXPECT_EQ(replica->GetOpacity(), 0.7f);  // the opacity is not sent
    EXPECT_FALSE(replica->GetVisible());
    EXPECT_EQ(replica->GetLifeTime(), 5.0f);
    ASSERT_TRUE(replica->IsNetworked());
    EXPECT_EQ(replica->GetNetworkIdentity()->GetOwnerID(), 7u);
    EXPECT_EQ(replica->GetNetworkIdentity()->GetObjectID(), 9u);
    // Loading also sets the target position, but the replica still counts as waiting for its first
    // update.
    EXPECT_TRUE(replica->IsFirstSyncPending());
    EXPECT_EQ(replica->GetNetworkTargetPosition().y, 2.0f);

    // Sends the source's real update through a stream to the replica, so writer and reader are
    // tested against each other. The y stays 20 for each call; the name, x and angle vary.
    const auto update = [&](const char* name, float x, float rotation) {
        source->SetName(name);
        source->SetPositionXY(x, 20);
        source->SetRotationAngle(rotation);
        Core::MemoryFile sent;
        source->NetworkSyncSend(sent);
        Core::MemoryFile received(sent.GetData(), sent.GetSize());
        replica->NetworkSyncReceive(received);
    };
    // The replica jumps straight to x 10 and angle 40, with no step halfway from the loaded state.
    update("moved", 10, 40);  // the first update places the replica
    EXPECT_FALSE(replica->IsFirstSyncPending());
    EXPECT_EQ(replica->GetPositionX(), 10.0f);
    EXPECT_EQ(replica->GetRotationAngle(), 40.0f);
    EXPECT_EQ(replica->GetName(), "moved");
    update("", 30, 60);  // later ones only move the target; an empty name stays
    EXPECT_EQ(replica->GetPositionX(), 10.0f);
    EXPECT_EQ(replica->GetName(), "moved");
    // Each call covers half of what is left to the target (30, angle 60): x goes from 10 to 20 and
    // the angle from 40 to 50. The next call takes x from 20 to 25.
    replica->ApproachNetworkTarget();
    EXPECT_EQ(replica->GetPositionX(), 20.0f);
    EXPECT_EQ(replica->GetRotationAngle(), 50.0f);
    replica->ApproachNetworkTarget();
    EXPECT_EQ(replica->GetPositionX(), 25.0f);
}

TEST(GameObjectNetworkTest, ACutStreamStopsTheObjectBeforeAnythingChanges) {
    SmartPointer<GameObject> source = MakeSource();
    source->SetNetworkIdentity(new ("Quarrow_GameObjectNetworkTest", __LINE__) Quarrow::NetObjectID(7, 9));
    Core::MemoryFile state;
    source->NetworkSave(state);
    Core::MemoryFile update;
    source->NetworkSyncSend(update);
    // Tries each length short of the whole: the full state has 87 bytes, so the cuts run from 0 to
    // 86. The whole stream is left out because it would load.
    for (uint64_t size = 0; size < state.GetSize(); ++size) {
        SmartPointer<GameObject> replica = new ("Quarrow_GameObjectNetworkTest", __LINE__) GameObject();
        replica->SetName("keep");
        Core::MemoryFile in(state.GetData(), size);
        replica->NetworkLoad(in);
        EXPECT_EQ(replica->GetName(), "keep") << size;
        EXPECT_FALSE(replica->IsNetworked()) << size;
        // The update has only 53 bytes. From that size on nothing would be cut off, and the
        // replica would rightly change.
        if (size >= update.GetSize())
            continue;
        // The same replica can be used again because the failed load has left it as it was.
        Core::MemoryFile cut(update.GetData(), size);
        replica->NetworkSyncReceive(cut);
        EXPECT_EQ(replica->GetName(), "keep") << size;
        EXPECT_EQ(replica->GetPositionX(), 0.0f) << size;
    }
    // A string length beyond the bytes left is refused the same way.
    Bytes huge;
    // The length claims 4294967280 characters where a single one follows.
    huge.U32(0xFFFFFFF0u).U8('a');
    SmartPointer<GameObject> replica = new ("Quarrow_GameObjectNetworkTest", __LINE__) GameObject();
    Core::MemoryFile in(huge.data.data(), huge.data.size());
    replica->NetworkLoad(in);
    EXPECT_TRUE(replica->GetName().empty());
}

TEST(GameObjectNetworkTest, ChangeNetworkOwnerNeedsANetworkedObjectAndAPlayer) {
    SmartPointer<GameObject> object = new ("Quarrow_GameObjectNetworkTest", __LINE__) GameObject();
    SmartPointer<Quarrow::QwPlayer> player =
        new ("Quarrow_GameObjectNetworkTest", __LINE__) Quarrow::QwPlayer("Far", false, false, Network::NetAddress());
    player->SetID(5);
    // Without an identity there is no owner to replace, so even a valid player is refused.
    EXPECT_FALSE(object->ChangeNetworkOwner(player));
    object->SetNetworkIdentity(new ("Quarrow_GameObjectNetworkTest", __LINE__) Quarrow::NetObjectID(7, 9));
    EXPECT_TRUE(object->ChangeNetworkOwner(player));
    // Only the owner changes, from 7 to 5; the object id 9 stays.
    EXPECT_EQ(object->GetNetworkIdentity()->GetOwnerID(), 5u);
    EXPECT_EQ(object->GetNetworkIdentity()->GetObjectID(), 9u);
    // Outside a network game there is no local player to take over.
    EXPECT_FALSE(object->ChangeNetworkOwner(nullptr));
}

// Runs each test inside a game, which provides the physics engine and script state used below. The
// inherited TearDown shuts the game down again.
class GameObjectNetworkGameTest : public GameTest::GameFixture {
protected:
    void SetUp() override {
        // The base installs the scripted input, which has to be in place before Build creates the
        // game.
        GameFixture::SetUp();
        Build();
    }
};

TEST_F(GameObjectNetworkGameTest, AReplicaLosesItsBodyAndRunsOnlyScriptsThatExistInTheScriptsFolder) {
    // The constructor counts its calls in "built", so the value 1 below shows that it ran exactly
    // once. The load hook leaves its own mark.
    FrameworkTest::ScriptFile script("net_replica.lua", R"(
        function Constructor() built = (built or 0) + 1 end
        function NetworkLoad() loadedHook = 1 end
        function NetworkSyncReceive() syncHook = 1 end
    )");
    SmartPointer<GameObject> replica = new ("Quarrow_GameObjectNetworkTest", __LINE__) GameObject();
    ASSERT_TRUE(replica->AddPhysicalProperties(Physics2D::MassProperties(1, 1, Math::Point2D()), 0));
    // The id is kept because loading resets the replica's own to 0; only with the old id can the
    // engine be asked whether the body itself is gone.
    const uint32_t body = replica->GetPhysicsId();
    std::vector<uint8_t> bytes = StateWithScript(script.name);
    Core::MemoryFile in(bytes.data(), bytes.size());
    replica->NetworkLoad(in);
    EXPECT_EQ(replica->GetPhysicsId(), 0u);
    EXPECT_EQ(game->GetPhysicsEngine()->GetRigidBody(body), nullptr);
    auto* loaded = static_cast<Quarrow::LuaScript*>(replica->GetScript());
    ASSERT_NE(loaded, nullptr);
    // The script's globals are read through its own thread.
    EXPECT_EQ(FrameworkTest::ScriptNumber(loaded->GetThread(), "built"), 1);
    EXPECT_EQ(FrameworkTest::ScriptNumber(loaded->GetThread(), "loadedHook"), 1);

    // Names that leave the folder or name no file run nothing, on load and
    // on update alike.
    for (const std::string& name : {std::string("../x"), std::string("missing_script.lua"), std::string("/etc/passwd")}) {
        // Each name gets a new object, so a script left from an earlier case cannot hide a
        // failure.
        SmartPointer<GameObject> other = new ("Quarrow_GameObjectNetworkTest", __LINE__) GameObject();
        std::vector<uint8_t> state = StateWithScript(name);
        Core::MemoryFile stateIn(state.data(), state.size());
        other->NetworkLoad(stateIn);
        EXPECT_EQ(other->GetName(), "ab") << name;  // the rest of the object still loads
        EXPECT_EQ(other->GetScript(), nullptr) << name;
        EXPECT_TRUE(other->GetScriptName().empty()) << name;
        Bytes update;
        // Written by hand, since no source object could produce these names. The empty name leaves
        // the object's own in place.
        update.Str("").F32(1).F32(2).F32(0).F32(0).F32(0).F32(1).F32(1).U8(1);
        // After the four color parts, an update without a script ends in two zero bytes. Here both
        // are 1 and the script's name follows.
        update.F32(1).F32(1).F32(1).F32(1).U8(1).U8(1).Str(name);
        Core::MemoryFile updateIn(update.data.data(), update.data.size());
        other->NetworkSyncReceive(updateIn);
        EXPECT_EQ(other->GetScript(), nullptr) << name;
        other->Dispose();
    }
    replica->Dispose();
}

TEST_F(GameObjectNetworkGameTest, OutsideANetworkGameAnObjectIsDrivenLocally) {
    SmartPointer<GameObject> object = new ("Quarrow_GameObjectNetworkTest", __LINE__) GameObject();
    object->SetNetworkIdentity(new ("Quarrow_GameObjectNetworkTest", __LINE__) Quarrow::NetObjectID(3, 4));
    // The object has an identity with owner 3, but that alone does not make it remote driven when
    // no network game is running.
    EXPECT_FALSE(object->IsRemoteDriven());
    lua_State* state = Quarrow::ScriptEngine::GetMainState();
    object->PushToScript(state);
    lua_setglobal(state, "object");
    // select('#') counts the results, which tells returning nothing from returning nil.
    // GetNetworkOwner returns nothing here; ChangeNetworkOwner returns false for an explicit nil
    // but nothing when called without an argument.
    EXPECT_TRUE(FrameworkTest::RunCode(state, R"(
        assert(object:GetNetworkKeyboard() ~= nil and object:GetNetworkMouse() ~= nil)
        assert(select('#', object:GetNetworkOwner()) == 0)
        assert(object:ChangeNetworkOwner(nil) == false)
        assert(select('#', object:ChangeNetworkOwner()) == 0)
    )"));
    // Clears the global so that the script state does not hold on to the object after the test.
    lua_pushnil(state);
    lua_setglobal(state, "object");
    // Outside a network game the object ages and updates as any other.
    object->SetLifeTime(0.05f);
    // One step of 0.1 exceeds the life time of 0.05, so a single tick is enough to request
    // destruction.
    object->Tick(0.1f);
    EXPECT_TRUE(object->IsDestroyRequested());
}

TEST_F(GameObjectNetworkGameTest, ATextSendsItsTextOnTopOfTheObjectsState) {
    SmartPointer<Quarrow::Text> text = new ("Quarrow_GameObjectNetworkTest", __LINE__) Quarrow::Text("Score 10");
    text->SetName("score");
    text->SetPositionXY(4, 5);
    Core::MemoryFile state;
    text->NetworkSave(state);
    // The replica starts with another text, so "Score 10" can only come from the stream.
    SmartPointer<Quarrow::Text> replica = new ("Quarrow_GameObjectNetworkTest", __LINE__) Quarrow::Text("0");
    Core::MemoryFile in(state.GetData(), state.GetSize());
    replica->NetworkLoad(in);
    EXPECT_EQ(replica->GetName(), "score");
    EXPECT_EQ(replica->GetText(), "Score 10");
    // The reader must use up exactly what the writer wrote. A text left unread, or read at the
    // wrong place, would show as bytes left over.
    EXPECT_EQ(in.GetBytesLeft(), 0u);

    text->SetText("Score 20");
    text->SetPositionXY(8, 5);
    Core::MemoryFile sent;
    text->NetworkSyncSend(sent);
    Core::MemoryFile received(sent.GetData(), sent.GetSize());
    replica->NetworkSyncReceive(received);
    EXPECT_EQ(replica->GetText(), "Score 20");
    // This is the replica's first update, so x is 8 at once and no approach is needed.
    EXPECT_EQ(replica->GetPositionX(), 8.0f);
    EXPECT_EQ(received.GetBytesLeft(), 0u);
}

}  // namespace
