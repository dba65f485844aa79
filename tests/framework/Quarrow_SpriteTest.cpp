// Sprites and sprite animations: frame grids, playback through the table,
// network sync, clones, streams and the tables.

#include <gtest/gtest.h>

#include "Core_File.h"
#include "FrameworkTestSupport.h"
#include "ObjectTestSupport.h"
#include "Quarrow_Sprite.h"
#include "Quarrow_SpriteAnimation.h"

namespace {

using Core::SmartPointer;
using FrameworkTest::RunCode;
using Quarrow::Sprite;
using Quarrow::SpriteAnimation;

// A sprite of two animations over a missing picture: frames without pixels.
class SpriteTest : public ::testing::Test {
protected:
    // The two animations differ in their number of delays, three and four, so a mix-up of indexes
    // shows in frame counts and delays. The sprite is put in a script global because several tests
    // work through its table.
    void SetUp() override {
        walk = new ("Quarrow_SpriteTest", __LINE__) SpriteAnimation("missing.png", 4, 2, {0.1f, 0.2f, 0.3f});
        walk->SetName("walk");
        jump = new ("Quarrow_SpriteTest", __LINE__) SpriteAnimation("missing.png", 2, 2, {0.5f, 0.5f, 0.5f, 0.5f});
        jump->SetName("jump");
        // The order gives the indexes used below: walk is 0 and jump is 1.
        sprite = new ("Quarrow_SpriteTest", __LINE__) Sprite({walk, jump});
        state = Quarrow::ScriptEngine::GetMainState();
        sprite->PushToScript(state);
        lua_setglobal(state, "sprite");
    }
    // Drops the script's reference before the fixture's own pointers go.
    void TearDown() override {
        lua_pushnil(state);
        lua_setglobal(state, "sprite");
    }
    // The number of results a method call leaves.
    int Results(const char* call) {
        // Counts from the height found on entry, so values already on the stack neither matter nor
        // get lost.
        const int top = lua_gettop(state);
        EXPECT_EQ(luaL_loadstring(state, (std::string("return ") + call).c_str()), 0);
        // LUA_MULTRET keeps every result; a fixed number would pad or cut them and hide the count
        // being tested.
        EXPECT_EQ(lua_pcall(state, 0, LUA_MULTRET, 0), 0) << lua_tostring(state, -1);
        const int count = lua_gettop(state) - top;
        lua_settop(state, top);
        return count;
    }

