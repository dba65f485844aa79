#pragma once
// The first stage with its ship held at the screen centre under a centred
// cursor, in control and played. Enemy bullets are cloned from the stage's
// templates and placed on the ship; the collision pass at the end of a frame
// tells the ship of them in the next frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Quarrow_Layer.h"
#include "Quarrow_Sound.h"
#include "Velmora_Bullet.h"
#include "Velmora_Player.h"
#include "VelmoraTestSupport.h"

namespace ShipTest {

class ShipSuite : public VelmoraTest::VelmoraSuite {
protected:
    // Every test builds the stage afresh, so the suites may share the game
    // and its decoded sheets.
    static void SetUpTestSuite() { StartGame(true); }
    void SetUp() override {
        VelmoraSuite::SetUp();
        harness->GoTo(MyLevelFactory::kLevel1);
        EnsureSound("sound_heartbeat", "heartbeat.ogg");
        EnsureSound("sound_player_bullet", "player_bullet.ogg");
        EnsureSound("sound_player_death", "player_death.ogg");
        input->SetCursor(VelmoraTest::kWidth / 2, VelmoraTest::kHeight / 2);
        LevelBase* stage = Stage();
        stage->Playing = 1;
        stage->ShipControl = 1;
        if (!stage->Ship) {
            auto* original = Layer1()->FindGameObject<Player>("PlayerInstance");
            ASSERT_NE(original, nullptr);
            stage->Ship = original->Clone();
            Layer1()->AddGameObject(stage->Ship, false, nullptr);
        }
        ship = stage->Ship;
        ship->PlaceAt(0.0f, 0.0f);
        harness->Step();
        // A fresh game reads no cursor before its first frames have run.
        input->SetCursor(VelmoraTest::kWidth / 2, VelmoraTest::kHeight / 2);
        ship->PlaceAt(0.0f, 0.0f);
        harness->Step();
        ASSERT_EQ(ship->GetPositionX(), 0.0f);
        ASSERT_EQ(ship->GetPositionY(), 0.0f);
    }
    void TearDown() override {
        input->SetButtons(0);
        VelmoraSuite::TearDown();
    }

    static LevelBase* Stage() { return LevelBase::GetCurrent(); }
    static Quarrow::Layer* Layer1() { return Game().GetCurrentLevel()->GetLayer(1); }

    // The stage's sound of that name; one of the test's own when the stage
    // has none, added before the ship looks for it.
    static Quarrow::Sound* EnsureSound(const std::string& name, const std::string& file) {
        if (auto* found = FindGameObjectInLevel<Quarrow::Sound>(name))
            return found;
        auto* sound = new ("ShipTestSupport", __LINE__) Quarrow::Sound(
            Quarrow::Game::GetDirectory() + "\\Resources\\Sounds\\" + file, 0, 10.0f, false, 0.0f, false);
        sound->SetName(name);
        Layer1()->AddGameObject(sound, false, nullptr);
        return sound;
    }
    static Quarrow::Sound* FindSound(const std::string& name) { return FindGameObjectInLevel<Quarrow::Sound>(name); }
    // Drops a sound's source, so that the next Play shows as a new one.
    static void Silence(Quarrow::Sound* sound) {
        sound->Stop();
        harness->Step();
        ASSERT_EQ(sound->GetSource(), nullptr);
    }

    // A clone of a bullet template, named as the test asks, on the ship.
    Bullet* BulletOnShip(const std::string& templateName, const std::string& name, int damage = 20) {
        const auto* original = Layer1()->FindGameObject<Bullet>(templateName);
        EXPECT_NE(original, nullptr) << templateName;
        if (!original)
            return nullptr;
        Bullet* bullet = original->Clone();
        bullet->SetName(name);
        bullet->Damage = damage;
        Layer1()->AddGameObject(bullet, false, nullptr);
        // Held, so that a test may look at a taken bullet after its layer let go.
        heldBullets.emplace_back(bullet);
        Nudge(bullet);
        return bullet;
    }
    // Brings a bullet onto the ship as one in flight arrives, for the next
    // collision pass: still objects do not meet, and a sweep finds circles
    // that come to cross, not ones that already did. It stops where its
    // circle crosses the ship's, small (radius 7) or big (24).
    void Nudge(Bullet* bullet) const {
        bullet->PlaceAt(ship->GetPositionX(), ship->GetPositionY() + kRest + kApproach);
        bullet->SetPositionXY(ship->GetPositionX(), ship->GetPositionY() + kRest);
    }
    static constexpr float kRest = 10.0f;
    static constexpr float kApproach = 40.0f;

    // The ship as a fresh clone has it, where it stands.
    void ResetShip(double hp) {
        ship->HP = hp;
        ship->BlinkCount = 0;
        ship->BlinkTimer = Player::BlinkPeriod;
        ship->ShieldOn = 0;
        ship->OverlayDone = 1;
        ship->OverlayStep = 0.05f;
        ship->Card1 = -1;
        ship->Card2 = -1;
        ship->Skill = -1;
        ship->SetVisible(true);
        Stage()->Playing = 1;
    }

    static size_t CountNamed(const std::string& name) {
        std::vector<Core::Object*> objects;
        Layer1()->GetGameObjectsByName(name, objects);
        return objects.size();
    }

    // Presses for one frame, then lets go for one.
    static void PressKeys(const std::vector<int32_t>& keys) {
        for (const int32_t key : keys)
            input->SetKey(key, true);
        harness->Step();
        for (const int32_t key : keys)
            input->SetKey(key, false);
    }

    Player* ship = nullptr;
    std::vector<Core::SmartPointer<Bullet>> heldBullets;
};

}  // namespace ShipTest
