// The guard objects: the shield's cracks and break, the healing glow and the
// mist, each following the ship, and what they do without one.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Core_ClassRegistry.h"
#include "Engine_Sprite.h"
#include "SkillActivationTestSupport.h"
#include "Velmora_BulletBossArrow.h"
#include "Velmora_Enemy.h"
#include "Velmora_Heal.h"
#include "Velmora_Ice.h"
#include "Velmora_Shield.h"
#include "Velmora_Steam.h"

namespace {

using SkillTest::kShipX;
using SkillTest::kShipY;

// Offers two ways to get a guard object: Loose copies a template for a test that calls the updates
// itself, while Activate goes through the stage as a click would and leaves the object to the
// harness's frames.
class Guard : public SkillTest::SkillSuite {
protected:
    void TearDown() override {
        // The guard objects find the ship by its name, and one test changes it. Restoring it here,
        // before the base class tears down, works even when a test stops at a failed ASSERT.
        ship->SetName(ID_Player);
        SkillSuite::TearDown();
    }
    // A copy of a template that no layer holds, driven by the test.
    template <class T>
    Core::SmartPointer<T> Loose(const std::string& templateName) {
        const T* original = layer->FindGameObject<T>(templateName);
        // An EXPECT, because gtest's ASSERT macros return without a value and cannot stand in a
        // function that returns one. A missing template is therefore reported here and handed back
        // as null.
        EXPECT_NE(original, nullptr) << templateName;
        return original ? original->Clone() : nullptr;
    }
    template <class T>
    T* Activate(int skill, const std::string& name) {
        Hold(skill);
        stage->ActivateSkill(ship);
        const std::vector<T*> made = Live<T>(name);
        EXPECT_FALSE(made.empty()) << name;
        // Earlier objects of the same name may still be live, as in the healing test, so the last
        // one listed is taken as the new one. The pointer is not an owning one and is good only
        // while the layer keeps the object.
        return made.empty() ? nullptr : made.back();
    }
};

TEST_F(Guard, EachCopyTakesItsNameAndStartingFieldsFromTheDataModel) {
    const struct {
        const char* templateName;
        std::string liveName;
        uint32_t frames;
        // The glow and the mist loop because a counter ends them, not their last frame. The
        // shield's frame is chosen by its hits, and the ice runs its frames once as it breaks.
        bool loopsOnceMade;
        std::function<void(BSprite&)> fields;
    } cases[] = {
        {"ShieldInstance", ID_Shield, 3, false,
         [](BSprite& sprite) {
             // Casting to a reference throws if the copy is of another class, so a wrong type
             // fails the test instead of reading foreign memory.
             auto& shield = dynamic_cast<Shield&>(sprite);
             EXPECT_EQ(shield.Hits, 0);
             EXPECT_EQ(shield.Damage, 50);
             EXPECT_EQ(shield.FadedIn, 0);
             EXPECT_EQ(shield.FirstCrackPending, 1);
             EXPECT_EQ(shield.SecondCrackPending, 1);
         }},
        {"HealInstance", ID_Heal, 35, true,
         [](BSprite& sprite) {
             EXPECT_EQ(dynamic_cast<Heal&>(sprite).Counter, 0);
             EXPECT_EQ(sprite.GetOpacity(), 0.5f);
         }},
        {"SteamInstance", ID_STEAM, 30, true,
         [](BSprite& sprite) {
             auto& steam = dynamic_cast<Steam&>(sprite);
             EXPECT_EQ(steam.Counter, 0);
             EXPECT_EQ(steam.MistSound, Sound("sound_mist"));
         }},
        // An ice block keeps its template's name; its enemy comes later.
        {"IceInstance", "IceInstance", 22, false,
         [](BSprite& sprite) {
             auto& ice = dynamic_cast<Ice&>(sprite);
             EXPECT_EQ(ice.Counter, 0);
             EXPECT_EQ(ice.Target.Get(), nullptr);
         }},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.templateName);
        // Copied through the base class, so the casts in the row's checks also prove that Clone
        // makes an object of the template's real class.
        Core::SmartPointer<BSprite> copy = Loose<BSprite>(row.templateName);
        ASSERT_NE(copy.Get(), nullptr);
        EXPECT_EQ(copy->GetName(), row.liveName);
        EXPECT_EQ(copy->IsTemplate, 0);
        EXPECT_EQ(copy->GetFramesCount(0), row.frames);
        EXPECT_EQ(copy->GetRenderSprite()->GetLoop(), row.loopsOnceMade);
        row.fields(*copy);
    }
}

