// The ship on the first stage: damage from enemy bullets, blinking, the
// low-HP overlay and heartbeat, healing, the shield, the names that hurt,
// card keys and pickup, throwing a card away, and what it does at HP 0.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Input_Keyboard.h"
#include "ShipTestSupport.h"
#include "Velmora_CardPack.h"
#include "Velmora_Identifiers.h"
#include "Velmora_TerroristExplosion.h"

namespace {

using ShipTest::ShipSuite;

// Each case puts the ship into a known state, places bullets, card packs or blasts on it, or
// presses keys, then steps whole frames and reads HP, blinking, overlay and cards. A bullet's
// contact is recorded by the collision pass of one frame and read by the ship in the next, so the
// bullet tests step twice before they look. A hit that counts starts the blinking, and the
// blinking in turn shuts out further damage, which is why nearly every case begins with a reset.
constexpr int32_t kKeyQ = Input::kKeyA + ('Q' - 'A');
// Letter codes follow one another from A, so W lies 22 above it.
constexpr int32_t kKeyW = Input::kKeyA + ('W' - 'A');
constexpr int32_t kKeyE = Input::kKeyA + ('E' - 'A');
constexpr int32_t kKeyR = Input::kKeyA + ('R' - 'A');

class PlayerShip : public ShipSuite {
protected:
    // The overlay is an object of the stage, found by name, so the result can be null and has to
    // be checked before use.
    static Quarrow::Sprite* Overlay() { return FindGameObjectInLevel<Quarrow::Sprite>("UI_HpLow"); }
};

// One hit of 20 damage: HP before, HP after, and whether the ship then counts as low, which
// decides both the heartbeat and the pulse.
struct DamageCase {
    double startHp;
    double expectedHp;
    bool lowHp;
};

TEST_F(PlayerShip, LosesABulletsDamageAndAtLowHpBeatsAndPulsesTheOverlay) {
    // The hit takes 100 to 80 and 25 to 5, while 5 stops at 0 instead of going to -15. Only the
    // last two end low enough for heartbeat and overlay.
    const std::vector<DamageCase> cases = {
        {100.0, 80.0, false},
        {25.0, 5.0, true},
        // Never below 0; the stage, not the ship, acts on HP 0.
        {5.0, 0.0, true},
    };
    Quarrow::Sound* heartbeat = FindSound("sound_heartbeat");
    ASSERT_NE(heartbeat, nullptr);
    EXPECT_EQ(ship->HeartbeatSound, heartbeat);
    EXPECT_FALSE(heartbeat->GetLooping());
    Quarrow::Sprite* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    for (const DamageCase& damage : cases) {
        SCOPED_TRACE(damage.startHp);
        ResetShip(damage.startHp);
        // Sound and overlay outlive a case, so both are put back; otherwise the heartbeat of one
        // case would pass for that of the next.
        Silence(heartbeat);
        overlay->SetVisible(false);
        overlay->SetOpacity(1.0f);
        const Core::SmartPointer<Bullet> bullet = BulletOnShip("BulletRedBigInstance", ID_BulletRedBig, 20);
        harness->Step(2);
        EXPECT_TRUE(bullet->IsDestroyRequested());
        EXPECT_EQ(ship->HP, damage.expectedHp);
        EXPECT_EQ(ship->BlinkCount, Player::BlinkTimes);
        EXPECT_EQ(heartbeat->GetSource() != nullptr, damage.lowHp);
        // 0 means the pulse is running, 1 that it has ended or was never started.
        EXPECT_EQ(ship->OverlayDone, damage.lowHp ? 0 : 1);
        // At HP 0 the stage's death check stops play; the pulse is watched above it.
        if (!damage.lowHp || damage.expectedHp <= 0.0)
            continue;
        // The pulse fades the overlay out from full opacity by 0.05 a frame,
        // then hides it and is done.
        std::vector<float> opacities;
        // The limit of 40 frames lies well above the expected length, so a pulse that never ends
        // fails the check after the loop instead of hanging it.
        for (int frame = 0; frame < 40 && ship->OverlayDone == 0; ++frame) {
            harness->Step();
            opacities.push_back(overlay->GetOpacity());
            if (ship->OverlayDone == 0) {
                // After the first watched frame the overlay may still be hidden; from the second
                // on it must be shown until the pulse is done.
                EXPECT_TRUE(overlay->GetVisible() || opacities.size() == 1);
            }
        }
        EXPECT_EQ(ship->OverlayDone, 1);
        EXPECT_FALSE(overlay->GetVisible());
        // Exactly 0, which repeated subtraction of 0.05f alone need not reach.
        EXPECT_EQ(overlay->GetOpacity(), 0.0f);
        EXPECT_EQ(ship->OverlayStep, 0.05f);
        ASSERT_GE(opacities.size(), 3u);
        EXPECT_NEAR(opacities[1], 0.95f, 1e-5f);
        EXPECT_NEAR(opacities[2], 0.90f, 1e-5f);
        // Entry n is about 1 - 0.05 * n, so the fade reaches 0 near entry 20 and the hiding
        // follows. One frame either way allows for float rounding.
        EXPECT_NEAR(static_cast<double>(opacities.size()), 22.0, 1.0);
    }
}

TEST_F(PlayerShip, HealsUpToItsMaximumWithoutTouchingBlinkOrOverlay) {
    const struct {
        double startHp;
        int amount;
        double expectedHp;
    } cases[] = {{80.0, 50, 100.0}, {20.0, 30, 50.0}, {100.0, 1, 100.0}};
    for (const auto& heal : cases) {
        SCOPED_TRACE(heal.startHp);
        ResetShip(heal.startHp);
        // Any value other than 0 and the full count would do: a heal that cleared or restarted the
        // blinking would change it. No frame runs, so it cannot count down by itself either.
        ship->BlinkCount = 7;
        ship->Heal(heal.amount);
        EXPECT_EQ(ship->HP, heal.expectedHp);
        EXPECT_EQ(ship->BlinkCount, 7);
        EXPECT_EQ(ship->OverlayDone, 1);
    }
}

TEST_F(PlayerShip, BlinksFortyTimesOverEightyFramesEndingVisibleAndIgnoresBulletsMeanwhile) {
    ResetShip(100.0);
    BulletOnShip("BulletRedSmallInstance", ID_BulletRedSmall, 10);
    harness->Step(2);
    ASSERT_EQ(ship->HP, 90.0);
    ASSERT_EQ(ship->BlinkCount, Player::BlinkTimes);
    // Placed only after the first hit has started the blinking, so this bullet meets a ship that
    // cannot be hurt yet.
    const Core::SmartPointer<Bullet> lingering = BulletOnShip("BulletBlueSmallInstance", ID_BulletBlueSmall, 10);
    int toggles = 0;
    bool visible = ship->GetVisible();
    // Visibility flips every second frame, so 40 flips take 80 frames. The even number brings the
    // ship back to the visible state it started from.
    for (int frame = 1; frame <= 80; ++frame) {
        SCOPED_TRACE(frame);
        Nudge(lingering);
        harness->Step();
        if (ship->GetVisible() != visible) {
            ++toggles;
            visible = ship->GetVisible();
        }
        // The last frame is left out because the blinking ends in it and the waiting bullet hits
        // at once.
        if (frame < 80) {
            // While blinking an overlapping bullet is neither taken nor counted.
            ASSERT_FALSE(lingering->IsDestroyRequested());
            EXPECT_EQ(ship->HP, 90.0);
            EXPECT_GT(ship->BlinkCount, 0);
        }
    }
    // The fortieth toggle shows the ship and ends the blinking; the bullet
    // that still overlaps it counts in the same frame.
    EXPECT_EQ(toggles, 40);
    EXPECT_TRUE(ship->GetVisible());
    EXPECT_TRUE(lingering->IsDestroyRequested());
    EXPECT_EQ(ship->HP, 80.0);
    // The new hit starts a full round of blinking, so the count is back at its top and not at 0.
    EXPECT_EQ(ship->BlinkCount, Player::BlinkTimes);
}

TEST_F(PlayerShip, DamageWhileBlinkingChangesNothing) {
    ResetShip(20.0);
    ship->BlinkCount = 5;
    Silence(FindSound("sound_heartbeat"));
    // Called directly and without a step, so whatever changed would be the work of this call. The
    // blink check has to come before the damage, the heartbeat and the pulse.
    ship->TakeDamage(10.0);
    EXPECT_EQ(ship->HP, 20.0);
    EXPECT_EQ(ship->BlinkCount, 5);
    EXPECT_EQ(ship->OverlayDone, 1);
    EXPECT_EQ(FindSound("sound_heartbeat")->GetSource(), nullptr);
}

TEST_F(PlayerShip, UnderAShieldABulletIsTakenWithoutDamageOrBlink) {
    ResetShip(100.0);
    // Taking the bullet and suffering from it are separate: the shield stops only the second, so
    // the bullet still disappears.
    ship->ShieldOn = 1;
    const Core::SmartPointer<Bullet> bullet = BulletOnShip("BulletYellowBigInstance", ID_BulletYellowBig, 20);
    harness->Step(2);
    EXPECT_TRUE(bullet->IsDestroyRequested());
    EXPECT_EQ(ship->HP, 100.0);
    EXPECT_EQ(ship->BlinkCount, 0);
    EXPECT_TRUE(ship->GetVisible());
}

TEST_F(PlayerShip, OfTwoBulletsInOneFrameOnlyTheFirstCounts) {
    ResetShip(100.0);
    const Core::SmartPointer<Bullet> first = BulletOnShip("BulletRedSmallInstance", ID_BulletRedSmall, 10);
    const Core::SmartPointer<Bullet> second = BulletOnShip("BulletRedBigInstance", ID_BulletRedBig, 20);
    harness->Step(2);
    // The test does not rely on the order in which the ship reads its contacts. Exactly one bullet
    // must be gone, and the expected HP follows from which one: 90 for the small, 80 for the big.
    EXPECT_NE(first->IsDestroyRequested(), second->IsDestroyRequested());
    const double expected = first->IsDestroyRequested() ? 90.0 : 80.0;
    EXPECT_EQ(ship->HP, expected);
    // Twenty more frames stay well inside the 80 of blinking, so the other bullet must remain,
    // though it still lies on the ship.
    harness->Step(20);
    EXPECT_EQ(ship->HP, expected);
    EXPECT_FALSE((first->IsDestroyRequested() ? second : first)->IsDestroyRequested());
}

TEST_F(PlayerShip, OnlyTheNineBulletNamesHurt) {
    const struct {
        const std::string& name;
        bool hurts;
    } cases[] = {
        {ID_BulletRedSmall, true},      {ID_BulletRedBig, true},          {ID_BulletYellowSmall, true},
        {ID_BulletYellowBig, true},     {ID_BulletBlueSmall, true},       {ID_BulletBlueBig, true},
        {ID_BulletYellowArrow, true},   {ID_ExplodingArrow, true},        {ID_BulletBossArrow, true},
        {ID_BulletRedArrow, false},     {ID_ExplodingBigBullet, false},   {ID_BBYExplosion, false},
        {ID_Flame, false},              {ID_PlayerBullet, false},         {ID_Enemy1, false},
    };
    for (const auto& hit : cases) {
        SCOPED_TRACE(hit.name);
        ResetShip(100.0);
        // The same template and the same damage of 15 every time, so nothing but the name can make
        // the difference between 85 and 100.
        const Core::SmartPointer<Bullet> bullet = BulletOnShip("BulletRedSmallInstance", hit.name, 15);
        harness->Step(2);
        EXPECT_EQ(bullet->IsDestroyRequested(), hit.hurts);
        EXPECT_EQ(ship->HP, hit.hurts ? 85.0 : 100.0);
        EXPECT_EQ(ship->BlinkCount, hit.hurts ? Player::BlinkTimes : 0);
        // A bullet that did not hurt is still there and would touch the ship in the next case.
        bullet->Destroy();
        // The gone partner costs the ship one frame of work; let it pass.
        harness->Step(2);
    }
}

TEST_F(PlayerShip, AnUnresolvedPartnerSkipsTheRestOfTheFrame) {
    ResetShip(100.0);
    // Full slots and a skill, so that a card thrown away by mistake would show in all three
    // values.
    ship->Card1 = 1;
    ship->Card2 = 2;
    ship->Skill = 27;
    // This name is one that does not hurt, so the ship leaves the bullet alone and the contact
    // stays on record.
    const Core::SmartPointer<Bullet> passing = BulletOnShip("BulletRedSmallInstance", ID_BulletRedArrow);
    harness->Step();
    ASSERT_EQ(ship->GetCollisionQuery().GetNumberOfCollidedSprites(true), 1);
    // Gone before the ship reads the contact the last pass recorded.
    passing->Destroy();
    input->SetKey(kKeyQ, true);
    input->SetButtons(PAL::kMouseRight);
    // The key and the button go down in the very frame that is cut short, so neither may act.
    harness->Step();
    EXPECT_EQ(CountNamed(ID_CardPack), 0u);
    EXPECT_EQ(ship->Card1, 1);
    EXPECT_EQ(ship->Card2, 2);
    EXPECT_EQ(ship->Skill, 27);
    // Pressed again with nothing in the way, both act.
    input->SetKey(kKeyQ, false);
    input->SetButtons(0);
    // One frame with everything released, as key and button act when they go down and not while
    // they are held.
    harness->Step();
    input->SetKey(kKeyQ, true);
    input->SetButtons(PAL::kMouseRight);
    harness->Step();
    input->SetKey(kKeyQ, false);
    input->SetButtons(0);
    // The pack stays on the field, so both slots were still full when the ship tried to take it.
    // The throw comes later in the same frame; the other way round, the freed slot would have
    // taken the new card.
    EXPECT_EQ(CountNamed(ID_CardPack), 1u);
    EXPECT_EQ(ship->Card1, 2);
    EXPECT_EQ(ship->Card2, -1);
    EXPECT_EQ(ship->Skill, -1);
}

TEST_F(PlayerShip, CardKeysPlaceAPackOfTheirKindThatIsTakenInTheSameFrame) {
    const struct {
        std::vector<int32_t> keys;
        int kind;
    } cases[] = {{{kKeyQ}, 0}, {{kKeyW}, 1}, {{kKeyE}, 2}, {{kKeyR}, 3}, {{kKeyQ, kKeyW}, 0}, {{kKeyR, kKeyE}, 2}};
    for (const auto& press : cases) {
        SCOPED_TRACE(press.kind);
        // Both slots full: the pack stays and shows what it is.
        ResetShip(100.0);
        ship->Card1 = 3;
        ship->Card2 = 3;
        PressKeys(press.keys);
        std::vector<Core::Object*> packs;
        Layer1()->GetGameObjectsByName(ID_CardPack, packs);
        // One pack even when two keys were pressed.
        ASSERT_EQ(packs.size(), 1u);
        auto* pack = dynamic_cast<CardPack*>(packs[0]);
        ASSERT_NE(pack, nullptr);
        EXPECT_EQ(pack->Kind, press.kind);
        EXPECT_EQ(pack->GetCurrentFrameIndex(), static_cast<uint32_t>(press.kind));
        EXPECT_EQ(pack->GetPositionX(), ship->GetPositionX());
        EXPECT_EQ(pack->GetPositionY(), ship->GetPositionY());
        EXPECT_EQ(ship->Card1, 3);
        // The pack must be gone before the slots are emptied, or the ship would pick it up in the
        // second half of the case.
        pack->Destroy();
        harness->Step();

        // A free slot: taken in the frame it was placed.
        ResetShip(100.0);
        PressKeys(press.keys);
        EXPECT_EQ(CountNamed(ID_CardPack), 0u);
        EXPECT_EQ(ship->Card1, press.kind);
        EXPECT_EQ(ship->Card2, -1);
        // A single card makes no skill; that takes a pair.
        EXPECT_EQ(ship->Skill, -1);
        harness->Step();
    }
}

TEST_F(PlayerShip, ASecondCardMakesTheSkillOfThePair) {
    ResetShip(100.0);
    PressKeys({kKeyE});
    harness->Step();
    PressKeys({kKeyW});
    EXPECT_EQ(ship->Card1, 2);
    EXPECT_EQ(ship->Card2, 1);
    // The slots keep the order of pickup, so the card from E comes first in the pair.
    EXPECT_EQ(ship->Skill, CardPack::GetComboSkill(2, 1));
}

TEST_F(PlayerShip, ARightClickThrowsTheFirstCardAway) {
    const struct {
        int card1, card2;
        int expected1, expected2, expectedSkill;
    } cases[] = {{1, 2, 2, -1, -1}, {3, -1, -1, -1, -1}, {-1, -1, -1, -1, 24}};
    for (const auto& click : cases) {
        SCOPED_TRACE(click.card1 * 10 + click.card2);
        ResetShip(100.0);
        ship->Card1 = click.card1;
        ship->Card2 = click.card2;
        ship->Skill = 24;
        input->SetButtons(PAL::kMouseRight);
        harness->Step();
        input->SetButtons(0);
        EXPECT_EQ(ship->Card1, click.expected1);
        EXPECT_EQ(ship->Card2, click.expected2);
        EXPECT_EQ(ship->Skill, click.expectedSkill);
        // Held down, the button acts once.
        harness->Step();
    }
}

TEST_F(PlayerShip, APackAlreadyTakenIsNotTakenAgain) {
    ResetShip(100.0);
    PressKeys({kKeyR});
    ASSERT_EQ(ship->Card1, 3);
    // If the taken pack could still be picked up, one of these frames would put a second 3 into
    // the free slot.
    harness->Step(3);
    EXPECT_EQ(ship->Card1, 3);
    EXPECT_EQ(ship->Card2, -1);
}

TEST_F(PlayerShip, ATerroristBlastWithinReachHurtsOnce) {
    ResetShip(100.0);
    const auto* original = Layer1()->FindGameObject<TerroristExplosion>("TerroristExplosionInstance");
    ASSERT_NE(original, nullptr);
    // One just out of reach, one at the edge of it (35 + 1), one at the ship.
    const float offsets[] = {36.5f, 36.0f, 0.0f};
    std::vector<TerroristExplosion*> blasts;
    for (const float offset : offsets) {
        TerroristExplosion* blast = original->Clone();
        blast->SetName(ID_TerroristExplode);
        Layer1()->AddGameObject(blast, false, nullptr);
        blast->PlaceAt(offset, 0.0f);
        blasts.push_back(blast);
    }
    // One frame is enough here, unlike with bullets.
    harness->Step();
    // One blast costs 40. Two of the three are within reach, but the first starts the blinking and
    // so shields the ship from the second; otherwise HP would be 20.
    EXPECT_EQ(ship->HP, 60.0);
    EXPECT_EQ(ship->BlinkCount, Player::BlinkTimes);
    for (TerroristExplosion* blast : blasts)
        blast->Destroy();
    harness->Step();
}

TEST_F(PlayerShip, KeepsRunningAtHpZeroAndLeavesItsDeathToTheStage) {
    ResetShip(0.0);
    // The ship neither hides nor removes itself; the stage's death check does
    // the rest while it is shown.
    Stage()->Playing = 1;
    ship->SetVisible(true);
    // The update is called directly instead of stepping a frame, so the stage's death check does
    // not run and only the ship's own behaviour is seen.
    ship->GameUpdate();
    EXPECT_FALSE(ship->IsDestroyRequested());
    EXPECT_TRUE(ship->GetVisible());
    EXPECT_EQ(ship->HP, 0.0);
    // A ship at 0 can be hit again without going negative.
    ship->TakeDamage(5.0);
    EXPECT_EQ(ship->HP, 0.0);
}

TEST_F(PlayerShip, TheMuzzleSitsAboveTheShip) {
    ship->PlaceAt(40.0f, -100.0f);
    EXPECT_EQ(ship->GetGunX(), 30.0f);
    // Ten to the left of the ship and, as 55 - 53 leaves 2, just above its own Y: -98 for a ship
    // at -100.
    EXPECT_EQ(ship->GetGunY(), -100.0f + 55.0f - 53.0f);
    ship->Card1 = 1;
    ship->Card2 = 2;
    ship->Skill = 27;
    ship->ClearCards();
    EXPECT_EQ(ship->Card1, -1);
    EXPECT_EQ(ship->Card2, -1);
    ship->PlaceAt(0.0f, 0.0f);
}

}  // namespace
