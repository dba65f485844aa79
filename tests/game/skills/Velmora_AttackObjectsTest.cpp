// The attack skill objects on a played first stage: what a live copy of each
// kind is, the bomb's rise and its one explosion however it is set off, the
// explosion's, meteor's and eruption's damage over their animations, the
// black hole's fading, the tornadoes' flight, the eruption chains, the
// flames and the shared throw sound. The enemies deal the damage; the tests
// count what they lose with the objects really running.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "AttackObjectsTestSupport.h"
#include "Engine_Sprite.h"
#include "Velmora_BlackHole.h"
#include "Velmora_FBExplosion.h"
#include "Velmora_FireBomb.h"
#include "Velmora_Flame.h"
#include "Velmora_Identifiers.h"
#include "Velmora_Meteor.h"
#include "Velmora_Tornado.h"
#include "Velmora_Water.h"

namespace {

using AttackObjectsTest::AttackObjectsSuite;

// Two updates of 1/60 s pass before a frame of 0.02 s gives way. The
// animations step at the end of a frame, so an update sees the frame that
// the frame before it left.
constexpr int kUpdatesPerFrame = 2;

bool Gone(const Quarrow::GameObject& object) { return object.IsDestroyRequested() || object.IsDestroyed(); }

// The damage field of whichever attack object it is; -1 for the bomb.
int DamageOf(const BSprite& object) {
    if (const auto* explosion = dynamic_cast<const FBExplosion*>(&object))
        return explosion->Damage;
    if (const auto* meteor = dynamic_cast<const Meteor*>(&object))
        return meteor->Damage;
    if (const auto* hole = dynamic_cast<const BlackHole*>(&object))
        return hole->Damage;
    if (const auto* tornado = dynamic_cast<const Tornado*>(&object))
        return tornado->Damage;
    if (const auto* water = dynamic_cast<const Water*>(&object))
        return water->Damage;
    if (const auto* flame = dynamic_cast<const Flame*>(&object))
        return flame->Damage;
    return -1;
}

float SpeedOf(const BSprite& object) {
    if (const auto* bomb = dynamic_cast<const FireBomb*>(&object))
        return bomb->Speed;
    if (const auto* tornado = dynamic_cast<const Tornado*>(&object))
        return tornado->Speed;
    if (const auto* flame = dynamic_cast<const Flame*>(&object))
        return flame->Speed;
    return 0.0f;
}

TEST_F(AttackObjectsSuite, LiveCopiesTakeTheirNamesNumbersSoundsAndAnimations) {
    const struct {
        const char* templateName;
        const std::string& liveName;
        int damage;
        float speed;
        const char* sound;
        bool startsAnimation;
    } members[] = {
        {"FireBombInstance", ID_FireBomb, -1, 12.0f, "sound_firebomb_throw", false},
        {"FBExplodeInstance", ID_FBExplosion, 10, 0.0f, "sound_firebomb", true},
        {"MeteorInstance", ID_Meteor, 30, 0.0f, "sound_meteorfall", true},
        {"BlackHoleInstance", ID_Blackhole, 5, 0.0f, "sound_blackhole", true},
        {"TornadoInstance", ID_Tornado, 20, 3.0f, "sound_tornado", false},
        {"WaterInstance", ID_Water, 10, 0.0f, "sound_waterwave", false},
        {"FlameInstance", ID_Flame, 1, 10.0f, nullptr, false},
    };
    for (const auto& row : members) {
        SCOPED_TRACE(row.templateName);
        Quarrow::Sound* sound = row.sound ? WatchedSound(row.sound) : nullptr;
        const auto* original = layer->FindGameObject<BSprite>(row.templateName);
        ASSERT_NE(original, nullptr);
        // A copy takes its template's playback: a stopped template shows
        // which copies start their animation themselves.
        Engine::Sprite* templateAnimation = original->GetRenderSprite();
        ASSERT_NE(templateAnimation, nullptr);
        const bool templatePlaying = templateAnimation->IsPlaying();
        templateAnimation->SetPlaying(false);
        const Core::SmartPointer<BSprite> copy = original->Clone();
        templateAnimation->SetPlaying(templatePlaying);
        EXPECT_EQ(copy->IsTemplate, 0);
        EXPECT_EQ(copy->GetName(), row.liveName);
        EXPECT_EQ(DamageOf(*copy), row.damage);
        EXPECT_EQ(SpeedOf(*copy), row.speed);
        if (sound) {
            EXPECT_TRUE(sound->IsPlaying()) << row.sound;
        }
        EXPECT_EQ(copy->GetRenderSprite()->IsPlaying(), row.startsAnimation);
    }
    // The kinds that keep their sound hold the stage's own object.
    const Core::SmartPointer<FireBomb> bomb = layer->FindGameObject<FireBomb>("FireBombInstance")->Clone();
    EXPECT_EQ(bomb->OwnSound.Get(), FindSound("sound_firebomb_throw"));
    const Core::SmartPointer<Meteor> meteor = layer->FindGameObject<Meteor>("MeteorInstance")->Clone();
    EXPECT_EQ(meteor->OwnSound.Get(), FindSound("sound_meteorfall"));
    const Core::SmartPointer<BlackHole> hole = layer->FindGameObject<BlackHole>("BlackHoleInstance")->Clone();
    EXPECT_EQ(hole->OwnSound.Get(), FindSound("sound_blackhole"));
    const Core::SmartPointer<Tornado> tornado = layer->FindGameObject<Tornado>("TornadoInstance")->Clone();
    EXPECT_EQ(tornado->Direction.x, 0.0f);
    EXPECT_EQ(tornado->Direction.y, 0.0f);
    const Core::SmartPointer<Flame> flame = layer->FindGameObject<Flame>("FlameInstance")->Clone();
    EXPECT_EQ(flame->TopLimit, 384.0f);
    EXPECT_EQ(flame->Spent, 0);
}

TEST_F(AttackObjectsSuite, AnUntouchedBombExplodesInItsFiftySeventhUpdateAbout365Up) {
    Quarrow::Sound* thrown = WatchedSound("sound_firebomb_throw");
    Core::SmartPointer<FireBomb> bomb = Spawn<FireBomb>("FireBombInstance", 30.0f, -300.0f);
    ASSERT_NE(bomb, nullptr);
    EXPECT_TRUE(thrown->IsPlaying());

    bomb->GameUpdate();
    EXPECT_EQ(bomb->GetPositionY(), -288.0f);
    EXPECT_EQ(bomb->Speed, 11.8f);
    for (int update = 2; update <= 56; ++update) {
        bomb->GameUpdate();
        ASSERT_FALSE(Gone(*bomb)) << update;
    }
    EXPECT_TRUE(All(ID_FBExplosion).empty());
    EXPECT_TRUE(thrown->IsPlaying());

    bomb->GameUpdate();
    EXPECT_TRUE(Gone(*bomb));
    // 57 x 12 less 0.2 x (0 + 1 + ... + 56).
    EXPECT_NEAR(bomb->GetPositionY() + 300.0f, 364.8f, 0.01f);
    const std::vector<FBExplosion*> explosions = All<FBExplosion>(ID_FBExplosion);
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_EQ(explosions[0]->GetPositionX(), 30.0f);
    EXPECT_EQ(explosions[0]->GetPositionY(), bomb->GetPositionY());
    EXPECT_FALSE(thrown->IsPlaying());
    // An exploded bomb makes no second explosion.
    EXPECT_EQ(bomb->CreateExplosion(), nullptr);
}

TEST_F(AttackObjectsSuite, ABombTouchingAnEnemyExplodesAtOnceAndHurtsNothingItself) {
    Core::SmartPointer<Enemy> enemy = PlainEnemy(0.0f, 100.0f, 1000.0);
    harness->Step();
    Core::SmartPointer<FireBomb> bomb = Spawn<FireBomb>("FireBombInstance", 0.0f, 0.0f);
    ASSERT_NE(bomb, nullptr);
    // It rises 12 in its update, onto the enemy.
    Nudge(*bomb, 0.0f, 88.0f, 0.0f, 30.0f);
    harness->Step(2);
    ASSERT_TRUE(Gone(*bomb));
    EXPECT_GT(bomb->Speed, 1.0f);
    const std::vector<FBExplosion*> explosions = All<FBExplosion>(ID_FBExplosion);
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_EQ(explosions[0]->GetPositionX(), bomb->GetPositionX());
    EXPECT_EQ(explosions[0]->GetPositionY(), bomb->GetPositionY());
    // The explosion, in the layer at once, has hurt the enemy in that same
    // update; the bomb added nothing.
    EXPECT_EQ(enemy->HP, 1000.0 - explosions[0]->Damage);
}

// Regression: each enemy touching a bomb made an explosion of its own, so
// two explosions hurt everything near twice.
TEST_F(AttackObjectsSuite, OneBombMakesOneExplosionHoweverManyEnemiesTouchIt) {
    {
        SCOPED_TRACE("two enemies touch it in one frame");
        Core::SmartPointer<Enemy> left = PlainEnemy(-15.0f, 100.0f, 1000.0);
        Core::SmartPointer<Enemy> right = PlainEnemy(15.0f, 100.0f, 1000.0);
        harness->Step();
        Core::SmartPointer<FireBomb> bomb = Spawn<FireBomb>("FireBombInstance", 0.0f, 0.0f);
        ASSERT_NE(bomb, nullptr);
        Nudge(*bomb, 0.0f, 88.0f, 0.0f, 30.0f);
        harness->Step(2);
        EXPECT_TRUE(Gone(*bomb));
        EXPECT_EQ(All(ID_FBExplosion).size(), 1u);
        EXPECT_EQ(left->HP, right->HP);
        EXPECT_EQ(left->HP, 990.0);
        ClearTheField();
    }
    {
        SCOPED_TRACE("it explodes by itself earlier in the frame an enemy answers it");
        Core::SmartPointer<FireBomb> bomb = Spawn<FireBomb>("FireBombInstance", 0.0f, 100.0f);
        ASSERT_NE(bomb, nullptr);
        // Held still for the collision pass that finds the enemy on it.
        bomb->IsTemplate = 1;
        Core::SmartPointer<Enemy> enemy = PlainEnemy(0.0f, 100.0f, 1000.0);
        harness->Step();
        ASSERT_EQ(All(ID_FBExplosion).size(), 0u);
        // Ahead of the enemy in the layer, it explodes in its next update.
        bomb->IsTemplate = 0;
        bomb->Speed = 0.5f;
        harness->Step();
        EXPECT_TRUE(Gone(*bomb));
        EXPECT_EQ(All(ID_FBExplosion).size(), 1u);
        EXPECT_EQ(enemy->HP, 990.0);
    }
}

TEST_F(AttackObjectsSuite, TheExplosionHurtsEachEnemyWithin116By10PerUpdateUntilItsLastFrame) {
    Core::SmartPointer<Enemy> inReach = PlainEnemy(116.0f, 100.0f, 1000.0);
    Core::SmartPointer<Enemy> alsoInReach = PlainEnemy(0.0f, -16.0f, 1000.0);
    Core::SmartPointer<Enemy> outOfReach = PlainEnemy(-117.0f, 100.0f, 1000.0);
    Core::SmartPointer<FBExplosion> explosion = Spawn<FBExplosion>("FBExplodeInstance", 0.0f, 100.0f);
    ASSERT_NE(explosion, nullptr);
    const uint32_t lastFrame = explosion->GetFramesCount(0) - 1;
    ASSERT_EQ(lastFrame, 13u);
    int updates = 0;
    uint32_t frameSeen = 0;
    while (!Gone(*explosion) && updates < 100) {
        frameSeen = explosion->GetCurrentFrameIndex();
        harness->Step();
        ++updates;
    }
    // It ends in the update that finds its last frame shown.
    EXPECT_EQ(frameSeen, lastFrame);
    EXPECT_EQ(updates, kUpdatesPerFrame * static_cast<int>(lastFrame) + 1);
    // The enemies, ahead of it in the layer, met it in every one of its updates.
    EXPECT_EQ(inReach->HP, 1000.0 - 10.0 * updates);
    EXPECT_EQ(alsoInReach->HP, 1000.0 - 10.0 * updates);
    EXPECT_EQ(outOfReach->HP, 1000.0);
}

TEST_F(AttackObjectsSuite, AMeteorFadesInLandsOnFrame20AndHurtsOnlyOnFrames20To28Within66) {
    Quarrow::Sound* fall = WatchedSound("sound_meteorfall");
    Quarrow::Sound* land = WatchedSound("sound_meteorland");
    Core::SmartPointer<Enemy> inReach = PlainEnemy(66.0f, 100.0f, 1000.0);
    Core::SmartPointer<Enemy> outOfReach = PlainEnemy(-67.0f, 100.0f, 1000.0);
    Core::SmartPointer<Meteor> meteor = Spawn<Meteor>("MeteorInstance", 0.0f, 100.0f);
    ASSERT_NE(meteor, nullptr);
    meteor->SetOpacity(0.0f);
    EXPECT_TRUE(fall->IsPlaying());

    int updates = 0;
    int impactUpdates = 0;
    while (!Gone(*meteor) && updates < 200) {
        // The enemies act before the meteor in a frame: they see the frame
        // it showed at the end of the last one.
        const uint32_t frameSeen = meteor->GetCurrentFrameIndex();
        const double hpBefore = inReach->HP;
        harness->Step();
        ++updates;
        const bool impact = frameSeen >= 20 && frameSeen <= 28;
        impactUpdates += impact ? 1 : 0;
        EXPECT_EQ(hpBefore - inReach->HP, impact ? 30.0 : 0.0) << "frame " << frameSeen;
        EXPECT_EQ(meteor->GetOpacity() >= 1.0f, updates >= 20) << updates;
        if (frameSeen < 20) {
            EXPECT_TRUE(fall->IsPlaying()) << updates;
            EXPECT_FALSE(land->IsPlaying()) << updates;
        } else if (frameSeen == 20) {
            EXPECT_FALSE(fall->IsPlaying()) << updates;
            EXPECT_TRUE(land->IsPlaying()) << updates;
        }
    }
    EXPECT_EQ(impactUpdates, 9 * kUpdatesPerFrame);
    EXPECT_EQ(meteor->GetCurrentFrameIndex(), 35u);
    EXPECT_EQ(updates, 35 * kUpdatesPerFrame + 1);
    EXPECT_EQ(outOfReach->HP, 1000.0);
}

TEST_F(AttackObjectsSuite, ABlackHoleIsOpaqueAfter34UpdatesPullsWithin201AndGoes50UpdatesAfterItsLastFrame) {
    Quarrow::Sound* sound = WatchedSound("sound_blackhole");
    Core::SmartPointer<Enemy> inReach = PlainEnemy(201.0f, 100.0f, 1000.0);
    Core::SmartPointer<Enemy> outOfReach = PlainEnemy(-202.0f, 100.0f, 1000.0);
    Core::SmartPointer<BlackHole> hole = Spawn<BlackHole>("BlackHoleInstance", 0.0f, 100.0f);
    ASSERT_NE(hole, nullptr);
    hole->SetOpacity(0.0f);
    EXPECT_TRUE(sound->IsPlaying());

    harness->Step();
    EXPECT_EQ(inReach->GetPositionX(), 201.0f - Enemy::SharedSpeed);
    EXPECT_EQ(inReach->Pulled, 1);
    EXPECT_EQ(outOfReach->GetPositionX(), -202.0f);
    EXPECT_EQ(outOfReach->Pulled, 0);
    inReach->Quarrow::GameObject::Destroy();
    outOfReach->Quarrow::GameObject::Destroy();

    const uint32_t lastFrame = hole->GetFramesCount(0) - 1;
    int updates = 1;
    // The frame after which the last animation frame shows.
    int lastFrameUpdate = 0;
    while (!Gone(*hole) && updates < 400) {
        if (lastFrameUpdate == 0) {
            EXPECT_EQ(hole->GetOpacity() >= 1.0f, updates >= 34) << updates;
        }
        harness->Step();
        ++updates;
        if (lastFrameUpdate == 0 && hole->GetCurrentFrameIndex() == lastFrame)
            lastFrameUpdate = updates;
        if (!Gone(*hole)) {
            EXPECT_TRUE(sound->IsPlaying()) << updates;
        }
    }
    ASSERT_NE(lastFrameUpdate, 0);
    EXPECT_GT(lastFrameUpdate, 34);
    // Fading 0.02 an update from 1, it is destroyed in the 50th update that
    // finds the last frame shown.
    EXPECT_EQ(updates - lastFrameUpdate, 50);
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(AttackObjectsSuite, TornadoesSpeedUpFrom3By0Point1AndLeaveAboveY400) {
    constexpr float kAngle = 0.785f;
    const float across = static_cast<float>(std::cos(kAngle));
    const float up = static_cast<float>(std::sin(kAngle));
    const struct {
        const char* what;
        Math::Vector2D direction;
        int updates;
    } flights[] = {
        // 3n + 0.05 n (n - 1) first exceeds 700, and 700 / sin 0.785.
        {"up-left", Math::Vector2D(-across, up).GetNormalized(), 115},
        {"up", Math::Vector2D(0.0f, 1.0f), 93},
        {"up-right", Math::Vector2D(across, up).GetNormalized(), 115},
    };
    Quarrow::Sound* sound = WatchedSound("sound_tornado");
    for (const auto& flight : flights) {
        SCOPED_TRACE(flight.what);
        sound->Stop();
        Core::SmartPointer<Tornado> tornado = Spawn<Tornado>("TornadoInstance", 0.0f, -300.0f);
        ASSERT_NE(tornado, nullptr);
        EXPECT_TRUE(sound->IsPlaying());
        tornado->SetOpacity(0.0f);
        tornado->Direction = flight.direction;
        tornado->GameUpdate();
        EXPECT_EQ(tornado->GetPositionX(), flight.direction.x * 3.0f);
        EXPECT_EQ(tornado->GetPositionY(), -300.0f + flight.direction.y * 3.0f);
        EXPECT_EQ(tornado->Speed, 3.1f);
        EXPECT_EQ(tornado->GetOpacity(), 0.03f);
        int updates = 1;
        // Its height when its middle first passes a side of the screen.
        float heightLeavingSideways = 0.0f;
        bool leftSideways = false;
        while (!Gone(*tornado) && updates < 300) {
            tornado->GameUpdate();
            ++updates;
            if (!leftSideways && std::fabs(tornado->GetPositionX()) > 512.0f) {
                leftSideways = true;
                heightLeavingSideways = tornado->GetPositionY();
            }
        }
        EXPECT_EQ(updates, flight.updates);
        EXPECT_GT(tornado->GetPositionY(), 400.0f);
        EXPECT_NEAR(tornado->Speed, 3.0f + 0.1f * updates, 1e-3f);
        EXPECT_GE(tornado->GetOpacity(), 1.0f);
        // Sideways it was out of sight long before it was removed.
        EXPECT_EQ(leftSideways, flight.direction.x != 0.0f);
        if (leftSideways) {
            EXPECT_LT(heightLeavingSideways, 250.0f);
            EXPECT_GT(std::fabs(tornado->GetPositionX()), 512.0f + 150.0f);
        }
    }
}

TEST_F(AttackObjectsSuite, EruptionsClimb65Every15UpdatesUntilOneStandsAboveY400) {
    // 35 frames, the last of which gives way to the animation's end.
    constexpr int kEruptionUpdates = 35 * kUpdatesPerFrame + 1;
    const struct {
        float startY;
        std::vector<float> heights;
    } chains[] = {
        {-300.0f, {-300, -235, -170, -105, -40, 25, 90, 155, 220, 285, 350, 415}},
        {300.0f, {300, 365, 430}},
        {350.0f, {350, 415}},
        {401.0f, {401}},
    };
    for (const auto& chain : chains) {
        SCOPED_TRACE(chain.startY);
        Core::SmartPointer<Water> first = Spawn<Water>("WaterInstance", 50.0f, chain.startY);
        ASSERT_NE(first, nullptr);
        first->SetOpacity(0.0f);
        std::vector<Core::SmartPointer<Water>> links = {first};
        std::vector<int> enteredAt = {0};
        std::vector<int> endedAt = {0};
        int updates = 0;
        while (!All(ID_Water).empty() && updates < 400) {
            harness->Step();
            ++updates;
            for (size_t index = 0; index < links.size(); ++index) {
                if (endedAt[index] == 0 && Gone(*links[index]))
                    endedAt[index] = updates;
            }
            for (Water* water : All<Water>(ID_Water)) {
                const auto seen = [water](const Core::SmartPointer<Water>& link) { return link.Get() == water; };
                if (std::none_of(links.begin(), links.end(), seen)) {
                    links.emplace_back(water);
                    enteredAt.push_back(updates);
                    endedAt.push_back(0);
                    EXPECT_EQ(water->GetOpacity(), 0.0f);
                }
            }
        }
        ASSERT_EQ(links.size(), chain.heights.size());
        for (size_t index = 0; index < links.size(); ++index) {
            SCOPED_TRACE(index);
            EXPECT_EQ(links[index]->GetPositionX(), 50.0f);
            EXPECT_EQ(links[index]->GetPositionY(), chain.heights[index]);
            if (index > 0) {
                EXPECT_EQ(enteredAt[index] - enteredAt[index - 1], 15);
            }
            // One playing of the animation, or one update above the top.
            const bool aboveTop = chain.heights[index] > 400.0f;
            EXPECT_EQ(endedAt[index] - enteredAt[index], aboveTop ? 1 : kEruptionUpdates);
            EXPECT_EQ(links[index]->UpdateCounter, aboveTop ? 1 : kEruptionUpdates);
        }
    }
}

TEST_F(AttackObjectsSuite, AnEruptionHurtsWithin56OnlyOnFrames15To25) {
    Core::SmartPointer<Enemy> inReach = PlainEnemy(50.0f, 294.0f, 1000.0);
    Core::SmartPointer<Enemy> outOfReach = PlainEnemy(-7.0f, 350.0f, 1000.0);
    // Its successor stands 65 higher, beyond the enemy's reach.
    Core::SmartPointer<Water> water = Spawn<Water>("WaterInstance", 50.0f, 350.0f);
    ASSERT_NE(water, nullptr);
    int updates = 0;
    int burstUpdates = 0;
    while (!Gone(*water) && updates < 200) {
        const uint32_t frameSeen = water->GetCurrentFrameIndex();
        const double hpBefore = inReach->HP;
        harness->Step();
        ++updates;
        const bool burst = frameSeen >= 15 && frameSeen <= 25;
        burstUpdates += burst ? 1 : 0;
        EXPECT_EQ(hpBefore - inReach->HP, burst ? 10.0 : 0.0) << "frame " << frameSeen;
    }
    EXPECT_EQ(burstUpdates, 11 * kUpdatesPerFrame);
    EXPECT_EQ(outOfReach->HP, 1000.0);
}

TEST_F(AttackObjectsSuite, TwoFlamesHittingOneEnemyInOneFrameBothHurtAndBothEndWithTheirSound) {
    Quarrow::Sound* sound = WatchedSound("sound_player_bullet");
    // The flames ahead of the enemy in the layer, so that its answer leaves
    // them to end in their next updates.
    std::vector<Core::SmartPointer<Flame>> flames;
    for (const float x : {-5.0f, 5.0f})
        flames.push_back(Spawn<Flame>("FlameInstance", x, 0.0f));
    Core::SmartPointer<Enemy> enemy = PlainEnemy(0.0f, 150.0f, 100.0);
    for (const auto& flame : flames) {
        ASSERT_NE(flame, nullptr);
        flame->IsTemplate = 1;
        Nudge(*flame, flame->GetPositionX(), 140.0f, flame->GetPositionX(), 80.0f);
    }
    harness->Step(2);
    EXPECT_EQ(enemy->HP, 98.0);
    for (const auto& flame : flames) {
        EXPECT_EQ(flame->Spent, 1);
        EXPECT_FALSE(Gone(*flame));
    }
    EXPECT_FALSE(sound->IsPlaying());
    for (const auto& flame : flames) {
        flame->IsTemplate = 0;
        flame->GameUpdate();
        EXPECT_TRUE(Gone(*flame));
        EXPECT_TRUE(sound->IsPlaying());
        sound->Stop();
    }
    // Ended once, it plays no second time.
    flames[0]->Destroy();
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(AttackObjectsSuite, AFlameRises10AnUpdateAndEndsAtTheTopOfTheScreen) {
    Quarrow::Sound* sound = WatchedSound("sound_player_bullet");
    Core::SmartPointer<Flame> flame = Spawn<Flame>("FlameInstance", 0.0f, 364.0f);
    ASSERT_NE(flame, nullptr);
    flame->GameUpdate();
    flame->GameUpdate();
    EXPECT_EQ(flame->GetPositionY(), 384.0f);
    EXPECT_FALSE(Gone(*flame));
    EXPECT_FALSE(sound->IsPlaying());
    flame->GameUpdate();
    EXPECT_EQ(flame->GetPositionY(), 384.0f);
    EXPECT_TRUE(Gone(*flame));
    EXPECT_TRUE(sound->IsPlaying());
}

TEST_F(AttackObjectsSuite, TwoBombsShareOneThrowSoundWhichTheFirstExplosionStops) {
    Quarrow::Sound* thrown = WatchedSound("sound_firebomb_throw");
    Core::SmartPointer<FireBomb> first = Spawn<FireBomb>("FireBombInstance", -100.0f, -300.0f);
    Core::SmartPointer<FireBomb> second = Spawn<FireBomb>("FireBombInstance", 100.0f, -300.0f);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->OwnSound.Get(), second->OwnSound.Get());
    EXPECT_TRUE(thrown->IsPlaying());
    first->Speed = 0.5f;
    first->GameUpdate();
    second->GameUpdate();
    EXPECT_TRUE(Gone(*first));
    EXPECT_FALSE(Gone(*second));
    EXPECT_EQ(All(ID_FBExplosion).size(), 1u);
    EXPECT_FALSE(thrown->IsPlaying());
}

// A stage lacking a template or a sound these objects look up: each object
// still lives its life and ends, skipping only the step that needs it.
TEST_F(AttackObjectsSuite, MissingTemplatesAndSoundsSkipOnlyTheirStep) {
    const char* const missing[] = {
        "FBExplodeInstance", "WaterInstance",   "sound_firebomb_throw", "sound_firebomb", "sound_meteorfall",
        "sound_meteorland",  "sound_blackhole", "sound_tornado",        "sound_waterwave", "sound_player_bullet",
    };
    for (const char* name : missing) {
        SCOPED_TRACE(name);
        // Every object is made before the name goes, as a template looked
        // up later may be the missing one.
        Core::SmartPointer<FireBomb> bomb = Spawn<FireBomb>("FireBombInstance", -200.0f, -300.0f);
        Core::SmartPointer<Meteor> meteor = Spawn<Meteor>("MeteorInstance", -100.0f, 0.0f);
        Core::SmartPointer<BlackHole> hole = Spawn<BlackHole>("BlackHoleInstance", 300.0f, 300.0f);
        Core::SmartPointer<Tornado> tornado = Spawn<Tornado>("TornadoInstance", 200.0f, 300.0f);
        Core::SmartPointer<Water> water = Spawn<Water>("WaterInstance", 0.0f, 300.0f);
        Core::SmartPointer<Flame> flame = Spawn<Flame>("FlameInstance", 0.0f, 300.0f);
        ASSERT_TRUE(bomb && meteor && hole && tornado && water && flame);
        Quarrow::GameObject* object = layer->FindGameObject<Quarrow::GameObject>(name);
        if (!object)
            object = FindSound(name);
        Rename(object, std::string(name) + "Away");
        // Now made without it.
        Core::SmartPointer<FireBomb> touched = Spawn<FireBomb>("FireBombInstance", 0.0f, -100.0f);
        Core::SmartPointer<Meteor> lateMeteor = Spawn<Meteor>("MeteorInstance", 100.0f, 0.0f);
        Core::SmartPointer<BlackHole> lateHole = Spawn<BlackHole>("BlackHoleInstance", -300.0f, 300.0f);
        Core::SmartPointer<Enemy> enemy = PlainEnemy(0.0f, -12.0f, 1000.0);
        tornado->Direction = Math::Vector2D(0.0f, 1.0f);
        // Near their ends, to keep the run short.
        for (BlackHole* nearEnd : {hole.Get(), lateHole.Get()})
            nearEnd->SetCurrentFrameIndex(nearEnd->GetFramesCount(0) - 2, true);
        const std::vector<BSprite*> lives = {bomb.Get(),  meteor.Get(), hole.Get(),    tornado.Get(),
                                             water.Get(), flame.Get(),  touched.Get(), lateMeteor.Get(),
                                             lateHole.Get()};
        bool successorSeen = false;
        bool anyLeft = true;
        for (int update = 0; update < 300 && anyLeft; ++update) {
            harness->Step();
            anyLeft = !All(ID_Water).empty();
            for (const BSprite* life : lives)
                anyLeft = anyLeft || !Gone(*life);
            for (const Water* eruption : All<Water>(ID_Water))
                successorSeen = successorSeen || eruption != water.Get();
        }
        EXPECT_FALSE(anyLeft);
        // The enemy set the second bomb off: only an explosion hurts it.
        if (std::string(name) == "FBExplodeInstance") {
            EXPECT_EQ(enemy->HP, 1000.0);
        } else {
            EXPECT_LT(enemy->HP, 1000.0);
        }
        EXPECT_TRUE(Gone(*touched));
        EXPECT_EQ(successorSeen, std::string(name) != "WaterInstance");
        renames.Restore();
        ClearTheField();
    }
}

}  // namespace