TEST_F(Guard, TheShieldFadesInCracksAfterFourAndSevenHitsWithOneSoundEachAndBreaksAtTen) {
    Quarrow::Sound* crack = Sound("sound_freeze_crack");
    ASSERT_NE(crack, nullptr);
    Core::SmartPointer<Shield> shield = Loose<Shield>("ShieldInstance");
    // The flag is up as soon as the copy exists, before its first update.
    EXPECT_EQ(ship->ShieldOn, 1);
    shield->SetOpacity(0.0f);
    // Going from 0 to 0.5 in 25 updates is about 0.02 an update. FadedIn must change in the last
    // of them and not earlier.
    for (int update = 1; update <= 25; ++update) {
        shield->GameUpdate();
        ASSERT_EQ(shield->FadedIn, update == 25 ? 1 : 0) << update;
    }
    EXPECT_EQ(shield->GetOpacity(), 0.5f);
    EXPECT_EQ(shield->GetPositionX(), kShipX);
    EXPECT_EQ(shield->GetPositionY(), kShipY);

    // Starts one hit below the first crack. Hits 4 to 6 show frame 1 and 7 onwards frame 2; the
    // break at 10 keeps frame 2 but sounds once more.
    const struct {
        int hits;
        uint32_t frame;
        bool sounds;
    } steps[] = {{3, 0, false}, {4, 1, true}, {5, 1, false}, {6, 1, false},
                 {7, 2, true},  {8, 2, false}, {9, 2, false}, {10, 2, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.hits);
        // A sound that has played keeps a source, so it is silenced before each count. A source
        // found afterwards then belongs to this update alone.
        Silence(*crack);
        shield->Hits = step.hits;
        shield->GameUpdate();
        EXPECT_EQ(shield->GetCurrentFrameIndex(), step.frame);
        EXPECT_EQ(crack->GetSource() != nullptr, step.sounds);
        EXPECT_EQ(shield->IsDestroyRequested(), step.hits == 10);
        EXPECT_EQ(ship->ShieldOn, step.hits == 10 ? 0 : 1);
    }
}

// Hits can arrive many at a time, as from the boss arrow below. The break then comes directly: the
// frame stays 0 and the first crack stays pending, yet the sound is still heard.
TEST_F(Guard, HitsJumpingFromThreeToTenBreakTheShieldWithoutCracks) {
    Quarrow::Sound* crack = Sound("sound_freeze_crack");
    Core::SmartPointer<Shield> shield = Loose<Shield>("ShieldInstance");
    shield->Hits = 3;
    shield->GameUpdate();
    Silence(*crack);
    shield->Hits = 10;
    shield->GameUpdate();
    EXPECT_EQ(shield->GetCurrentFrameIndex(), 0u);
    EXPECT_TRUE(shield->IsDestroyRequested());
    EXPECT_NE(crack->GetSource(), nullptr);
    EXPECT_EQ(shield->FirstCrackPending, 1);
    EXPECT_EQ(ship->ShieldOn, 0);
}

