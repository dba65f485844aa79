// The ship's shots, their hit effect and the ship's death sprite on the first
// stage, and the values that factory-made and template objects hold.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Core_ClassRegistry.h"
#include "ShipTestSupport.h"
#include "Velmora_CardPack.h"
#include "Velmora_Identifiers.h"
#include "Velmora_PlayerBullet.h"
#include "Velmora_PlayerBulletExplode.h"
#include "Velmora_PlayerDeath.h"
#include "Velmora_TextScore.h"

namespace {

using ShipTest::ShipSuite;

// Each test clones a named template of the stage's layer, adds the clone to that layer, steps
// whole frames with the harness and reads the clone's state afterwards. Shots and deaths report
// through side effects: a new effect object, a sound that gains a source, or the score's pending
// flags and lose screen. Because the stage also acts by itself, the tests compare counts or exact
// positions, not mere presence. Sounds are silenced before the event that should start them, and a
// sprite watched until its removal is held by a smart pointer so that it can still be read.
class PlayerShots : public ShipSuite {
protected:
    // The layer gets the clone before it is placed, so a test may check at once what joining the
    // stage started. A missing template gives a non-fatal failure and null, because a fatal gtest
    // assertion cannot be used in a function that returns a value; callers therefore assert the
    // result themselves.
    template <class T>
    static T* CloneAt(const std::string& templateName, float x, float y) {
        const T* original = Layer1()->FindGameObject<T>(templateName);
        EXPECT_NE(original, nullptr) << templateName;
        if (!original)
            return nullptr;
        T* clone = original->Clone();
        Layer1()->AddGameObject(clone, false, nullptr);
        clone->PlaceAt(x, y);
        return clone;
    }
    // A snapshot of the moment: objects that appear later are not in it, so a test has to ask
    // again after each step.
    static std::vector<Core::Object*> Named(const std::string& name) {
        std::vector<Core::Object*> objects;
        Layer1()->GetGameObjectsByName(name, objects);
        return objects;
    }
};

TEST_F(PlayerShots, AShotNearTheTopMovesOnceAndLeavesWithoutAnEffect) {
    const size_t effectsBefore = Named(ID_PlayerBulletExplode).size();
    auto* shot = CloneAt<PlayerBullet>("PlayerBulletInstance", 300.0f, 374.0f);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->GetName(), ID_PlayerBullet);
    EXPECT_EQ(shot->TopLimit, 384.0f);
    // The limit is tested before the move, not after it. At 374 the shot is still below 384, so it
    // flies its full 20 to 394 and survives this frame; the next update finds it past the limit
    // and asks for its removal.
    harness->Step();
    EXPECT_EQ(shot->GetPositionY(), 394.0f);
    EXPECT_EQ(shot->GetPositionX(), 300.0f);
    EXPECT_FALSE(shot->IsDestroyRequested());
    harness->Step();
    EXPECT_TRUE(shot->IsDestroyRequested());
    // Leaving by the top is the one quiet way out. A shot destroyed inside the field, as in the
    // double-destroy test below, does leave an effect.
    EXPECT_EQ(Named(ID_PlayerBulletExplode).size(), effectsBefore);
}

TEST_F(PlayerShots, ASpentShotLeavesOneGrowingHitEffectWithItsSound) {
    Quarrow::Sound* hitSound = FindSound("sound_player_bullet");
    ASSERT_NE(hitSound, nullptr);
    // Stopped first, so that a source found later can only come from this test's stretch of play.
    Silence(hitSound);
    auto* shot = CloneAt<PlayerBullet>("PlayerBulletInstance", 300.0f, 100.0f);
    ASSERT_NE(shot, nullptr);
    // Setting the flag by hand stands in for a hit. The next update must remove the shot instead
    // of moving it, which is why Y is still 100 afterwards and not 120.
    shot->Spent = 1;
    harness->Step();
    EXPECT_TRUE(shot->IsDestroyRequested());
    EXPECT_EQ(shot->GetPositionY(), 100.0f);
    // Other effects may come from the stage's own firing; this one stands here.
    PlayerBulletExplode* effect = nullptr;
    for (Core::Object* object : Named(ID_PlayerBulletExplode)) {
        auto* candidate = dynamic_cast<PlayerBulletExplode*>(object);
        // Exact float comparison works here because the effect takes over the shot's coordinates
        // without any arithmetic.
        if (candidate && candidate->GetPositionX() == 300.0f && candidate->GetPositionY() == 100.0f) {
            EXPECT_EQ(effect, nullptr) << "one effect per shot";
            effect = candidate;
        }
    }
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(hitSound->GetSource(), nullptr);
    EXPECT_EQ(effect->GetFramesCount(0), 9u);
    // The step is one divided by the frame count, so nine frames give a ninth per update.
    EXPECT_DOUBLE_EQ(effect->GrowStep, 1.0 / 9.0);

    // It grows by a ninth every frame until its last frame removes it.
    Core::SmartPointer<PlayerBulletExplode> held(effect);
    float lastScale = effect->GetScaleX();
    int growingFrames = 0;
    // The cap of 30 only keeps a never-ending effect from hanging the test; the check after the
    // loop then fails. The frame that requests the removal leaves the loop early and is not
    // counted as growth.
    while (!effect->IsDestroyRequested() && growingFrames < 30) {
        harness->Step();
        if (effect->IsDestroyRequested())
            break;
        // The step is a double but the scale is read as a float, hence the small tolerance.
        EXPECT_NEAR(effect->GetScaleX() - lastScale, 1.0f / 9.0f, 1e-5f);
        EXPECT_EQ(effect->GetScaleY(), effect->GetScaleX());
        lastScale = effect->GetScaleX();
        ++growingFrames;
    }
    EXPECT_TRUE(effect->IsDestroyRequested());
    EXPECT_EQ(effect->GetCurrentFrameIndex(), 8u);
    // Each of the nine frames shows for at least one update.
    EXPECT_GE(growingFrames, 8);
}

