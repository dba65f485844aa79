// The game application: the first frame, the frame's order, level switching
// and shut-down, fixed steps and frames without drawing, over recording
// levels under the X server.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "GameTestSupport.h"
#include "Input_Keyboard.h"
#include "Quarrow_Camera.h"
#include "Quarrow_Sprite.h"
#include "Quarrow_SpriteAnimation.h"

namespace {

using FrameworkTest::MessageBoxRecorder;
using FrameworkTest::RunCode;
using GameTest::GameFixture;
using GameTest::Log;

// Sleeps for at least the given time and possibly longer, so a measured step may be checked
// against a wait from below, but not for equality.
void Wait(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

TEST_F(GameFixture, FirstUpdateStartsTheLevelAndTheSecondRunsTheFrameInOrder) {
    Build();
    // Building the game makes no level; that is left to the first Update, which in turn runs none
    // of the frame's steps.
    EXPECT_EQ(game->GetCurrentLevel(), nullptr);
    game->Update();
    EXPECT_EQ(log, (Log{"factory.CreateLevel0", "game.OnStart", "level0.OnStart"}));
    ASSERT_NE(game->GetCurrentLevel(), nullptr);

    // Remembers the length of the log, so that Since gives just what the next Update adds. The
    // same pattern is used throughout these tests.
    const size_t start = log.size();
    Wait(2);
    game->Update();
    EXPECT_EQ(Since(start), (Log{"game.PreUpdate", "level.Update", "layer.Update", "game.PostCollisionUpdate",
                                 "physics.PostCollisionUpdate", "viewport.Render"}));
    EXPECT_GT(game->lastDt, 0.0f);
}

TEST_F(GameFixture, StartingIndexAtOrBeyondTheCountStartsAtZero) {
    // With three levels the valid indexes are 0 to 2. 3 is the first one past them, and 4000000000
    // would turn negative as a signed 32-bit number (-294967296) and slip through a signed
    // comparison with the count.
    for (uint32_t index : {3u, 4000000000u}) {
        Build(index);
        EXPECT_EQ(game->GetStartingLevelIndex(), 0u);
        game->Update();
        EXPECT_EQ(game->GetCurrentLevel()->GetName(), "first");
        Drop();
    }
    // 2 is the highest valid index and is kept. It can be read before the first Update, when there
    // is no level yet.
    Build(2);
    EXPECT_EQ(game->GetCurrentLevelIndex(), 2u);
}

TEST_F(GameFixture, SwitchEndsTheOldLevelAndBuildsTheNewOneInOrder) {
    Build();
    game->Update();
    Wait(2);
    // The call only queues the switch. The log position is taken after it, so the whole switch has
    // to appear in the next Update.
    game->GoToLevel("third");
    const size_t start = log.size();
    game->Update();
    // Only the first seven entries are compared: five for the switch and two from the frame that
    // follows. They show that the new level gets its first frame in the same Update as the switch.
    const Log switchSteps(log.begin() + static_cast<long>(start), log.begin() + static_cast<long>(start) + 7);
    EXPECT_EQ(switchSteps, (Log{"level0.OnEnd", "layer.Release", "factory.ResetLevelObjects", "factory.CreateLevel2",
                                "level2.OnStart", "game.PreUpdate", "level.Update"}));
    EXPECT_EQ(game->GetCurrentLevelIndex(), 2u);
    EXPECT_FALSE(game->IsLevelSwitchPending());
    // Only the new level's collision asset is left.
    std::vector<Collision2D::CollisionActor*> assets;
    game->GetCollisionAssets(assets);
    EXPECT_EQ(assets.size(), 1u);
}

TEST_F(GameFixture, TimeStepAfterASwitchIsMeasuredFromTheSwitch) {
    // A step is the time from the end of one Update to the end of the next.
    Build();
    game->Update();
    game->Update();
    // The wait is measured at the end of the third Update and handed out by the fourth, which is
    // why two Updates stand between the wait and the check.
    Wait(80);
    game->Update();
    game->Update();
    EXPECT_GE(game->lastDt, 0.08f);

    // The same wait with a switch queued. The first Update switches and starts the clock anew, so
    // the second must not see the 80 ms. The bound of 60 ms stays clear of the wait and still
    // leaves time for building the level.
    Wait(80);
    game->GoToLevel("second");
    game->Update();
    game->Update();
    EXPECT_LT(game->lastDt, 0.06f);
}

TEST_F(GameFixture, FixedTimeStepHandsEveryFrameExactlyItsStepTheOneAfterASwitchToo) {
    Build();
    game->SetFixedTimeStep(1000.0 / 60.0);
    EXPECT_EQ(game->GetFixedTimeStep(), 1000.0 / 60.0);
    game->Update();
    EXPECT_EQ(log, (Log{"factory.CreateLevel0", "game.OnStart", "level0.OnStart"}));

    // Waits make the measured time differ from the step.
    const auto updateReads = [this](int waitMilliseconds) {
        Wait(waitMilliseconds);
        // A value no step can have: if Update failed to hand over a step, the check would see -1
        // and not a matching value from the frame before.
        game->lastDt = -1.0f;
        game->Update();
        return game->lastDt;
    };
    // Compared for equality on purpose: 1000/60 milliseconds, turned into seconds, has to come out
    // as the very float that 1/60 gives.
    const float step = 1.0f / 60.0f;
    EXPECT_EQ(updateReads(0), step);
    EXPECT_EQ(updateReads(40), step);
    game->GoToLevel("second");
    EXPECT_EQ(updateReads(5), step);
    EXPECT_EQ(game->GetCurrentLevelIndex(), 1u);
    EXPECT_EQ(updateReads(0), step);

    // Nothing but a positive number of milliseconds: measured time again.
    for (double refused : {0.0, -16.0, std::nan(""), HUGE_VAL}) {
        // Zero, a negative number, NaN and infinity each switch the fixed step off, which reads
        // back as 0. The first such call already ends the 1/60 step set above, and the others must
        // leave it off.
        game->SetFixedTimeStep(refused);
        EXPECT_EQ(game->GetFixedTimeStep(), 0.0) << refused;
    }
    // A measured step is the time between the ends of the two Updates before.
    updateReads(40);
    EXPECT_GE(updateReads(0), 0.04f);
}

TEST_F(GameFixture, WithRenderingOffNoViewportRendersWhileAnimationsRun) {
    Build();
    EXPECT_TRUE(game->IsRenderingEnabled());
    game->SetRenderingEnabled(false);
    // A fixed step makes the animation's progress independent of how fast the test runs.
    game->SetFixedTimeStep(100.0);
    game->Update();
    // Four frames of 50 ms: each 100 ms step moves one frame on.
    Core::SmartPointer<Quarrow::SpriteAnimation> animation = new ("Quarrow_GameTest", __LINE__)
        Quarrow::SpriteAnimation("missing.png", 4, 2, {0.05f, 0.05f, 0.05f, 0.05f});
    Core::SmartPointer<Quarrow::Sprite> sprite =
        new ("Quarrow_GameTest", __LINE__) Quarrow::Sprite({animation.Get()});
    sprite->Play(true);
    game->GetCurrentLevel()->GetLayer(0)->AddGameObject(sprite);

    const size_t start = log.size();
    game->Update();
    game->Update();
    // An Update moves the animation by one frame at most. By time alone, 200 ms over frames of 50
    // ms would be four frames, which wraps round to index 0.
    EXPECT_EQ(sprite->GetCurrentFrameIndex(), 2u);
    const Log frames = Since(start);
    // Both counts are needed: no rendering alone would also hold if the frames had not run at all,
    // and the two layer updates show that they did.
    EXPECT_EQ(std::count(frames.begin(), frames.end(), "viewport.Render"), 0);
    EXPECT_EQ(std::count(frames.begin(), frames.end(), "layer.Update"), 2);

    game->SetRenderingEnabled(true);
    const size_t renderedStart = log.size();
    game->Update();
    EXPECT_EQ(Since(renderedStart).back(), "viewport.Render");
}

// Each case starts at a level, runs script requests and expects the pending
// target, or no switch (-1).
TEST_F(GameFixture, ScriptRequestsQueueOnlyLevelsBelowTheCountAndTheLastWins) {
    // Fractions are cut, so 2.9 asks for level 2. A target below 0 or at the count of 3 is
    // ignored, as are an unknown name and a missing argument. Asking for the level already running
    // is a real request: from level 1, RestartLevel queues 1.
    struct Case {
        uint32_t start;
        const char* code;
        // Signed so that -1 can stand for no switch. A refused request leaves an earlier one
        // alone: after GoToLevel(2), GoToLevel(-5) still has 2 pending.
        int expected;
    } cases[] = {
        {0, "game:GoToLevel(2.9)", 2},
        {1, "game:GoToLevel(-1)", -1},
        {0, "game:GoToLevel(3)", -1},
        {0, "game:GoToLevel('nowhere')", -1},
        {0, "game:GoToLevel('third')", 2},
        {0, "game:GoToLevel()", -1},
        {0, "game:GoToPreviousLevel()", -1},
        {1, "game:GoToPreviousLevel()", 0},
        {2, "game:GoToNextLevel()", -1},
        {0, "game:GoToNextLevel()", 1},
        {0, "game:GoToLastLevel()", 2},
        {2, "game:GoToFirstLevel()", 0},
        {2, "game:GoToStartingLevel()", 2},
        {1, "game:RestartLevel()", 1},
        {0, "game:GoToLevel(1); game:GoToLevel('third')", 2},
        {0, "game:GoToLevel(2); game:GoToLevel(-5)", 2},
    };
    lua_State* state = Quarrow::ScriptEngine::GetMainState();
    for (const Case& test : cases) {
        // Every case gets a game of its own, since a request left pending by one would be taken
        // for the result of the next.
        Build(test.start);
        game->Update();
        game->PushToScript(state);
        lua_setglobal(state, "game");
        ASSERT_TRUE(RunCode(state, test.code));
        if (test.expected < 0) {
            EXPECT_FALSE(game->IsLevelSwitchPending()) << test.code;
        } else {
            EXPECT_TRUE(game->IsLevelSwitchPending()) << test.code;
            EXPECT_EQ(game->GetNextLevelIndex(), static_cast<uint32_t>(test.expected)) << test.code;
        }
        // The script's reference goes before the game is dropped, because the script state lives
        // on into the next case.
        lua_pushnil(state);
        lua_setglobal(state, "game");
        Drop();
    }
}

TEST_F(GameFixture, RestartBuildsTheSameIndexAfreshAndKeysWaitForRelease) {
    Build(1);
    game->Update();
    Wait(2);
    game->Update();
    // The simulated input is set by virtual key, whereas IsPressed takes a key code, so the space
    // bar is needed in both forms.
    const uint8_t space = Input::VirtualKeyFromKeyCode(Input::kKeySpace);
    input.SetKey(space, true);
    Wait(2);
    game->Update();
    EXPECT_TRUE(game->GetKeyboard()->IsPressed(Input::kKeySpace));

    // A request for the running level's own index is not skipped as a change to nothing; it ends
    // the level and builds it again.
    game->RequestLevel(game->GetCurrentLevelIndex());
    Wait(2);
    const size_t start = log.size();
    game->Update();
    EXPECT_EQ(game->GetCurrentLevelIndex(), 1u);
    const Log rebuilt(log.begin() + static_cast<long>(start), log.begin() + static_cast<long>(start) + 5);
    EXPECT_EQ(rebuilt, (Log{"level1.OnEnd", "layer.Release", "factory.ResetLevelObjects", "factory.CreateLevel1",
                            "level1.OnStart"}));
    // The key is still held in the simulated input. It must read as released after the switch, and
    // go on doing so in later frames, so that a key held in the old level doesn't act in the new
    // one.
    EXPECT_FALSE(game->GetKeyboard()->IsPressed(Input::kKeySpace));
    Wait(2);
    game->Update();
    EXPECT_FALSE(game->GetKeyboard()->IsPressed(Input::kKeySpace));

    input.SetKey(space, false);
    Wait(2);
    // This Update has to see the key up. If it were released and pressed again between two frames,
    // the game could not tell that from a key held all along.
    game->Update();
    input.SetKey(space, true);
    Wait(2);
    game->Update();
    EXPECT_TRUE(game->GetKeyboard()->IsPressed(Input::kKeySpace));
}

TEST_F(GameFixture, FactoryWithoutALevelReportsTheIndexAndQuitsCleanly) {
    MessageBoxRecorder boxes;
    Build();
    // Set after Build, once the factory exists. Level 0 still starts normally, so the failure
    // comes from a switch and not from the first frame.
    factory->nullIndex = 2;
    game->Update();
    game->RequestLevel(2);
    Wait(2);
    game->Update();
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "Error");
    EXPECT_NE(boxes.boxes[0].text.find("2"), std::string::npos);
    EXPECT_TRUE(FrameworkTest::TakeQuitRequest());
    EXPECT_EQ(game->GetCurrentLevel(), nullptr);

    // No more frame work; the shut-down skips the missing level.
    const size_t start = log.size();
    Wait(2);
    game->Update();
    game->Shutdown();
    shutDown = true;
    // Not even the game's own OnEnd is logged: once the level is missing, neither Update nor
    // Shutdown leaves a trace.
    EXPECT_EQ(Since(start), Log{});
}

TEST_F(GameFixture, ShutdownEndsTheLevelThenTheGame) {
    Build();
    game->Update();
    size_t start = log.size();
    game->Shutdown();
    shutDown = true;
    // The layer is released last, so the level's content still exists while both OnEnd handlers
    // run.
    EXPECT_EQ(Since(start), (Log{"level0.OnEnd", "game.OnEnd", "layer.Release"}));
    Drop();

    // This game never had an Update, so nothing was started, and Shutdown must not report the end
    // of something that never began.
    Build();
    start = log.size();
    game->Shutdown();
    shutDown = true;
    EXPECT_EQ(Since(start), Log{});
}

TEST_F(GameFixture, ListenerStandsAtTheActiveCameraAsDeepAsItsLayer) {
    Build();
    game->Update();
    Core::SmartPointer<Quarrow::Camera> camera = new ("Quarrow_GameTest", __LINE__) Quarrow::Camera();
    camera->MakeActiveListener();
    camera->SetPosition(Math::Point2D(3.0f, 4.0f));
    // The level is ticked directly, without a game frame, which is enough to carry the camera's
    // position over to the sound engine.
    game->GetCurrentLevel()->Tick(0.01f);
    const Math::Vector3D& listener = game->GetSoundEngine()->GetListenerPosition();
    EXPECT_EQ(listener.x, 3.0f);
    EXPECT_EQ(listener.y, 4.0f);
    EXPECT_EQ(listener.z, 0.0f);

    // The depth comes from the camera's layer: 0 while it has none, then -5 from this one after
    // the next tick.
    Core::SmartPointer<Quarrow::Layer> layer = new ("Quarrow_GameTest", __LINE__) Quarrow::Layer(-5.0f);
    camera->SetLayer(layer);
    game->GetCurrentLevel()->Tick(0.01f);
    EXPECT_EQ(game->GetSoundEngine()->GetListenerPosition().z, -5.0f);
    // Being the active listener does not keep a camera alive. When its last reference goes, the
    // active camera must read as null and not as a dangling pointer.
    camera = nullptr;
    EXPECT_EQ(Quarrow::Camera::GetActiveCamera(), nullptr);
}

TEST_F(GameFixture, MasterVolumeJoinResultsAndMessagesWithoutAGame) {
    Build();
    // The volume is held between 0 and 10: 12 becomes 10, -1 becomes 0, and 4.5 passes unchanged.
    const struct {
        float volume;
        float gain;
    } volumes[] = {{12.0f, 10.0f}, {-1.0f, 0.0f}, {4.5f, 4.5f}};
    for (const auto& test : volumes) {
        game->SetMasterVolume(test.volume);
        EXPECT_EQ(game->GetMasterVolume(), test.gain);
    }

    for (int32_t code : {5, -3, 0}) {
        // The code travels as four bytes, lowest first: -3 is sent as FD FF FF FF and has to come
        // back with its sign.
        const uint8_t reply[4] = {static_cast<uint8_t>(code), static_cast<uint8_t>(code >> 8),
                                  static_cast<uint8_t>(code >> 16), static_cast<uint8_t>(code >> 24)};
        Quarrow::NetDataMessage message(Quarrow::kNetJoinResult, 0, 0, reply, nullptr);
        EXPECT_TRUE(Quarrow::Game::DispatchNetMessage(&message));
    }
    // A positive code reaches the game as 0, so 5 and 0 look the same to it, while a negative one
    // arrives unchanged.
    EXPECT_EQ(game->joinResults, (std::vector<int32_t>{0, -3, 0}));
    // A message of a type without a special meaning here is still answered with true as long as a
    // game exists. After Drop the same message gives false, so the answer depends on there being a
    // game.
    Quarrow::NetMessage other(42);
    EXPECT_TRUE(Quarrow::Game::DispatchNetMessage(&other));
    Drop();
    EXPECT_FALSE(Quarrow::Game::DispatchNetMessage(&other));
}

}  // namespace