    SmartPointer<SpriteAnimation> walk;
    SmartPointer<SpriteAnimation> jump;
    SmartPointer<Sprite> sprite;
    lua_State* state = nullptr;
};

TEST(SpriteAnimationTest, FramesRunAlongTheRowsOfTheSheet) {
    SmartPointer<SpriteAnimation> animation =
        new ("Quarrow_SpriteTest", __LINE__) SpriteAnimation("missing.png", 6, 6, std::vector<float>(31, 0.1f));
    const auto& frames = animation->GetFrames();
    ASSERT_EQ(frames.size(), 31u);
    // With six columns, frame i stands at column i % 6 and row i / 6: frame 6 opens row 1 and
    // frame 30 opens row 5. Only 31 of the 36 cells are frames, one for each delay.
    EXPECT_EQ(frames[6].column, 0u);
    EXPECT_EQ(frames[6].row, 1u);
    EXPECT_EQ(frames[30].column, 0u);
    EXPECT_EQ(frames[30].row, 5u);
    EXPECT_EQ(animation->GetRenderAnimation()->GetFramesCount(), 31u);
}

TEST_F(SpriteTest, TheTableAnswersOnlyWhatItCan) {
    // No result at all differs from a result of 0. Calls with a missing or wrong argument leave
    // nothing, while the well-formed calls further down with an index out of range answer 0.
    EXPECT_EQ(Results("sprite:GetFrameDelay(0)"), 0);
    EXPECT_EQ(Results("sprite:IsInViewport('x')"), 0);
    EXPECT_EQ(Results("sprite:GetFramesCount()"), 0);
    // Frame 2 of walk has the delay 0.3f, which is not exactly 0.3 as a script number, so the
    // check leaves a margin.
    ASSERT_TRUE(RunCode(state, "assert(sprite:GetFrameDelay(0, 2) > 0.29)"));
    ASSERT_TRUE(RunCode(state, "assert(sprite:GetFrameDelay(5, 0) == 0 and sprite:GetFrameDelay(0, 9) == 0)"));
    ASSERT_TRUE(RunCode(state, "sprite:Play() assert(sprite:IsPlaying()) sprite:Stop() assert(not sprite:IsPlaying())"));
    ASSERT_TRUE(RunCode(state, "sprite:SetCurrentAnimationName('jump') assert(sprite:GetCurrentAnimationIndex() == 1)"));
    // A negative speed is not ignored but ends up as 0.
    ASSERT_TRUE(RunCode(state, "sprite:SetAnimationSpeed(-3) assert(sprite:GetAnimationSpeed() == 0)"));
}

// Without animations every index is out of range, so these calls must cope with an empty list and,
// for the viewport, with null.
TEST_F(SpriteTest, ADefaultSpriteAnswersDefaultsUntilLoaded) {
    SmartPointer<Sprite> empty = new ("Quarrow_SpriteTest", __LINE__) Sprite();
    empty->Play(true);
    empty->SetCurrentAnimationIndex(1, true);
    EXPECT_EQ(empty->GetCurrentFrameIndex(), 0u);
    EXPECT_EQ(empty->GetFramesCount(0), 0u);
    EXPECT_FALSE(empty->IsInViewport(nullptr));
    empty->Tick(0.1f);
}

TEST_F(SpriteTest, NetworkSyncReceiveShowsTheSentFrameAndLeavesTheSpriteStopped) {
    // Animation 1 and frame 3 are the last ones, and frame 3 does not exist in walk, so the
    // receiver must switch animation for the frame to fit.
    sprite->SetCurrentAnimationIndex(1, true);
    sprite->SetCurrentFrameIndex(3, true);
    sprite->SetFlipHorizontal(true);
    Core::MemoryFile sent;
    sprite->NetworkSyncSend(sent);

    // The clone starts with the sender's state, so the next lines move it away; otherwise the
    // checks would pass without any sync.
    SmartPointer<Sprite> replica = sprite->Clone();
    replica->SetCurrentAnimationIndex(0, true);
    replica->SetFlipHorizontal(false);
    // Playing beforehand, so that being stopped afterwards is the work of the receive.
    replica->Play(true);
    Core::MemoryFile received(sent.GetData(), sent.GetSize());
    replica->NetworkSyncReceive(received);
    EXPECT_FALSE(replica->GetRenderSprite()->IsPlaying());
    EXPECT_EQ(replica->GetCurrentAnimationIndex(), 1u);
    EXPECT_EQ(replica->GetCurrentFrameIndex(), 3u);
    EXPECT_TRUE(replica->GetRenderSprite()->GetFlipHorizontal());
}

TEST_F(SpriteTest, AStreamRoundTripsByteForByteAndAnUnplacedCloneHasNoDisplay) {
    sprite->SetCurrentAnimationIndex(1, true);
    sprite->SetCurrentFrameIndex(2, true);
    sprite->SetLoop(false);
    // Switched on before cloning, so that the clone's count of 0 comes from its not being placed
    // and not from the setting being off.
    sprite->SetVisibleCollisionData(true);
    SmartPointer<Sprite> copy = sprite->Clone();
    EXPECT_EQ(copy->GetCollisionDisplayCount(), 0u);
    EXPECT_EQ(copy->GetCurrentAnimationIndex(), 1u);

    SmartPointer<Sprite> loaded = ObjectTest::RoundTrip(*sprite);
    ASSERT_TRUE(loaded);
    // Comparing the whole streams also covers saved fields that have no check of their own here.
    EXPECT_EQ(ObjectTest::SavedBytes(*loaded), ObjectTest::SavedBytes(*sprite));
    EXPECT_EQ(loaded->GetCurrentFrameIndex(), 2u);
    EXPECT_EQ(loaded->GetFramesCount(1), 4u);
}

TEST_F(SpriteTest, TheTablesFollowTheGameObjectTable) {
    const std::vector<std::string> names = ObjectTest::MethodNames(Sprite::scriptMethods.data());
    // The length is asserted first because the indexes below go up to 152, the last row. The
    // sprite's own rows run from 112 to there.
    ASSERT_EQ(names.size(), 153u);
    EXPECT_EQ(names[0], "ObjectFunction");
    EXPECT_EQ(names[1], "Mount");
    EXPECT_EQ(names[108], "GetNetworkOwner");
    EXPECT_EQ(names[109], "AddManagedObject");
    EXPECT_EQ(names[110], "SaveNetworkData");
    EXPECT_EQ(names[112], "SetFlipHorizontal");
    EXPECT_EQ(names[152], "Clone");
    // Compared as a whole list, so adding, dropping or moving a row has to be matched here.
    EXPECT_EQ(ObjectTest::MethodNames(SpriteAnimation::scriptMethods),
              (std::vector<std::string>{"SetName", "SetName", "GetName", "GetFrameWidth", "GetFrameHeight",
                                        "GetFramesCount", "GetFrameDelay", "SetLoopStartingFrame",
                                        "GetLoopStartingFrame", "SetLoopEndingFrame", "GetLoopEndingFrame"}));
}

}  // namespace