TEST_F(PlayerShots, AShotDestroyedTwiceLeavesOneEffect) {
    auto* shot = CloneAt<PlayerBullet>("PlayerBulletInstance", -200.0f, 0.0f);
    ASSERT_NE(shot, nullptr);
    // Taken right before the two calls with no step in between, so the stage cannot add an effect
    // of its own and the difference must be exactly one.
    const size_t before = Named(ID_PlayerBulletExplode).size();
    shot->Destroy();
    // The second call arrives while the first request is still pending, since no frame has run. It
    // must not spawn a second effect.
    shot->Destroy();
    EXPECT_EQ(Named(ID_PlayerBulletExplode).size(), before + 1);
}

TEST_F(PlayerShots, TheDeathGrowsThroughPauseAndStopThenOpensTheLoseScreen) {
    Quarrow::Sound* deathSound = FindSound("sound_player_death");
    ASSERT_NE(deathSound, nullptr);
    // This has to come before the clone is made: the sound is checked below before a single frame
    // has run, so it starts while the death is being set up.
    Silence(deathSound);
    auto* death = CloneAt<PlayerDeath>("PlayerDeathInstance", 20.0f, -30.0f);
    ASSERT_NE(death, nullptr);
    EXPECT_EQ(death->GetName(), ID_PlayerDeath);
    EXPECT_NE(deathSound->GetSource(), nullptr);
    auto* score = Layer1()->FindGameObject<TextScore>("TextScore");
    ASSERT_NE(score, nullptr);
    // The stage has stopped and the game is paused: the death plays on.
    Stage()->Playing = 0;
    // Sprites and the level each have their own pause flag. Both are set, along with the stopped
    // stage, so the death is shown to heed none of the three.
    BSprite::Paused = 1;
    LevelBase::Paused = 1;
    Core::SmartPointer<PlayerDeath> held(death);
    int growingFrames = 0;
    while (!death->IsDestroyRequested() && growingFrames < 100) {
        harness->Step();
        if (death->IsDestroyRequested())
            break;
        ++growingFrames;
        // Growth is linear from 1, so the fifth update gives 1.05. Counting from the start instead
        // of from the last value also catches a skipped or doubled step.
        EXPECT_NEAR(death->GetScaleX(), 1.0f + 0.01f * static_cast<float>(growingFrames), 1e-4f);
        // The loss may be reported only with the removal, not while the animation still plays.
        EXPECT_EQ(score->LosePending, 0);
    }
    ASSERT_TRUE(death->IsDestroyRequested());
    EXPECT_EQ(death->GetCurrentFrameIndex(), death->GetFramesCount(0) - 1);
    // Each of the twenty-one frames shows for at least one update.
    EXPECT_GE(growingFrames, 20);
    // Read without a further step: the same frame that requested the removal has already marked
    // the loss and shown the screen.
    EXPECT_EQ(score->LosePending, 1);
    EXPECT_EQ(score->WinPending, 0);
    ASSERT_NE(score->LoseScreen, nullptr);
    EXPECT_TRUE(score->LoseScreen->GetVisible());
}

// Acts first in the pass and destroys the death sprite before its turn.
class DeathRemover : public BSprite {
public:
    explicit DeathRemover(PlayerDeath* victim) : BSprite(std::vector<Quarrow::SpriteAnimation*>{}), victim(victim) {
        // A template does not act, so the flag must be cleared or the update below would not run
        // in the layer's pass.
        IsTemplate = 0;
    }
    void GameUpdate() override {
        if (victim)
            victim->Destroy();
        // Forgetting the pointer makes the removal happen once and keeps later updates from
        // touching a sprite that may be gone.
        victim = nullptr;
    }
    // Not owned. It stays null until the test sets it, and until then the remover does nothing.
    PlayerDeath* victim;
};