TEST_F(Guard, AnEnemyWithinReachForTenUpdatesBreaksTheShieldLosingFiftyInEach) {
    Shield* shield = Activate<Shield>(25, ID_Shield);
    ASSERT_NE(shield, nullptr);
    // Below the ship, out of its line of fire, and held still: a frozen
    // enemy answers only its partners and the effects.
    Enemy* enemy = Place<Enemy>("Enemy1Instance", kShipX, kShipY - 40.0f);
    ASSERT_NE(enemy, nullptr);
    // Ten updates at 50 each cost 500, so 1000 keeps the enemy alive throughout; after the third
    // it has 850.
    enemy->SetHP(1000.0);
    enemy->Frozen = 1;
    for (int update = 1; update <= 10; ++update) {
        harness->Step();
        ASSERT_EQ(shield->Hits, update);
        ASSERT_EQ(enemy->HP, 1000.0 - 50.0 * update);
        ASSERT_FALSE(shield->IsDestroyRequested());
    }
    // The tenth hit is counted after the shield has had its update in that frame, so the shield
    // sees it, and breaks, only in the eleventh.
    harness->Step();
    EXPECT_TRUE(shield->IsDestroyRequested());
    EXPECT_EQ(ship->ShieldOn, 0);
}

TEST_F(Guard, OneBossArrowBreaksTheShield) {
    Shield* shield = Activate<Shield>(25, ID_Shield);
    ASSERT_NE(shield, nullptr);
    // The first stage has no boss arrow of its own: a copy of a bare one.
    Core::SmartPointer<Core::Object> made = Core::ClassRegistry::CreateObject("BulletBossArrow");
    auto* bare = dynamic_cast<BulletBossArrow*>(made.Get());
    ASSERT_NE(bare, nullptr);
    Core::SmartPointer<BulletBossArrow> arrow = bare->Clone();
    arrow->PlaceAt(kShipX + 20.0f, kShipY);
    // One arrow adds 20 hits at once, twice what the shield bears. The shield itself acts on them
    // only in its own update, which the next step runs.
    arrow->GameUpdate();
    EXPECT_EQ(shield->Hits, 20);
    harness->Step();
    EXPECT_TRUE(shield->IsDestroyRequested());
    EXPECT_EQ(shield->GetCurrentFrameIndex(), 0u);
    EXPECT_EQ(ship->ShieldOn, 0);
}

TEST_F(Guard, TheGlowHealsThirtyUpToTheMaximumFollowsTheShipAndLasts120Updates) {
    // Covers a full heal of 30, one cut short at the maximum (85 + 30 stops at 100) and one with
    // nothing to heal.
    const struct {
        double before;
        double after;
    } cases[] = {{50.0, 80.0}, {85.0, 100.0}, {100.0, 100.0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.before);
        Silence(*Sound("sound_heal"));
        ship->HP = row.before;
        Heal* glow = Activate<Heal>(27, ID_Heal);
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(ship->HP, row.after);
        // Shown all the same at full HP.
        EXPECT_TRUE(glow->GetVisible());
        EXPECT_EQ(glow->GetOpacity(), 0.5f);
        EXPECT_TRUE(glow->GetRenderSprite()->IsPlaying());
        EXPECT_NE(Sound("sound_heal")->GetSource(), nullptr);
    }
    const std::vector<Heal*> glows = Live<Heal>(ID_Heal);
    ASSERT_EQ(glows.size(), 3u);
    // Each glow lived through the silences that followed it.
    harness->Step(118);
    EXPECT_TRUE(glows[0]->IsDestroyRequested());
    EXPECT_FALSE(glows[1]->IsDestroyRequested());
    Heal* last = glows.back();
    EXPECT_EQ(last->Counter, 118);
    // Moving the cursor 60 right of the centre moves the ship, and the glow has to reach the new
    // place within the same frame.
    input->SetCursor(VelmoraTest::kWidth / 2 + 60, VelmoraTest::kHeight / 2);
    harness->Step();
    EXPECT_EQ(last->Counter, 119);
    EXPECT_EQ(last->GetPositionX(), 60.0f);
    EXPECT_EQ(last->GetPositionY(), 0.0f);
    EXPECT_FALSE(last->IsDestroyRequested());
    harness->Step();
    EXPECT_TRUE(last->IsDestroyRequested());
}