TEST_F(PlayerShots, TheDeathSkipsItsFrameOnceItsDestroyWasRequested) {
    auto* original = Layer1()->FindGameObject<PlayerDeath>("PlayerDeathInstance");
    ASSERT_NE(original, nullptr);
    // The remover is added first so that it acts first.
    auto* remover = new ("Velmora_PlayerShotsTest", __LINE__) DeathRemover(nullptr);
    Layer1()->AddGameObject(remover, false, nullptr);
    PlayerDeath* death = original->Clone();
    Layer1()->AddGameObject(death, false, nullptr);
    death->PlaceAt(0.0f, 0.0f);
    // A first frame with no victim lets the death grow once, so the scale compared below is that
    // of a sprite already in play.
    harness->Step();
    const float scale = death->GetScaleX();
    Core::SmartPointer<PlayerDeath> held(death);
    remover->victim = death;
    harness->Step();
    EXPECT_TRUE(death->IsDestroyRequested());
    // The remover acted earlier in the same pass, so the death's own turn came after the request
    // and must not add another 0.01.
    EXPECT_EQ(death->GetScaleX(), scale);
    // The loss hangs on the removal itself and not on reaching the last frame, so a death cut
    // short still leads to it.
    EXPECT_EQ(Layer1()->FindGameObject<TextScore>("TextScore")->LosePending, 1);
}

TEST_F(PlayerShots, ATemplateNeverActs) {
    auto* shotTemplate = Layer1()->FindGameObject<PlayerBullet>("PlayerBulletInstance");
    auto* deathTemplate = Layer1()->FindGameObject<PlayerDeath>("PlayerDeathInstance");
    ASSERT_NE(shotTemplate, nullptr);
    ASSERT_NE(deathTemplate, nullptr);
    const float shotY = shotTemplate->GetPositionY();
    const float deathScale = deathTemplate->GetScaleX();
    // Three frames would carry an acting shot up by 60 and bring an acting death to about 1.03.
    harness->Step(3);
    EXPECT_EQ(shotTemplate->GetPositionY(), shotY);
    EXPECT_EQ(deathTemplate->GetScaleX(), deathScale);
    EXPECT_FALSE(deathTemplate->IsDestroyRequested());
}

// Objects made by the class registry and the level content's templates hold
// the values a clone starts with.
TEST_F(PlayerShots, FactoryAndTemplateObjectsHoldTheirCloneValues) {
    auto checkShip = [](const Player& ship) {
        EXPECT_EQ(ship.FireCounter, 3);
        EXPECT_EQ(ship.FireInterval, 3);
        // No skill and an empty card slot are both -1, as 0 is already a valid card kind.
        EXPECT_EQ(ship.Skill, -1);
        EXPECT_EQ(ship.Card1, -1);
        EXPECT_EQ(ship.Card2, -1);
        EXPECT_EQ(ship.BlinkTimer, 2);
        EXPECT_EQ(ship.BlinkCount, 0);
        EXPECT_EQ(ship.HP, 100.0);
        EXPECT_EQ(ship.MaxHP, 100.0);
        EXPECT_EQ(ship.ShieldOn, 0);
        EXPECT_EQ(ship.OverlayStep, 0.05f);
        // Done means that no overlay pulse is running.
        EXPECT_EQ(ship.OverlayDone, 1);
    };
    auto checkShot = [](const PlayerBullet& shot) {
        EXPECT_EQ(shot.Speed, 20.0f);
        EXPECT_EQ(shot.TopLimit, 384.0f);
        EXPECT_EQ(shot.Spent, 0);
        EXPECT_EQ(shot.Damage, 5);
    };
    // The registry hands out plain objects by class name. The smart pointers keep them alive, and
    // each cast is asserted before use to prove that the name led to the right class.
    const Core::SmartPointer<Core::Object> madeShip(Core::ClassRegistry::CreateObject("Player"));
    const Core::SmartPointer<Core::Object> madeShot(Core::ClassRegistry::CreateObject("PlayerBullet"));
    const Core::SmartPointer<Core::Object> madeEffect(Core::ClassRegistry::CreateObject("PlayerBulletExplode"));
    const Core::SmartPointer<Core::Object> madeDeath(Core::ClassRegistry::CreateObject("PlayerDeath"));
    ASSERT_NE(dynamic_cast<Player*>(madeShip.Get()), nullptr);
    checkShip(*dynamic_cast<Player*>(madeShip.Get()));
    // Only a ship in a running stage has its heartbeat sound; one made by the registry belongs to
    // no stage.
    EXPECT_EQ(dynamic_cast<Player*>(madeShip.Get())->HeartbeatSound, nullptr);
    ASSERT_NE(dynamic_cast<PlayerBullet*>(madeShot.Get()), nullptr);
    checkShot(*dynamic_cast<PlayerBullet*>(madeShot.Get()));
    ASSERT_NE(dynamic_cast<PlayerBulletExplode*>(madeEffect.Get()), nullptr);
    // Without animations there is nothing to grow over.
    EXPECT_EQ(dynamic_cast<PlayerBulletExplode*>(madeEffect.Get())->GrowStep, 0.0);
    ASSERT_NE(dynamic_cast<PlayerDeath*>(madeDeath.Get()), nullptr);
    // Unlike the hit effect's step, this one is fixed and needs no animation.
    EXPECT_EQ(dynamic_cast<PlayerDeath*>(madeDeath.Get())->GrowStep, 0.01);

    checkShip(*Layer1()->FindGameObject<Player>("PlayerInstance"));
    checkShot(*Layer1()->FindGameObject<PlayerBullet>("PlayerBulletInstance"));
    EXPECT_DOUBLE_EQ(Layer1()->FindGameObject<PlayerBulletExplode>("PlayerBulletExplodeInstance")->GrowStep, 1.0 / 9.0);
    EXPECT_EQ(Layer1()->FindGameObject<PlayerDeath>("PlayerDeathInstance")->GrowStep, 0.01);

    // A clone starts afresh whatever its template holds.
    auto* shipTemplate = Layer1()->FindGameObject<Player>("PlayerInstance");
    // Values that no fresh ship has: if cloning copied them, the check below would find HP 3 and
    // card 2 instead of 100 and -1.
    shipTemplate->HP = 3.0;
    shipTemplate->Card1 = 2;
    const Core::SmartPointer<Player> clone(shipTemplate->Clone());
    checkShip(*clone);
    EXPECT_EQ(clone->GetName(), ID_Player);
    EXPECT_EQ(clone->IsTemplate, 0);
    // The template belongs to the stage, so it gets its own values back for whoever reads it next.
    shipTemplate->HP = 100.0;
    shipTemplate->Card1 = -1;
}

}  // namespace