TEST_F(Guard, TheMistHoldsTheBlinkCountFor300UpdatesThenThreeBlinksOfImmunityFollow) {
    Quarrow::Sound* mist = Sound("sound_mist");
    Silence(*mist);
    Steam* steam = Activate<Steam>(28, ID_STEAM);
    ASSERT_NE(steam, nullptr);
    EXPECT_NE(mist->GetSource(), nullptr);
    for (int update = 1; update <= 300; ++update) {
        harness->Step();
        // The mist sets the count anew in each update. Left alone, it would run down within about
        // 12 frames, as the loop at the end shows.
        ASSERT_EQ(ship->BlinkCount, 3) << update;
        ASSERT_EQ(steam->IsDestroyRequested(), update == 300) << update;
        // An opacity rising by 0.03 an update is 0.48 after 16 and 0.51 after 17, the first value
        // past 0.5. It then stays there, which the check after the loop confirms.
        if (update <= 17) {
            ASSERT_EQ(steam->GetOpacity() >= 0.5f, update == 17) << update;
        }
    }
    EXPECT_NEAR(steam->GetOpacity(), 0.51f, 1e-5f);
    EXPECT_EQ(steam->GetPositionX(), kShipX);
    EXPECT_EQ(steam->GetPositionY(), kShipY - 5.0f);
    EXPECT_FALSE(mist->IsPlaying());
    ship->TakeDamage(10.0);
    EXPECT_EQ(ship->HP, 100.0);

    // Three blinks of two toggles each, every second frame, still immune.
    int frames = 0;
    // Damage is tried before every frame to show that there is no gap in the immunity. The limit
    // of 20 stops the loop if the count never reaches zero.
    while (ship->BlinkCount > 0 && frames < 20) {
        ship->TakeDamage(10.0);
        ASSERT_EQ(ship->HP, 100.0) << frames;
        harness->Step();
        ++frames;
    }
    // Six toggles two frames apart take at most 12 frames; the range leaves room for where in that
    // rhythm the mist ended. An even number of toggles leaves the ship visible.
    EXPECT_GE(frames, 9);
    EXPECT_LE(frames, 12);
    EXPECT_TRUE(ship->GetVisible());
    ship->TakeDamage(10.0);
    EXPECT_EQ(ship->HP, 90.0);
}

TEST_F(Guard, WithoutAShipTheGlowHealsNothingAndTheMistNeitherMovesNorHoldsTheBlinks) {
    ship->HP = 40.0;
    // Renaming hides the ship from lookups by name while the test's own pointer still reaches it,
    // so it can show that nothing was done to it.
    ship->SetName("not the ship");
    Core::SmartPointer<Heal> glow = Loose<Heal>("HealInstance");
    EXPECT_EQ(ship->HP, 40.0);
    glow->PlaceAt(5.0f, 6.0f);
    glow->GameUpdate();
    EXPECT_EQ(glow->GetPositionX(), 5.0f);
    // The counter runs on without a ship, so the glow still comes to its end.
    EXPECT_EQ(glow->Counter, 1);

    Core::SmartPointer<Steam> steam = Loose<Steam>("SteamInstance");
    steam->PlaceAt(7.0f, 8.0f);
    steam->GameUpdate();
    EXPECT_EQ(steam->GetPositionX(), 7.0f);
    EXPECT_EQ(steam->GetPositionY(), 8.0f);
    EXPECT_EQ(ship->BlinkCount, 0);
    EXPECT_EQ(steam->Counter, 1);

    // Nor does the shield, which still raises no flag.
    Core::SmartPointer<Shield> shield = Loose<Shield>("ShieldInstance");
    EXPECT_EQ(ship->ShieldOn, 0);
    // Ten hits would break the shield if the ship were found; without it, the update leaves the
    // shield standing.
    shield->Hits = 10;
    shield->GameUpdate();
    EXPECT_FALSE(shield->IsDestroyRequested());
}

}  // namespace