namespace {

// A card pack's copy: its name, its bounce box from the pack's frame and the
// stage, a speed of 2 to 6 on each axis with a drawn sign, frame 3 and three
// bounces.
TEST_F(PlayerShots, ACardPackCopyMeasuresItsBoxAndDrawsItsSpeed) {
    const auto* original = Layer1()->FindGameObject<CardPack>("CardPackInstance");
    ASSERT_NE(original, nullptr);
    bool negativeX = false;
    bool positiveX = false;
    bool negativeY = false;
    bool positiveY = false;
    // If both signs are equally likely, 24 copies miss one of the four cases about once in four
    // million runs.
    for (int copy = 0; copy < 24; ++copy) {
        SCOPED_TRACE(copy);
        const Core::SmartPointer<CardPack> pack(original->Clone());
        EXPECT_EQ(pack->GetName(), ID_CardPack);
        EXPECT_EQ(pack->IsTemplate, 0);
        EXPECT_EQ(pack->FrameWidth, 24);
        EXPECT_EQ(pack->FrameHeight, 32);
        // 350 less half the frame's width of 24 gives 338. The height below is half of what 768
        // leaves after the whole frame height of 32, which gives 368.
        EXPECT_EQ(pack->BounceWidth, 350 - 12);
        EXPECT_EQ(pack->BounceHeight, (768 - 32) / 2);
        EXPECT_EQ(pack->BouncesLeft, 3);
        EXPECT_EQ(pack->GetCurrentFrameIndex(), 3u);
        for (const float speed : {pack->VelocityX, pack->VelocityY}) {
            // The range applies to the size of the speed, not its sign, so neither axis can stand
            // still.
            EXPECT_GE(std::fabs(speed), CardPack::MinSpeed);
            EXPECT_LE(std::fabs(speed), CardPack::MaxSpeed);
        }
        (pack->VelocityX < 0.0f ? negativeX : positiveX) = true;
        (pack->VelocityY < 0.0f ? negativeY : positiveY) = true;
    }
    EXPECT_TRUE(negativeX && positiveX && negativeY && positiveY);
    // The same draws make the same pack.
    Core::SeedRand(5);
    const Core::SmartPointer<CardPack> first(original->Clone());
    // The first copy has used up draws, so the generator is set back before the second one.
    Core::SeedRand(5);
    const Core::SmartPointer<CardPack> second(original->Clone());
    EXPECT_EQ(first->VelocityX, second->VelocityX);
    EXPECT_EQ(first->VelocityY, second->VelocityY);
}

}  // namespace
